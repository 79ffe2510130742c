#pragma once
#include "engine/physics2d/Collider2D.h"

namespace engine {

enum class CapsuleDirection2D : int32_t { Vertical = 0, Horizontal = 1 };
const EnumNames& describeEnum(CapsuleDirection2D*);

// A capsule filling `size`: round ends along `direction`, as wide as the other side.
class CapsuleCollider final : public Collider2D {
    MD_COMPONENT(CapsuleCollider)

public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 s);
    CapsuleDirection2D direction() const { return direction_; }
    void setDirection(CapsuleDirection2D d);

protected:
    void buildShapes(ShapeBuilder& b) const override;

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection2D direction_ = CapsuleDirection2D::Vertical;
};

}  // namespace engine
