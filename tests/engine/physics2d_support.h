#pragma once
// A fresh engine with 2D physics, a probe that records contact reports, and helpers to build bodies from JSON.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/physics2d/Body2D.h"
#include "engine/physics2d/BoxCollider.h"
#include "engine/physics2d/CircleCollider.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Hinge2D.h"
#include "engine/physics2d/Physics2D.h"
#include "engine/physics2d/Physics2DWorld.h"
#include "tests/engine/TestEngine.h"

namespace physics_test {

// Records every report as "kind:otherObjectName" with the step it came in.
class ContactProbe : public engine::Component {
    MD_COMPONENT(ContactProbe)
public:
    struct Event {
        std::string kind;   // enter, stay, trigger-enter, trigger-stay
        std::string other;  // the other collider's object
        uint64_t step;
    };
    std::vector<Event> events;
    std::function<void(ContactProbe&, const engine::Contact2D&, const std::string& kind)> react;

    void onContactEnter(const engine::Contact2D& c) override { note("enter", c); }
    void onContactStay(const engine::Contact2D& c) override { note("stay", c); }
    void onTriggerEnter(const engine::Contact2D& c) override { note("trigger-enter", c); }
    void onTriggerStay(const engine::Contact2D& c) override { note("trigger-stay", c); }

    int count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (auto& e : events)
            if (e.kind == kind && (other.empty() || e.other == other)) ++n;
        return n;
    }

private:
    void note(const std::string& kind, const engine::Contact2D& c);
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override;
    testing_support::TestEngine eng;

    engine::Physics2DWorld& phys() { return *eng->module<engine::Physics2DWorld>(); }
    // One physics step per frame.
    void steps(int n) { eng.frames(n, engine::Clock::kFixedDelta); }
    engine::SceneObject* one(const std::string& json) {
        auto roots = eng.build(json);
        return roots.empty() ? nullptr : roots[0];
    }
    // A static floor whose top is at y = 0.
    engine::SceneObject* floor(float width = 40) {
        return one(R"({"name": "Floor", "position": [0, -0.5, 0],
                       "components": [{"type": "BoxCollider", "size": [)" + std::to_string(width) + R"(, 1]}]})");
    }
    // A dynamic unit box with a probe.
    engine::SceneObject* box(const std::string& name, float x, float y, const std::string& extra = "") {
        return one(R"({"name": ")" + name + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) +
                   R"(, 0], "components": [{"type": "Body2D")" + extra + R"(}, {"type": "BoxCollider"},
                     {"type": "ContactProbe"}]})");
    }
};

}  // namespace physics_test
