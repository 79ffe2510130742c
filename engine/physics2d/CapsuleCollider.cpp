/*
 * Builds a capsule from simpler shapes, a box with a circle at both ends, and reports changes of
 * size or direction through shapeChanged().
 */
#include "engine/physics2d/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics2d/Physics2DInternal.h"

namespace engine {

const EnumNames& describeEnum(CapsuleDirection2D*) {
    static const EnumNames names{{{"Vertical", 0}, {"Horizontal", 1}}};
    return names;
}

void CapsuleCollider::describe(ClassBuilder<CapsuleCollider>& c) {
    c.base<Collider2D>();
    c.property("size", &CapsuleCollider::size, &CapsuleCollider::setSize)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

void CapsuleCollider::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

void CapsuleCollider::setDirection(CapsuleDirection2D d) {
    direction_ = d;
    shapeChanged();
}

void CapsuleCollider::buildShapes(ShapeBuilder& b) const {
    // A box between two round ends; as long as it is wide, it is a circle.
    const bool vertical = direction_ == CapsuleDirection2D::Vertical;
    const float across = vertical ? size_.x : size_.y;
    const float along = vertical ? size_.y : size_.x;
    // The length left for the box once both round ends are taken off. A vertical {1, 3} gives 3 -
    // 1 = 2: a 1 by 2 box and circles of radius 0.5 centred 1 above and below, 3 long in all.
    const float straight = along - across;
    // A vertical {2, 1} gives -1 and becomes one circle of radius 1, so the box never gets a zero
    // or negative side here.
    if (straight <= 0) {
        b.addCircle(offset(), std::max(size_.x, size_.y) * 0.5f);
        return;
    }
    Vec2 axis = vertical ? Vec2{0, 1} : Vec2{1, 0};
    b.addBox(offset(), vertical ? Vec2{across, straight} : Vec2{straight, across});
    b.addCircle(offset() + axis * (straight * 0.5f), across * 0.5f);
    b.addCircle(offset() - axis * (straight * 0.5f), across * 0.5f);
}

}  // namespace engine
