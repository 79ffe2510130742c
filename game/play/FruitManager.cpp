/*
 * Runs the claw's cycle: the pointer drags it, Release drops the held piece, and DelayedSpawnFruit
 * waits, creates the next piece and hands control back. FindAnimatorCoroutine, started by
 * ClawSpawed, sets off the first round once the claw's animation controller is found. The static
 * cloudxPos carries the claw's position to the held Fruit, and onNextFruitIndexSet tells listeners
 * that a new piece was drawn. Pointer input needs both canControl, which follows the cycle, and
 * allowInput, which outside callers can block. Merge results take a separate path through
 * MergeProcessedRotationCallback and never become currentFruit.
 */
#include "game/play/FruitManager.h"
#include "game/KeepFirst.h"

#include <algorithm>

#include "engine/animation/AnimationController.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Pointer.h"
#include "engine/render/Camera.h"
#include "game/play/Fruit.h"
#include "game/play/GameManager.h"
#include "game/play/MergeManager.h"
#include "game/play/TemplateInfo.h"

namespace game {

engine::Ref<FruitManager> FruitManager::Instance;
engine::Vec2 FruitManager::cloudxPos;
engine::Broadcast<> FruitManager::onNextFruitIndexSet;
engine::Broadcast<> FruitManager::onDrop;

void FruitManager::describe(engine::ClassBuilder<FruitManager>& c) {
    c.field("fruitPrefabs", &FruitManager::fruitPrefabs)
        .field("spawnableFruits", &FruitManager::spawnableFruits)
        .field("fruitsParent", &FruitManager::fruitsParent)
        .field("fruitSpawnLine", &FruitManager::fruitSpawnLine)
        .field("currentFruit", &FruitManager::currentFruit)
        .field("spawnDelay", &FruitManager::spawnDelay)
        .field("speed", &FruitManager::speed)
        .field("spatiu", &FruitManager::spatiu)
        .field("initialDelay", &FruitManager::initialDelay)
        .field("canControl", &FruitManager::canControl)
        .field("isControlling", &FruitManager::isControlling)
        .field("nextFruitIndex", &FruitManager::nextFruitIndex)
        .staticField("cloudxPos", &FruitManager::cloudxPos)
        .field("sizeOfFruit", &FruitManager::sizeOfFruit)
        .staticField("Instance", &FruitManager::Instance)
        .field("allowMerge", &FruitManager::allowMerge)
        .field("allowInput", &FruitManager::allowInput)
        .field("targetParentObject", &FruitManager::targetParentObject)
        .field("animator", &FruitManager::animator)
        .field("inSkinsmenu", &FruitManager::inSkinsmenu)
        .field("initialfruitToInstantiate", &FruitManager::initialfruitToInstantiate);
    // AllowMerge, LineVisible and MixBack are also passed to callLater as strings, so their names
    // here and there must agree.
    c.method("ClawSpawed", &FruitManager::ClawSpawed)
        .method("BlockInputEnter", &FruitManager::BlockInputEnter)
        .method("BlockInputExit", &FruitManager::BlockInputExit)
        .method("GetNextFruitSprite", &FruitManager::GetNextFruitSprite)
        .method("GetNextFruitName", &FruitManager::GetNextFruitName)
        .method("AllowMerge", &FruitManager::AllowMerge)
        .method("LineVisible", &FruitManager::LineVisible)
        .method("MixBack", &FruitManager::MixBack);
}

void FruitManager::onCreate() {
    MergeManager::onMergeProcessedRotation.add(this, &FruitManager::MergeProcessedRotationCallback);
    GameManager::onGameStateChanged.add(this, &FruitManager::GameStateChangedCallback);
    GameManager::onMix.add(this, &FruitManager::MixCallback);
    allowMerge = true;
    allowInput = true;
    if (!keepFirst(Instance, *this)) engine::Log::warning("Another instance of FirstScript already exists.");
}

void FruitManager::onDestroy() {
    MergeManager::onMergeProcessedRotation.remove(this, &FruitManager::MergeProcessedRotationCallback);
    GameManager::onGameStateChanged.remove(this, &FruitManager::GameStateChangedCallback);
    GameManager::onMix.remove(this, &FruitManager::MixCallback);
}

// The order matters: the index is drawn before the first template is copied from it, and
// initialDelay saves the configured spawnDelay for FindAnimatorCoroutine to put back. Control
// stays off until the first spawn grants it.
void FruitManager::onStart() {
    engine::Vec3 p = transform().position();
    cloudxPos = {p.x, p.y};
    CheckTemplates();
    SetNextFruitIndex();
    if (nextFruitIndex >= 0 && static_cast<size_t>(nextFruitIndex) < spawnableFruits.size())
        initialfruitToInstantiate = spawnableFruits[static_cast<size_t>(nextFruitIndex)];
    canControl = false;
    initialDelay = spawnDelay;
}

// Only logs; the game goes on with incomplete data. Each tier from 0 up to kFruitTypeCount - 1
// needs an entry in fruitPrefabs, while spawnableFruits may cover just some tiers.
void FruitManager::CheckTemplates() const {
    const std::string where = "FruitManager '" + object().path() + "': ";
    if (spawnableFruits.empty()) engine::Log::error(where + "spawnableFruits is empty; no piece can be drawn.");
    for (size_t i = 0; i < spawnableFruits.size(); ++i) {
        FruitType t;
        if (!templateFruitType(spawnableFruits[i], t))
            engine::Log::error(where + "spawnableFruits[" + std::to_string(i) + "] is not a piece template.");
    }
    for (int tier = 0; tier < kFruitTypeCount; ++tier) {
        bool found = false;
        for (auto& tpl : fruitPrefabs) {
            FruitType t;
            if (templateFruitType(tpl, t) && static_cast<int>(t) == tier) { found = true; break; }
        }
        if (!found)
            engine::Log::error(where + "fruitPrefabs has no merge-result template of tier " +
                               fruitTypeName(static_cast<FruitType>(tier)) + ".");
    }
}

void FruitManager::SetNextFruitIndex() {
    // The cap keeps the conversion from size_t to int in range. An empty list gives index 0, which
    // NextFruitTemplate then rejects, and the broadcast is still raised so that listeners can
    // refresh.
    int n = static_cast<int>(std::min<size_t>(spawnableFruits.size(), 1u << 30));
    nextFruitIndex = n > 0 ? engine::Random::range(0, n) : 0;
    onNextFruitIndexSet.raise();
}

// The pointer leads into spawnableFruits and is valid only until that vector changes. Copy the
// template before any wait, as DelayedSpawnFruit does.
const engine::Template* FruitManager::NextFruitTemplate() const {
    if (nextFruitIndex < 0 || static_cast<size_t>(nextFruitIndex) >= spawnableFruits.size()) return nullptr;
    return &spawnableFruits[static_cast<size_t>(nextFruitIndex)];
}

std::string FruitManager::GetNextFruitSprite() {
    const engine::Template* t = NextFruitTemplate();
    if (!t) return {};
    return templateSpritePath(*t);
}

// Reads the name from the template's root object without creating a piece. A missing template,
// root object or name gives an empty string.
std::string FruitManager::GetNextFruitName() {
    const engine::Template* t = NextFruitTemplate();
    if (!t || !*t || !t->get()->root.is_object()) return {};
    return t->get()->root.value("name", std::string());
}

bool FruitManager::HasAnimator() const { return static_cast<bool>(animator); }

// currentFruit still refers to a dropped piece until the next spawn, so the reference alone is not
// enough: the piece must also be marked as held and not be waiting for destruction.
bool FruitManager::HoldsPiece() const {
    Fruit* f = currentFruit.get();
    return f && !f->object().isMarkedForDestroy() && f->IsHeld();
}

// ---- pointer and claw ----------------------------------------------------------------------------------------

void FruitManager::onUpdate() {
    if (!canControl || !allowInput) return;
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        engine::Log::warningOnce("FruitManager.GameManager", "No GameManager in the scene: the claw ignores the pointer.");
        return;
    }
    if (!gm->IsGameState() && !gm->IsReviveState()) return;
    bool ok = false;
    float x = 0;
    bool down = engine::Pointer::down(), held = engine::Pointer::held(), up = engine::Pointer::up();
    // The world position is needed only for dragging. The press and release frames skip the
    // lookup, so a release works even without a camera.
    if (held && !down) x = PointerWorldX(ok);
    if (held && !down && !ok) return;  // no camera: the claw cannot aim
    HandlePointer(down, held, up, x, engine::Time::delta());
}

// A press is tested before a hold, so the frame in which the pointer goes down only takes hold of
// the claw and does not move it. A release without a prior hold is ignored.
void FruitManager::HandlePointer(bool down, bool held, bool up, float worldX, float dt) {
    if (down) {
        isControlling = true;  // nothing else this frame
    } else if (held) {
        if (isControlling) Drag(TargetPosition(worldX), dt);
        else isControlling = true;  // a press that began while input was off is taken up
    } else if (up && isControlling) {
        Release();
    }
}

float FruitManager::PointerWorldX(bool& ok) const {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::Log::warningOnce("FruitManager.Camera", "No main camera: the pointer cannot be placed in the world.");
        ok = false;
        return 0;
    }
    engine::Vec2 s = engine::Pointer::position();
    // Distance from the camera to the plane z = 0 where the pieces lie: a camera at z = -10 gives
    // a depth of 10.
    float depth = -cam->transform().position().z;
    ok = true;
    return cam->screenToWorld(engine::Vec3{s.x, s.y, depth}).x;
}

engine::Vec3 FruitManager::TargetPosition(float x) const {
    // With spatiu 3 and a piece 1 wide the limit is 2.5, so a pointer at 4 gives 2.5 and one at -4
    // gives -2.5. The two limits are in order only while the piece is no wider than twice spatiu.
    float m = spatiu - 0.5f * sizeOfFruit.x;
    if (x > m) x = m;
    else if (x < -m) x = -m;
    return {x, cloudxPos.y, 0};
}

void FruitManager::Drag(engine::Vec3 target, float dt) {
    // Covers a share of the remaining distance: speed 10 and a frame of 0.02 seconds move the claw
    // a fifth of the way. The clamp to 1 stops a long frame from overshooting the target.
    float t = std::clamp(speed * dt, 0.0f, 1.0f);
    engine::Vec3 p = transform().position();
    p = p + (target - p) * t;
    transform().setPosition(p);
    // Publishes the new position; the held piece copies it in Fruit::onUpdate.
    cloudxPos = {p.x, p.y};
}

void FruitManager::Release() {
    HideLine();
    // Only a piece that still hangs in the claw is dropped: a piece that already fell is never released twice.
    // Either way the claw gets its next piece.
    if (HoldsPiece()) {
        Fruit* f = currentFruit.get();
        // Physics goes on before the broadcast, so listeners of onDrop meet a piece that is
        // already released.
        f->EnablePhysics();
        onDrop.raise();
        PlayClawTrigger("ReleaseTrigger");
    }
    // Blocks further drags and drops until DelayedSpawnFruit has waited and sets the flag again.
    canControl = false;
    startSequence(DelayedSpawnFruit(spawnDelay));
    isControlling = false;
}

// Unu and Doi share one trigger, and a tier without its own case gets the plain "BackTrigger".
const char* FruitManager::ClawTriggerFor(FruitType t) {
    switch (t) {
        case FruitType::Unu:
        case FruitType::Doi: return "BackChickenTrigger";
        case FruitType::Patru: return "BackAlbinoTrigger";
        case FruitType::Cinci: return "BackDonutTrigger";
        default: return "BackTrigger";
    }
}

void FruitManager::PlayClawTrigger(const char* name) {
    engine::AnimationController* a = animator.get();
    if (!a) {
        engine::Log::warningOnce("FruitManager.animator", "The claw has no animation controller: its triggers are skipped.");
        return;
    }
    a->SetTrigger(name);
}

void FruitManager::HideLine() {
    if (engine::SceneObject* line = fruitSpawnLine.get()) line->setActive(false);
}

void FruitManager::LineVisible() {
    if (engine::SceneObject* line = fruitSpawnLine.get()) line->setActive(true);
}

void FruitManager::ShowLineLater() { callLater("LineVisible", 0.2f); }

// ---- spawning ------------------------------------------------------------------------------------------------

engine::Sequence FruitManager::DelayedSpawnFruit(float delay) {
    bool ok = false;
    float px = PointerWorldX(ok);
    // Uses the pointer's position from before the wait, or the claw's own without a camera.
    // sizeOfFruit still belongs to the previous piece here; once created, the held piece follows
    // cloudxPos anyway.
    engine::Vec3 spawnPos = TargetPosition(ok ? px : cloudxPos.x);
    const engine::Template* drawn = NextFruitTemplate();
    // Copied before the next draw, so the piece already announced is the one that spawns while the
    // preview moves on. In the skins menu the first drawn template replaces it, but only to choose
    // the claw's trigger, since no piece is created there.
    engine::Template pick = drawn ? *drawn : engine::Template{};
    SetNextFruitIndex();
    if (inSkinsmenu) pick = initialfruitToInstantiate;
    FruitType tier = FruitType::Unu;
    if (pick && templateFruitType(pick, tier)) PlayClawTrigger(ClawTriggerFor(tier));
    else if (!inSkinsmenu)
        engine::Log::error("FruitManager '" + object().path() + "': the piece to spawn has no Fruit template.");

    co_await engine::seconds(delay);

    if (inSkinsmenu && !animator) {
        startSequence(FindAnimatorCoroutine());
        co_await engine::nextFrame();
    }
    // Control is granted even if the game ended during the wait, but onUpdate also checks the game
    // state. It also comes back when the spawn below fails, so the next release can draw another
    // piece.
    canControl = true;
    ShowLineLater();
    if (!inSkinsmenu && pick) {
        engine::SceneObject* parent = fruitsParent.get();
        if (!parent) engine::Log::warningOnce("FruitManager.fruitsParent", "FruitManager has no fruitsParent; pieces go to the scene root.");
        engine::SceneObject* o = engine::instantiate(pick, spawnPos, engine::Quat::identity(), parent);
        Fruit* f = o ? o->getComponent<Fruit>() : nullptr;
        if (o && !f) engine::Log::error("Template '" + pick.path + "' carries no Fruit on its root.");
        currentFruit = f;
    }
    Fruit* f = currentFruit.get();
    if (!f) co_return;
    // The scale of the "bounds" child serves as the piece's width, which TargetPosition uses to
    // keep the claw inside its limits.
    if (engine::SceneObject* bounds = f->object().child("bounds")) {
        engine::Vec3 s = bounds->transform().localScale();
        sizeOfFruit = {s.x, s.y};
    } else {
        engine::Log::warning("Piece '" + f->object().name() + "' has no \"bounds\" child; its width counts as 0.");
        sizeOfFruit = {0, 0};
    }
    f->StartAnim();
}

void FruitManager::ClawSpawed() { startSequence(FindAnimatorCoroutine()); }

// Searches once per frame until the controller turns up, so the cycle does not start without it.
// The first spawn then runs with a delay of 0, and later ones use the restored spawnDelay.
engine::Sequence FruitManager::FindAnimatorCoroutine() {
    while (!animator) {
        engine::SceneObject* target = targetParentObject.get();
        if (target) animator = target->getComponentInChildren<engine::AnimationController>();
        else engine::Log::warningOnce("FruitManager.targetParentObject", "FruitManager has no targetParentObject to search for the claw.");
        if (!animator) co_await engine::nextFrame();
    }
    startSequence(DelayedSpawnFruit(0));
    spawnDelay = initialDelay;
}

void FruitManager::MergeProcessedRotationCallback(FruitType t, engine::Vec2 p, engine::Quat r) {
    const engine::Template* tpl = nullptr;
    for (auto& candidate : fruitPrefabs) {
        FruitType ft;
        if (candidate && templateFruitType(candidate, ft) && ft == t) { tpl = &candidate; break; }
    }
    // Tested before allowMerge, so an event without a template does not use up the gate.
    if (!tpl) {
        engine::Log::warningOnce(std::string("FruitManager.fruitPrefabs.") + fruitTypeName(t),
                                 std::string("No merge-result template of tier ") + fruitTypeName(t) + ".");
        return;
    }
    if (!allowMerge) return;
    // Closes the gate for 0.001 seconds. Further merge events that arrive before AllowMerge runs
    // are dropped, so they create no extra piece.
    allowMerge = false;
    callLater("AllowMerge", 0.001f);
    engine::Template copy = *tpl;  // the array may change under a listener
    engine::SceneObject* o = engine::instantiate(copy, engine::Vec3{p.x, p.y, 0}, r, fruitsParent.get());
    Fruit* f = o ? o->getComponent<Fruit>() : nullptr;
    if (!f) {
        engine::Log::error("Merge result of tier " + std::string(fruitTypeName(t)) + " could not be created.");
        return;
    }
    // A new piece starts out marked as held. MergeAnim clears that in the same call, before an
    // update could move the piece to the claw.
    f->MergeAnim();
    f->EnablePhisicsMerge();
}

// ---- state reactions -----------------------------------------------------------------------------------------

void FruitManager::GameStateChangedCallback(GameState s) {
    if (s == GameState::Gameover) {
        canControl = false;
        HideLine();
    } else if (s == GameState::Revive) {
        ShowLineLater();
        startSequence(ReviveState());
    }
}

engine::Sequence FruitManager::ReviveState() {
    co_await engine::seconds(1.05f);
    GameManager* gm = GameManager::instance.get();
    // Control comes back only while a piece hangs in the claw; otherwise the coming spawn gives it.
    if (gm && gm->IsReviveState() && HoldsPiece()) canControl = true;
}

void FruitManager::MixCallback() {
    canControl = false;
    HideLine();
    callLater("MixBack", 0.4f);
}

// Ends the pause begun by MixCallback and also lifts a block set by BlockInputEnter. The line
// returns 0.2 seconds later, about 0.6 after the mix, when the held piece gets its start trigger
// too.
void FruitManager::MixBack() {
    allowInput = true;
    ShowLineLater();
    GameManager* gm = GameManager::instance.get();
    if (gm && (gm->IsGameState() || gm->IsReviveState()) && HoldsPiece()) canControl = true;
}

}  // namespace game
