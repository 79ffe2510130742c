/*
 * Builds a walled container and a grid of hinged box-and-sensor pairs straight in Box2D, then
 * steps it and reads back positions and contacts. The constructor does all the building from a
 * PileLayout; the world owns every body. Shapes, masses and start positions decide how the pile
 * settles, so they have to match the pile it is compared with.
 */
#include "engine/physics2d/ReferencePile.h"

#include <algorithm>
#include <vector>

#include "engine/physics2d/Physics2DInternal.h"

namespace engine {

// Rows are centred on x = 0, odd ones shifted by 0.1. With the defaults, piece 13 is row 1, column
// 3: x = -4.5 + 3 + 0.1 = -1.4, y = 0.4 + 0.05 + 1 = 1.45. columns must not be 0.
Vec2 PileLayout::pieceStart(int i) const {
    const int row = i / columns, col = i % columns;
    const float width = (columns - 1) * spacing;
    return {-width * 0.5f + col * spacing + (row % 2) * 0.1f, boxSize.y * 0.5f + 0.05f + row * spacing};
}

struct ReferencePile::Impl {
    b2World world{b2Vec2(0, -9.81f)};
    // The box bodies by piece index, without their sensors; borrowed from world.
    std::vector<b2Body*> pieces;
};

namespace {

// As the engine keeps an explicit mass: the shapes' distribution, scaled to the set mass.
void setMass(b2Body* b, float mass) {
    // Starts again from the fixtures, so calling this twice doesn't scale twice.
    b->ResetMassData();
    b2MassData md;
    b->GetMassData(&md);
    const float c2 = b2Dot(md.center, md.center);
    // Box2D gives inertia about the body's origin. Only the part about the centre of mass scales
    // with the mass, so the offset term is taken out here and added back for the new mass. A 0.8
    // box of density 1 has mass 0.64 and inertia about 0.068; at mass 1 that becomes about 0.107.
    const float centralI = md.I - md.mass * c2;
    b2MassData out;
    out.mass = mass;
    out.center = md.center;
    out.I = md.mass > 0 && centralI > 0 ? centralI * (mass / md.mass) + mass * c2 : 0;
    b->SetMassData(&out);
}

b2Body* staticBox(b2World& w, Vec2 center, Vec2 size) {
    b2BodyDef def;
    def.position.Set(center.x, center.y);
    b2Body* b = w.CreateBody(&def);
    b2Vec2 v[4] = {{-size.x / 2, -size.y / 2}, {size.x / 2, -size.y / 2}, {size.x / 2, size.y / 2},
                   {-size.x / 2, size.y / 2}};
    b2PolygonShape box;
    box.Set(v, 4);
    b2FixtureDef fd;
    fd.shape = &box;
    fd.density = 1;
    fd.friction = 0.4f;
    b->CreateFixture(&fd);
    return b;
}

}  // namespace

ReferencePile::ReferencePile(const PileLayout& l) : impl_(std::make_unique<Impl>()) {
    b2World& w = impl_->world;
    b2BodyDef groundDef;
    w.CreateBody(&groundDef);  // the engine keeps one for hinges without a partner
    const float half = l.containerHalfWidth, t = l.wallThickness;
    // The floor's top lies at y = 0 and the walls' inner faces at plus and minus half; the floor
    // also runs beneath both walls.
    staticBox(w, {0, -t / 2}, {2 * half + 2 * t, t});
    staticBox(w, {-half - t / 2, l.wallHeight / 2}, {t, l.wallHeight});
    staticBox(w, {half + t / 2, l.wallHeight / 2}, {t, l.wallHeight});
    for (int i = 0; i < l.pieces; ++i) {
        Vec2 p = l.pieceStart(i);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.y);
        def.angularDamping = 0.05f;
        b2Body* root = w.CreateBody(&def);
        b2Vec2 v[4] = {{-l.boxSize.x / 2, -l.boxSize.y / 2}, {l.boxSize.x / 2, -l.boxSize.y / 2},
                       {l.boxSize.x / 2, l.boxSize.y / 2}, {-l.boxSize.x / 2, l.boxSize.y / 2}};
        b2PolygonShape box;
        box.Set(v, 4);
        b2FixtureDef fd;
        fd.shape = &box;
        fd.density = 1;
        fd.friction = 0.4f;
        root->CreateFixture(&fd);
        setMass(root, l.pieceMass);

        // Reuses def, so the sensor starts at the box's exact pose with the same damping.
        b2Body* sensor = w.CreateBody(&def);
        setMass(sensor, l.sensorMass);
        b2CircleShape circle;
        circle.m_radius = l.sensorRadius;
        b2FixtureDef sd;
        sd.shape = &circle;
        sd.density = 1;
        sd.friction = 0.4f;
        sd.isSensor = true;
        sensor->CreateFixture(&sd);
        // Needed after CreateFixture, which recomputes the mass from the circle's density.
        setMass(sensor, l.sensorMass);

        b2RevoluteJointDef jd;
        jd.bodyA = sensor;
        jd.bodyB = root;
        jd.localAnchorA.SetZero();
        // Both bodies still share one pose, so the anchor comes out as the box's origin and the
        // reference angle as 0.
        jd.localAnchorB = root->GetLocalPoint(sensor->GetPosition());
        jd.referenceAngle = root->GetAngle() - sensor->GetAngle();
        jd.lowerAngle = 0;
        jd.upperAngle = 359 * b2_pi / 180;
        jd.maxMotorTorque = 10000;
        w.CreateJoint(&jd);
        impl_->pieces.push_back(root);
    }
}

ReferencePile::~ReferencePile() = default;

void ReferencePile::step(float dt) {
    // The same iteration counts Physics2DWorld starts with; different ones would make the timings
    // incomparable.
    impl_->world.Step(dt, 8, 3);
}

Vec2 ReferencePile::piecePosition(int i) const {
    // An index outside the pile yields a default Vec2 instead of reading past the vector.
    if (i < 0 || i >= static_cast<int>(impl_->pieces.size())) return {};
    return fromB2(impl_->pieces[i]->GetPosition());
}

int ReferencePile::touchingContacts() const {
    int n = 0;
    // Box2D also lists pairs whose bounding boxes merely overlap, hence the touching test. Sensor
    // overlaps are counted too.
    for (const b2Contact* c = impl_->world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++n;
    return n;
}

}  // namespace engine
