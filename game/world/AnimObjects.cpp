/*
 * Forwards four animation events to the controllers gathered from the object and its direct
 * children at creation.
 */
#include "game/world/AnimObjects.h"

#include "engine/animation/AnimationController.h"
#include "game/world/AnimatorTriggers.h"

namespace game {

void AnimObjects::describe(engine::ClassBuilder<AnimObjects>& c) {
    c.field("animators", &AnimObjects::animators);
    c.method("OnUnlocked", &AnimObjects::OnUnlocked)
        .method("Unlocking", &AnimObjects::Unlocking)
        .method("BackToIdle", &AnimObjects::BackToIdle)
        .method("Active", &AnimObjects::Active);
}

// Gathered once, so a controller added to a child later receives none of these triggers.
void AnimObjects::onCreate() { animators = animator_triggers::gatherOwnAndChildren(object()); }

// The trigger here is "ScaleUp", unlike the method's name; the strings must match the trigger
// names the controllers know.
void AnimObjects::OnUnlocked() { animator_triggers::fireOnAll(animators, "ScaleUp", object(), "AnimObjects"); }
void AnimObjects::Unlocking() { animator_triggers::fireOnAll(animators, "Unlocking", object(), "AnimObjects"); }
void AnimObjects::BackToIdle() { animator_triggers::fireOnAll(animators, "BackToIdle", object(), "AnimObjects"); }
void AnimObjects::Active() { animator_triggers::fireOnAll(animators, "Active", object(), "AnimObjects"); }

}  // namespace game
