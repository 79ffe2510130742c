/*
 * Feeds the shape builder one circle centred on the collider's offset; the radius is stored before
 * the shape change, which reads it back.
 */
#include "engine/physics2d/CircleCollider.h"

#include "engine/physics2d/Physics2DInternal.h"

namespace engine {

void CircleCollider::describe(ClassBuilder<CircleCollider>& c) {
    c.base<Collider2D>();
    c.property("radius", &CircleCollider::radius, &CircleCollider::setRadius);
}

void CircleCollider::setRadius(float r) {
    radius_ = r;
    shapeChanged();
}

void CircleCollider::buildShapes(ShapeBuilder& b) const { b.addCircle(offset(), radius_); }

}  // namespace engine
