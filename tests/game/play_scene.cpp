#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "engine/animation/AnimationController.h"
#include "engine/core/Assets.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Pointer.h"
#include "engine/physics2d/Body2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/Children.h"
#include "game/play/Fruit.h"
#include "game/play/FruitManager.h"
#include "game/play/GameManager.h"
#include "game/play/MergeManager.h"
#include "game/play/PlayServices.h"
#include "game/play/ScoreManager.h"
#include "game/play/TemplateInfo.h"
#include "tests/engine/TestEngine.h"

using namespace game;
using testing_support::TestEngine;

namespace {

const char* kTierFiles[11] = {"unu", "doi", "trei", "patru", "cinci", "sase", "sapte", "opt", "noua", "zece", "unspe"};

struct PlayZandel : ::testing::Test {
    TestEngine eng;
    FruitManager* fm = nullptr;
    GameManager* gm = nullptr;

    void SetUp() override {
        std::string err;
        ASSERT_TRUE(eng->scenes().loadBuildList(err)) << err;
        ASSERT_TRUE(eng->scenes().loadNow("ZandelScene", err)) << err;
        fm = FruitManager::Instance.get();
        gm = GameManager::instance.get();
        ASSERT_NE(fm, nullptr);
        ASSERT_NE(gm, nullptr);
    }
    engine::SceneObject* container() { return fm->fruitsParent.get(); }
    // The floor's top in the world: the scene places the board where its camera frames it.
    static float floorTop() {
        engine::SceneObject* floor = engine::findObject("Box/Glass/Floor");
        EXPECT_NE(floor, nullptr);
        return floor ? floor->transform().position().y + 0.25f : 0;
    }
    std::vector<Fruit*> pieces() {
        std::vector<Fruit*> out;
        for (auto* c : container()->children())
            if (!c->isMarkedForDestroy())
                if (auto* f = c->getComponent<Fruit>()) out.push_back(f);
        return out;
    }
    Fruit* place(int tier, float x, float y) {
        engine::Template tpl;
        engine::ReadContext ctx("test");
        engine::typeOf<engine::Template>().read(&tpl, engine::Json(std::string("zandel/") + kTierFiles[tier]), ctx);
        EXPECT_FALSE(ctx.failed()) << ctx.errorText();
        engine::SceneObject* o = engine::instantiate(tpl, {x, y, 0}, engine::Quat::identity(), container());
        Fruit* f = o->getComponent<Fruit>();
        f->EnablePhysics();
        return f;
    }
    static float diameter(int tier) {
        engine::Template tpl;
        engine::ReadContext ctx("test");
        engine::typeOf<engine::Template>().read(&tpl, engine::Json(std::string("zandel/") + kTierFiles[tier]), ctx);
        for (auto& c : tpl->root["children"])
            if (c.value("name", "") == "bounds") return c["scale"][0].get<float>();
        return 0;
    }
};

}  // namespace

TEST_F(PlayZandel, LoadsCleanWithTheFirstPieceInTheClaw) {
    EXPECT_EQ(engine::Scenes::activeIndex(), 1);
    for (auto& line : engine::Log::lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    EXPECT_EQ(gm->GetGameState(), GameState::Menu);
    EXPECT_FLOAT_EQ(shadowDistance(), 20);
    EXPECT_TRUE(fm->HasAnimator());
    eng.frames(2);
    ASSERT_TRUE(fm->currentFruit);
    EXPECT_TRUE(fm->currentFruit->IsHeld());
    EXPECT_GT(fm->sizeOfFruit.x, 0);
    EXPECT_TRUE(fm->CanControl());
    EXPECT_EQ(pieces().size(), 1u);
    // The preview's picture: the sprite the next template's Fruit names.
    FruitType next;
    ASSERT_TRUE(templateFruitType(*fm->NextFruitTemplate(), next));
    EXPECT_EQ(fm->GetNextFruitSprite(), std::string("zandel/") + kTierFiles[static_cast<int>(next)]);
    EXPECT_EQ(fm->GetNextFruitName(), fruitTypeName(next));
}

TEST_F(PlayZandel, EveryTierHasAResultTemplateAndTheDropSetIsLowTiers) {
    std::set<int> tiers;
    for (auto& t : fm->fruitPrefabs) {
        FruitType ft;
        ASSERT_TRUE(templateFruitType(t, ft)) << t.path;
        tiers.insert(static_cast<int>(ft));
    }
    EXPECT_EQ(tiers.size(), 11u);
    ASSERT_FALSE(fm->spawnableFruits.empty());
    for (auto& t : fm->spawnableFruits) {
        FruitType ft;
        ASSERT_TRUE(templateFruitType(t, ft));
        EXPECT_LE(static_cast<int>(ft), 4);
    }
}

TEST(PlayZandelData, PiecesReadAtAGlance) {
    TestEngine eng;
    std::set<std::string> fills;
    float last = 0;
    for (int t = 0; t < 11; ++t) {
        float d = PlayZandel::diameter(t);
        EXPECT_GT(d, last * 1.1f) << "tier " << t << " is clearly larger than the one below";
        last = d;
        std::ifstream in(engine::Assets::fileFor("sprites", std::string("zandel/") + kTierFiles[t]));
        std::stringstream ss;
        ss << in.rdbuf();
        engine::Json sprite = engine::Json::parse(ss.str());
        bool face = false;
        for (auto& s : sprite["shapes"]) face = face || s.value("type", "") == "face";
        EXPECT_TRUE(face) << "tier " << t << " has a face";
        fills.insert(sprite["shapes"][0]["fill"].get<std::string>());
    }
    EXPECT_EQ(fills.size(), 11u) << "every tier has its own colour";
    // The container is 6.6 wide inside its walls: the top tier fills more than half of it.
    EXPECT_GT(last, 0.5f * 6.6f);
}

// Two pairs resting on the floor, each pair just overlapping, far apart; frames of one physics step each after
// `alignDt`. Returns the frames of the first two merges.
std::vector<std::pair<uint64_t, FruitType>> twoPairs(PlayZandel& f, double alignDt) {
    f.eng.frames(2);  // 2/60 s: the last physics step lies 1/75 s behind the frame's time
    if (alignDt > 0) f.eng.frames(1, alignDt);
    f.gm->SetGameState();
    std::vector<std::pair<uint64_t, FruitType>> merges;
    MergeManager::onMergeProcessed.add(&f.gm->object(), [&](FruitType t, engine::Vec2) {
        merges.push_back({f.eng->clock().frame, t});
    });
    float d0 = PlayZandel::diameter(0), d1 = PlayZandel::diameter(1);
    float floorY = PlayZandel::floorTop();
    f.place(0, -2.0f, floorY + d0 / 2);
    f.place(0, -2.0f + d0 * 0.98f, floorY + d0 / 2);
    f.place(1, 1.5f, floorY + d1 / 2);
    f.place(1, 1.5f + d1 * 0.98f, floorY + d1 / 2);
    for (int i = 0; i < 10 && merges.size() < 2; ++i) f.eng.frames(1, 0.02);
    return merges;
}

// The first merge closes the gate for 0.001 s from its physics step. When that step lies behind the frame's time,
// the gate reopens in the same frame's delayed calls, the latch clears at its end, and the second pair's
// continuing contact merges in the next frame's step.
TEST_F(PlayZandel, TwoPairsAtOnceSecondMergesNextFrame) {
    auto merges = twoPairs(*this, 0);
    ASSERT_EQ(merges.size(), 2u);
    EXPECT_EQ(merges[1].first, merges[0].first + 1);
    EXPECT_EQ((std::set<FruitType>{merges[0].second, merges[1].second}),
              (std::set<FruitType>{FruitType::Doi, FruitType::Trei}));
}

// When the step ends exactly at the frame's time, the gate is still shut during the next frame's step (its
// delayed calls run after the step), so the second pair merges one frame later.
TEST_F(PlayZandel, TwoPairsAtOnceSecondWaitsAFrameWhenTheStepEndsTheFrame) {
    auto merges = twoPairs(*this, 0.04 - 2.0 / 60.0);
    ASSERT_EQ(merges.size(), 2u);
    EXPECT_EQ(merges[1].first, merges[0].first + 2);
}

TEST_F(PlayZandel, ScenarioPlaysAGameToItsEnd) {
    std::ifstream in(testing_support::testDir() / "scenarios" / "zandel_game.txt");
    ASSERT_TRUE(in) << "tests/scenarios/zandel_game.txt";
    std::stringstream ss;
    ss << in.rdbuf();
    auto r = testing_support::runRunner("--scene ZandelScene --seed 3 --size 540x960", ss.str());
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_GE(r.dumps.size(), 4u);
    EXPECT_EQ(r.dumps[0]["GameManager.gameState"], "Menu");
    EXPECT_EQ(r.dumps[1]["GameManager.gameState"], "Game");
    int lastScore = 0;
    bool scored = false, over = false;
    for (auto& d : r.dumps) {
        if (!d.contains("ScoreManager.score")) continue;
        int s = d["ScoreManager.score"].get<int>();
        EXPECT_GE(s, lastScore) << "the score never falls";
        scored = scored || s > 0;
        lastScore = s;
        if (d["GameManager.gameState"] == "Gameover") over = true;
    }
    EXPECT_TRUE(scored) << "merges happened";
    EXPECT_TRUE(over) << "the game ended";
    const auto& last = r.dumps.back();
    EXPECT_EQ(last["GameManager.gameState"], "Gameover");
    EXPECT_EQ(last["store"]["bestScoreKey"], last["ScoreManager.score"]);
    // The final dump lists the frozen pile: many pieces, several tiers.
    std::set<std::string> tiers;
    int piecesInPile = 0;
    for (auto& o : last["objects"]) {
        std::string path = o["path"].get<std::string>();
        if (path.rfind("Box/Container/", 0) != 0 || path.find('/', 14) != std::string::npos) continue;
        ++piecesInPile;
        tiers.insert(o["components"]["Fruit"]["fruitType"].get<std::string>());
    }
    EXPECT_GT(piecesInPile, 15);
    EXPECT_GE(tiers.size(), 4u);
}

TEST_F(PlayZandel, ADroppedPieceLandsAndIsMarkedTheHeldOneIsNot) {
    eng.frames(2);
    Fruit* f = place(3, 0, floorTop() + 6);
    EXPECT_FALSE(f->hasCollided);
    eng.seconds(2);
    EXPECT_TRUE(f->hasCollided) << "its sensor touched the floor";
    EXPECT_NEAR(f->transform().position().y, floorTop() + diameter(3) / 2, 0.1f) << "resting on the floor";
    ASSERT_TRUE(fm->currentFruit);
    EXPECT_FALSE(fm->currentFruit->hasCollided);
}

// The held piece's picture and its parts are drawn by children of its root: the event hides them all. A released
// piece gets its shake collider instead.
TEST_F(PlayZandel, ShakeEventHidesTheHeldPieceWholeAndShakesAReleasedOne) {
    eng.frames(2);
    Fruit* held = fm->currentFruit.get();
    ASSERT_NE(held, nullptr);
    ASSERT_TRUE(held->IsHeld());
    held->EnablePhysicsShhake();
    int drawn = 0;
    for (auto* r : held->object().getComponentsInChildren<engine::Renderer>()) drawn += r->enabled() ? 1 : 0;
    EXPECT_EQ(drawn, 0);

    Fruit* loose = place(2, 0, floorTop() + 2);
    loose->EnablePhysicsShhake();
    EXPECT_TRUE(loose->colliderShake->activeSelf());
    for (auto* r : loose->object().getComponentsInChildren<engine::Renderer>()) EXPECT_TRUE(r->enabled());
}

// The box turns red at a game over and back to its normal look when the player revives.
TEST_F(PlayZandel, ReviveTakesTheGameOverTintOffTheBox) {
    auto* alarm = engine::findObject("Box/Glass/Alarm")->getComponent<engine::SpriteRenderer>();
    ASSERT_NE(alarm, nullptr);
    gm->SetGameState();
    eng.frames(2);
    EXPECT_EQ(alarm->color().a, 0);
    gm->SetGameoverState();
    eng.seconds(1.0);
    EXPECT_GT(alarm->color().a, 0.2f);
    gm->SetReviveStateOn();
    eng.seconds(0.5);
    EXPECT_NEAR(alarm->color().a, 0, 1e-3f);
    gm->SetGameoverState();
    eng.seconds(1.0);
    EXPECT_GT(alarm->color().a, 0.2f) << "the next game over tints it again";
}

// A short click across the whole range (a tenth of a second, six frames) drops the piece within its radius of
// where the player clicked: the claw's follow speed keeps up with a quick tap.
TEST_F(PlayZandel, AShortClickDropsWhereThePlayerClicked) {
    engine::Camera* cam = engine::Camera::main();
    ASSERT_NE(cam, nullptr);
    auto screenX = [&](float worldX) {
        return cam->worldToScreen({worldX, fm->transform().position().y, 0}).x;
    };
    auto click = [&](float px, int heldFrames) {
        engine::Vec2 at{px, 200};
        engine::Pointer::feedDown(at);
        eng.frames(1);
        eng.frames(heldFrames);
        engine::Pointer::feedUp(at);
        eng.frames(1);
    };
    gm->SetGameState();
    eng.seconds(1.0);
    for (float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side);
        click(screenX(-side * 5), 60);  // the claw goes to one end of its range and drops there
        eng.seconds(1.0);
        Fruit* piece = fm->currentFruit.get();
        ASSERT_TRUE(piece && piece->IsHeld());
        float radius = 0.5f * fm->sizeOfFruit.x;
        float target = side * (fm->spatiu - radius);
        click(screenX(target), 4);
        EXPECT_FALSE(piece->IsHeld());
        EXPECT_NEAR(piece->transform().position().x, target, radius) << "the claw lagged behind the click";
        eng.seconds(1.0);
    }
}

// The live score is drawn with its shadow: nothing behind it can read another number.
TEST_F(PlayZandel, TheScoresShadowFollowsTheScore) {
    gm->SetGameState();
    MergeManager::onMergeProcessed.raise(FruitType::Sase, engine::Vec2{0, 0});
    eng.frames(1);
    auto* score = engine::findObject("Canvas/Hud/Score")->getComponent<engine::Text>();
    ASSERT_NE(score, nullptr);
    ASSERT_NE(score->text, "0");
    engine::DrawList list;
    eng->module<engine::RenderModule>()->buildDrawList(list);
    engine::UiPlacement p = engine::uiPlacement(score->object());
    engine::UiRect r = p.canvas->toScreen(p.canvasRect());
    int behind = 0;
    for (const engine::TextItem& t : list.texts()) {
        float cx = t.box.x + t.box.w / 2, cy = t.box.y + t.box.h / 2;
        if (cx < r.x || cx > r.x + r.w || cy < r.y || cy > r.y + r.h) continue;
        if (std::abs(t.size - score->fontSize * p.canvas->scale()) > 0.5f) continue;  // the coin icon's letter
        EXPECT_EQ(t.text, score->text);
        ++behind;
    }
    EXPECT_EQ(behind, 2) << "the score and its shadow";
}
