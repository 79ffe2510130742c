/*
 * Turns physics contacts into merge reports between sensors of equal fruitType. Contact and
 * trigger callbacks both end in TryReport, which filters the touch and lets Report raise the two
 * static broadcasts. canBeMerged is the latch: it opens in onStart, closes after a report and
 * opens again when MergeManager raises onMergeAndReviveOff. Solid contacts also mark the owning
 * Fruit as collided, whatever becomes of the merge.
 */
#include "game/play/Children.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics2d/Collider2D.h"
#include "engine/physics2d/Contact2D.h"
#include "engine/physics2d/Physics2D.h"
#include "game/play/Fruit.h"
#include "game/play/FruitManager.h"
#include "game/play/Lookup.h"
#include "game/play/MergeManager.h"

namespace game {

// Static, so one subscription hears every sensor; the first argument is the sensor that reports.
engine::Broadcast<Children*, Children*> Children::onCollisionWithFruits;
engine::Broadcast<Children*> Children::onMerge;

void Children::describe(engine::ClassBuilder<Children>& c) {
    c.field("fruitType", &Children::fruitType)
        .field("canBeMerged", &Children::canBeMerged)
        .field("parent", &Children::parent)
        .field("scriptAComponent", &Children::scriptAComponent);
    c.method("Hopala", &Children::Hopala)
        .method("CanBeMergedCalllback", &Children::CanBeMergedCalllback)
        .method("GetFruitType", &Children::GetFruitType)
        .method("CanBeMerged", &Children::CanBeMerged);
}

void Children::onCreate() { MergeManager::onMergeAndReviveOff.add(this, &Children::CanBeMergedCalllback); }

// Pairs with the add in onCreate, so the static broadcast does not call a destroyed sensor.
void Children::onDestroy() { MergeManager::onMergeAndReviveOff.remove(this, &Children::CanBeMergedCalllback); }

void Children::onStart() {
    engine::SceneObject* root = parent.get();
    if (!root) {
        engine::Log::warning("Merge sensor '" + object().path() + "' has no parent piece.");
    } else {
        scriptAComponent = root->getComponent<Fruit>();
        if (!scriptAComponent)
            engine::Log::warning("Merge sensor '" + object().path() + "': its parent carries no Fruit.");
        // The piece's own root collider never counts as a touch of the sensor.
        engine::Collider2D* rootCollider = root->getComponent<engine::Collider2D>();
        engine::Collider2D* own = object().getComponent<engine::Collider2D>();
        // The inequality covers a sensor whose parent reference points at its own object, where
        // both look-ups can return the same collider.
        if (rootCollider && own && rootCollider != own) engine::Physics2D::ignoreCollision(rootCollider, own, true);
    }
    canBeMerged = true;
}

Fruit* Children::ScriptAComponent() const { return scriptAComponent.get(); }

void Children::CanBeMergedCalllback() { canBeMerged = true; }

// Destroys the whole piece through its root, not just this sensor.
void Children::Hopala() {
    if (engine::SceneObject* root = parent.get()) engine::destroy(root);
}

void Children::HandleCollision(engine::SceneObject* otherObject) {
    if (!isStarted()) return;  // the piece is not looked up yet
    // Set before the merge filters, so landing on something without a sensor counts too, even
    // while merging is off.
    if (Fruit* f = scriptAComponent.get()) f->hasCollided = true;
    TryReport(otherObject);
}

void Children::HandleTrigger(engine::SceneObject* otherObject) {
    if (!isStarted()) return;
    TryReport(otherObject);
}

// Applies the global switch, this sensor's latch and then the tests on the other object. Only this
// side's latch is checked; the other sensor's is not.
void Children::TryReport(engine::SceneObject* other) {
    FruitManager* fm = FruitManager::Instance.get();
    if (!fm) {
        engine::Log::warningOnce("Children.FruitManager", "No FruitManager in the scene: merge sensors report nothing.");
        return;
    }
    if (!fm->allowMerge || !canBeMerged) return;
    if (!other) return;
    // Every test below only stops the report, so the cheapest and most selective comes first.
    Children* otherSensor = componentOf<Children>(*other);
    if (!otherSensor || otherSensor->fruitType != fruitType) return;
    if (!componentOf<engine::Collider2D>(*other)) return;
    if (ShouldIgnoreCollision(*other)) return;
    Report(otherSensor);
}

// The order matters to listeners: during onCollisionWithFruits this sensor still answers true to
// CanBeMerged, and by onMerge it answers false. The other sensor's latch is left alone.
void Children::Report(Children* other) {
    onCollisionWithFruits.raise(this, other);
    canBeMerged = false;
    onMerge.raise(this);
}

// Filters out touches within one branch of the hierarchy: the object itself, anything below it
// (found by walking up from the other object) and anything above it (found by searching down from
// the other object). Siblings are not filtered.
bool Children::ShouldIgnoreCollision(engine::SceneObject& otherObject) const {
    const engine::SceneObject& self = object();
    if (&otherObject == &self) return true;
    for (const engine::SceneObject* o = otherObject.parent(); o; o = o->parent())
        if (o == &self) return true;
    return IsChildOfImmediate(self, otherObject);
}

// Despite the name it searches the full depth, and an object counts as its own child.
bool Children::IsChildOfImmediate(const engine::SceneObject& child, const engine::SceneObject& parent) {
    if (&child == &parent) return true;
    for (const engine::SceneObject* c : parent.children())
        if (c && IsChildOfImmediate(child, *c)) return true;
    return false;
}

// ---- physics reports ----------------------------------------------------------------------------------------

void Children::onContactEnter(const engine::Contact2D& contact) { HandleCollision(contact.bodyObject); }
// Stay events retry the report, so two pieces already resting against each other can still merge
// once allowMerge or the latch opens, without a new contact.
void Children::onContactStay(const engine::Contact2D& contact) { HandleCollision(contact.bodyObject); }
void Children::onTriggerEnter(const engine::Contact2D& contact) { HandleTrigger(contact.object); }
void Children::onTriggerStay(const engine::Contact2D& contact) { HandleTrigger(contact.object); }

}  // namespace game
