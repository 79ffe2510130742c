/*
 * Holds a box's size and edge radius, reports changes through shapeChanged() and describes the box
 * to a ShapeBuilder on request.
 */
#include "engine/physics2d/BoxCollider.h"

#include "engine/core/Log.h"
#include "engine/physics2d/Physics2DInternal.h"

namespace engine {

void BoxCollider::describe(ClassBuilder<BoxCollider>& c) {
    c.base<Collider2D>();
    c.property("size", &BoxCollider::size, &BoxCollider::setSize)
        .property("edgeRadius", &BoxCollider::edgeRadius, &BoxCollider::setEdgeRadius);
}

void BoxCollider::setSize(Vec2 s) {
    size_ = s;
    shapeChanged();
}

// A negative radius is stored as 0, so -0.5 gives a box with no rounding.
void BoxCollider::setEdgeRadius(float r) {
    edgeRadius_ = r < 0 ? 0 : r;
    shapeChanged();
}

void BoxCollider::buildShapes(ShapeBuilder& b) const { b.addBox(offset(), size_, edgeRadius_); }

}  // namespace engine
