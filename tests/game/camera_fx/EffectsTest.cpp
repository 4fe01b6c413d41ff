/*
 * Checks the sprite, particle, spinner and panel-intro effects by stepping a small world frame by
 * frame and reading what its objects show afterwards. A test builds an object, adds the effect,
 * sets its fields, switches the object on with on() and then advances time. That order matters,
 * because several effects make their draw or start their play on activation. The tests keep apart
 * scaled game time and physics steps, which stop at timeScale 0, and real time or plain frame
 * counts, which go on through a pause. Expected numbers are worked out by hand from the frame
 * length.
 */
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../GameFixture.h"

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/camera_fx/FlipingSprite360.h"
#include "game/camera_fx/ParticleTimedDisabler.h"
#include "game/camera_fx/RandomAnimation.h"
#include "game/camera_fx/RandomImage.h"
#include "game/camera_fx/RandomSprite.h"
#include "game/camera_fx/RandomSpriterRepet.h"
#include "game/camera_fx/Rotaionmenu.h"
#include "game/camera_fx/RotateFlareHolder.h"
#include "game/camera_fx/SetParticleSortingLayer.h"
#include "game/camera_fx/SpriteAnim.h"
#include "game/camera_fx/SpriteColorChange.h"
#include "game/camera_fx/VLRAnimateUI.h"

namespace {
// Keeps the names in the order given, because SpriteAnim plays its list in that order.
std::vector<engine::SpriteRef> sprites(std::initializer_list<const char*> names) {
  std::vector<engine::SpriteRef> out;
  for (const char* n : names) out.emplace_back(n);
  return out;
}
}  // namespace

class EffectsTest : public GameFixture {
 protected:
  // The sprite begins as "start", a name that none of the tested lists holds, so an untouched
  // renderer can be told from one an effect has written to. The caller still has to switch the
  // object on, after adding and setting up the effect.
  engine::SpriteRenderer* spriteObject(const char* name = "Fx") {
    engine::SceneObject* o = make(name, 0.f, 0.f);
    auto* r = o->addComponent<engine::SpriteRenderer>();
    r->sprite = "start";
    return r;
  }
  // Runs frames of `dt` seconds each (one frame of the fixture is 0.02 s).
  void framesOf(float dt, int n) {
    // dt is the frame's length before scaling. At timeScale 0 the frames still run, and only what
    // follows game time stands still.
    for (int i = 0; i < n; ++i) {
      world.runFrame(dt);
      input.beginFrame();
    }
  }
  // The sprites shown, one entry per change, over `n` frames of 0.05 s.
  std::vector<std::string> changesOver(engine::SpriteRenderer* r, int n) {
    // Samples once at the end of a frame. A sprite replaced by the same sprite leaves no entry,
    // and the one on show at the call is the starting point, not an entry.
    std::vector<std::string> seen;
    std::string last = r->sprite.name;
    for (int i = 0; i < n; ++i) {
      framesOf(0.05f, 1);
      if (r->sprite.name != last) seen.push_back(r->sprite.name);
      last = r->sprite.name;
    }
    return seen;
  }
};

TEST_F(EffectsTest, SpriteAnimPlaysItsCyclesAndWrapsToTheFirstFrame) {
  engine::SpriteRenderer* r = spriteObject();
  auto* a = r->object().addComponent<SpriteAnim>();
  a->NumberOfSpriteUsinig = 4;
  // Five sprites for a cycle of four: the fifth must not appear, since the count field and not the
  // list's length sets the cycle.
  a->AllSprite = sprites({"a", "b", "c", "d", "unused"});
  on(&r->object());
  // 0.1 s steps of 0.05 s frames: a change every second frame, 32 changes over 3.2 s.
  std::vector<std::string> seen = changesOver(r, 70);
  // 32 changes are eight cycles of four. The 70 frames last 3.5 s, so the 0.3 s left over would
  // reveal a ninth cycle.
  ASSERT_EQ(seen.size(), 32u);
  EXPECT_EQ((std::vector<std::string>(seen.begin(), seen.begin() + 6)),
            (std::vector<std::string>{"a", "b", "c", "d", "a", "b"}));
  EXPECT_EQ(r->sprite.name, "d");  // the last frame of the last cycle stays
}

// One SpriteAnim setup: frames goes to NumberOfSpriteUsinig and cycles to ChangingNumber, while
// what is printed when the case fails.
struct AnimCase {
  const char* what;
  int frames, cycles;
  std::vector<const char*> list;
  std::vector<std::string> expected;  // every change, in order
};
class SpriteAnimCases : public EffectsTest, public ::testing::WithParamInterface<AnimCase> {};

TEST_P(SpriteAnimCases, StaysWithinItsList) {
  const AnimCase& c = GetParam();
  engine::SpriteRenderer* r = spriteObject();
  auto* a = r->object().addComponent<SpriteAnim>();
  a->NumberOfSpriteUsinig = c.frames;
  a->ChangingNumber = c.cycles;
  for (const char* n : c.list) a->AllSprite.emplace_back(n);
  on(&r->object());
  // 100 frames are 5 s. The longest sequence that plays here needs 3 x 2 steps of 0.1 s, or 0.6 s,
  // so a sprite shown late or once too often would be recorded.
  std::vector<std::string> seen = changesOver(r, 100);
  EXPECT_EQ(seen, c.expected) << c.what;
  EXPECT_EQ(world.log.errorCount(), 0u) << c.what;
}

// A cycle takes 2 to 9 frames, so 1 and 10 play nothing. In the short list the position wraps
// within the list and starts again at 0 with a new cycle: two cycles of three over a, b show a, b,
// a, a, b, a. The two neighbouring a's are one entry for changesOver, which leaves five. A
// position running on across cycles would give six. With one sprite the four steps show the same
// name and count as one change.
INSTANTIATE_TEST_SUITE_P(Cases, SpriteAnimCases,
                         ::testing::Values(AnimCase{"one frame plays nothing", 1, 8, {"a", "b"}, {}},
                                           AnimCase{"ten frames play nothing", 10, 8, {"a", "b"}, {}},
                                           AnimCase{"no cycles", 3, 0, {"a", "b", "c"}, {}},
                                           AnimCase{"empty list", 3, 2, {}, {}},
                                           AnimCase{"short list wraps", 3, 2, {"a", "b"}, {"a", "b", "a", "b", "a"}},
                                           AnimCase{"one sprite", 2, 2, {"a"}, {"a"}}));

TEST_F(EffectsTest, SpriteAnimAndRandomRepeatFreezeWhilePaused) {
  engine::SpriteRenderer* r = spriteObject();
  auto* a = r->object().addComponent<SpriteAnim>();
  a->NumberOfSpriteUsinig = 2;
  a->AllSprite = sprites({"a", "b"});
  engine::SpriteRenderer* q = spriteObject("Repeat");
  q->object().addComponent<RandomSpriterRepet>()->SpritePic = sprites({"x", "y", "z"});
  on(&r->object());
  on(&q->object());
  // Two frames, 0.04 s, give the repeating picker time for its first draw, so the pause begins
  // with both effects running.
  frames(2);
  world.time.timeScale = 0.f;
  const std::string shown = r->sprite.name, picked = q->sprite.name;
  // 10 s of real time pass here, ample for many animation steps and new draws if either effect ran
  // on real time.
  framesOf(0.25f, 40);
  EXPECT_EQ(r->sprite.name, shown);
  EXPECT_EQ(q->sprite.name, picked);
}

TEST_F(EffectsTest, RandomSpriterRepetDrawsEverySecond) {
  engine::SpriteRenderer* r = spriteObject();
  auto* p = r->object().addComponent<RandomSpriterRepet>();
  p->SpritePic = sprites({"x", "y", "z", "w"});
  on(&r->object());
  frame();
  EXPECT_NE(r->sprite.name, "start");
  // Draws at 0, 1, 2, ... s: count the draws through the dumped state over 10 s of 0.25 s frames.
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    framesOf(0.25f, 1);
    // The frame before the loop took 0.02 s, so the samples fall at 1.02, 2.02 and so on, just
    // after the draws at whole seconds.
    if (i % 4 == 3) names.push_back(r->sprite.name);
  }
  ASSERT_EQ(names.size(), 10u);
  int distinct = 0;
  // The comparison adds 0 or 1, so a name counts once however often it was drawn.
  for (const char* n : {"x", "y", "z", "w"}) distinct += std::count(names.begin(), names.end(), n) > 0;
  EXPECT_GE(distinct, 2);  // seeded: not stuck on one
  // Switched off, it stops for good: reactivation does not restart it.
  r->object().setActive(false);
  on(&r->object());
  const std::string held = r->sprite.name;
  // 3 s, long enough for several draws if the repetition had started again.
  framesOf(0.25f, 12);
  EXPECT_EQ(r->sprite.name, held);
}

// One list given to the three pickers alike, with the names that may be on show afterwards.
struct PickCase {
  const char* what;
  std::vector<const char*> list;
  std::vector<std::string> allowed;  // empty: the sprite stays as it was
};
class PickerCases : public EffectsTest, public ::testing::WithParamInterface<PickCase> {
 protected:
  static bool allowedPick(const PickCase& c, const std::string& shown) {
    if (c.allowed.empty()) return shown == "start";
    return std::find(c.allowed.begin(), c.allowed.end(), shown) != c.allowed.end();
  }
};

TEST_P(PickerCases, PickersStayWithinTheirLists) {
  const PickCase& c = GetParam();
  // An index just outside the list would turn up for some draws and not for others, so the list is
  // tried under eight seeds. Seeding before the objects exist makes a failing seed repeatable.
  for (int seed = 1; seed <= 8; ++seed) {
    world.random.seed(static_cast<uint32_t>(seed));
    engine::SpriteRenderer* single = spriteObject("Single");
    engine::SpriteRenderer* repeated = spriteObject("Repeated");
    engine::SceneObject* ui = make("Icon", 0.f, 0.f);
    auto* image = ui->addComponent<engine::Image>();
    image->sprite = "start";
    auto* rs = single->object().addComponent<RandomSprite>();
    auto* rr = repeated->object().addComponent<RandomSpriterRepet>();
    auto* ri = ui->addComponent<RandomImage>();
    for (const char* n : c.list) {
      rs->SpritePic.emplace_back(n);
      rr->SpritePic.emplace_back(n);
      ri->ImagePic.emplace_back(n);
    }
    on(&single->object());
    on(&repeated->object());
    on(ui);
    // 2.4 s, so the repeating picker draws at 0, 1 and 2 s while the other two keep their single
    // pick.
    frames(120);
    EXPECT_TRUE(allowedPick(c, single->sprite.name)) << c.what << " seed " << seed;
    EXPECT_TRUE(allowedPick(c, repeated->sprite.name)) << c.what << " seed " << seed;
    EXPECT_TRUE(allowedPick(c, image->sprite.name)) << c.what << " seed " << seed;
    world.destroy(&single->object());
    world.destroy(&repeated->object());
    world.destroy(ui);
    // Lets the removals finish before the next seed builds objects with the same names.
    frame();
  }
  EXPECT_EQ(world.log.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, PickerCases,
                         ::testing::Values(PickCase{"empty", {}, {}}, PickCase{"one", {"only"}, {"only"}},
                                           PickCase{"three", {"p", "q", "r"}, {"p", "q", "r"}}));

TEST_F(EffectsTest, RandomAnimationKeepsItsDrawOnTheAnimator) {
  engine::SceneObject* o = make("Npc", 0.f, 0.f);
  auto* animator = o->addComponent<engine::Animator>();
  auto* r = o->addComponent<RandomAnimation>();
  // Equal bounds yield that very value, although the upper bound is otherwise excluded, which
  // makes the draw predictable.
  r->MinRange = 3;
  r->MaxRange = 3;
  on(o);
  frame();
  EXPECT_EQ(animator->getInteger("RandomNumberparameter"), 3);
  // Set again every frame: an outside write is undone.
  animator->setInteger("RandomNumberparameter", 9);
  frame();
  EXPECT_EQ(animator->getInteger("RandomNumberparameter"), 3);
  // A new draw on every activation, within [min, max).
  r->MinRange = 0;
  r->MaxRange = 4;
  for (int i = 0; i < 20; ++i) {
    // The object has to go off first: the draw belongs to the change from off to on, and the new
    // range has no effect before that.
    o->setActive(false);
    on(o);
    frame();
    int v = animator->getInteger("RandomNumberparameter");
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 4);
  }
  // No animator: one warning, however often it is switched on.
  engine::SceneObject* bare = make("Bare", 0.f, 0.f);
  bare->addComponent<RandomAnimation>();
  on(bare);
  frame();
  bare->setActive(false);
  on(bare);
  frame();
  // The count covers the whole test, so it also shows that the object with an animator gave no
  // warning.
  EXPECT_EQ(world.log.warningCount(), 1u);
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(EffectsTest, SpriteColorAndParticleLayerAreSetOnTheFirstFrame) {
  engine::SpriteRenderer* r = spriteObject();
  r->object().addComponent<SpriteColorChange>()->colorToTurnTo = {1.f, 0.5f, 0.f, 0.75f};
  engine::SceneObject* p = make("Sparks", 0.f, 0.f);
  auto* system = p->addComponent<engine::ParticleSystem>();
  p->addComponent<SetParticleSortingLayer>()->sortingLayerName = "UI";
  on(&r->object());
  on(p);
  // Switching on alone does not colour the sprite. It stays white until the effect's first frame.
  EXPECT_EQ(r->color, (engine::Color{1.f, 1.f, 1.f, 1.f}));
  frame();
  EXPECT_EQ(r->color, (engine::Color{1.f, 0.5f, 0.f, 0.75f}));
  EXPECT_EQ(system->sortingLayer, "UI");
}

class DisablerTest : public EffectsTest {
 protected:
  // An effect whose system lasts `duration`, on the object itself or on its first child.
  engine::SceneObject* effect(float duration, bool onChild) {
    // The caller switches the returned object on, so that it can still change the disabler's
    // fields before the count begins.
    engine::SceneObject* o = make("HE_0", 0.f, 0.f);
    engine::SceneObject* holder = o;
    if (onChild) {
      holder = world.createObject("Sparks", o);
      // A decoy of 100 s on the second child. If the disabler took the longest system or the one
      // added first, the effect would outlast the test; the order of the children has to decide.
      world.createObject("Second", o)->addComponent<engine::ParticleSystem>()->duration = 100.f;
    }
    holder->addComponent<engine::ParticleSystem>()->duration = duration;
    disabler = o->addComponent<ParticleTimedDisabler>();
    return o;
  }
  // The disabler of the latest effect() call. It belongs to that object and must not be used once
  // the object is destroyed.
  ParticleTimedDisabler* disabler = nullptr;
};

TEST_F(DisablerTest, OffOnTheFirstFrameThatPassesTheDurationAndAgainAfterReuse) {
  for (bool onChild : {false, true}) {
    engine::SceneObject* o = on(effect(0.5f, onChild));
    // 0.125 has an exact binary form, so four frames add up to exactly 0.5 and the comparison at
    // the limit is not blurred by rounding. The fifth frame reaches 0.625 and is past it.
    framesOf(0.125f, 4);  // t = 0.5: equal is not past
    EXPECT_TRUE(o->activeSelf()) << onChild;
    framesOf(0.125f, 1);
    EXPECT_FALSE(o->activeSelf()) << onChild;
    // A pool switches it on again: the count starts over.
    on(o);
    // Had the count gone on from 0.625 s, the first of these frames would already switch the
    // effect off.
    framesOf(0.125f, 4);
    EXPECT_TRUE(o->activeSelf()) << onChild;
    framesOf(0.125f, 1);
    EXPECT_FALSE(o->activeSelf()) << onChild;
    world.destroy(o);
    frame();
  }
  EXPECT_EQ(world.log.warningCount() + world.log.errorCount(), 0u);
}

TEST_F(DisablerTest, MarkedEffectsAreDestroyedAndPausedOnesWait) {
  engine::SceneObject* o = on(effect(0.1f, false));
  world.time.timeScale = 0.f;
  // 1.25 s of real time against a duration of 0.1 s: a count in real time would have ended on the
  // first frame.
  framesOf(0.125f, 10);
  EXPECT_TRUE(o->activeSelf());
  world.time.timeScale = 1.f;
  // Set after the activation and still obeyed when the time runs out.
  disabler->MarkForDistroy = true;
  // The raw pointer may not be used after the destruction. The handle turns empty when the object
  // goes, which tells a destroyed effect from one merely switched off.
  engine::Ref<engine::SceneObject> handle(o);
  framesOf(0.125f, 1);
  EXPECT_FALSE(handle);
}

TEST_F(DisablerTest, WithoutASystemSwitchedOffWithOneLine) {
  engine::SceneObject* o = make("Bare", 0.f, 0.f);
  // A child without a system, so the search below the object also comes back with nothing.
  world.createObject("Child", o);
  o->addComponent<ParticleTimedDisabler>();
  // The object goes off again on all three activations, but the warning is not repeated.
  for (int i = 0; i < 3; ++i) {
    on(o);
    frame();
    EXPECT_FALSE(o->activeSelf());
  }
  EXPECT_EQ(world.log.warningCount(), 1u);
  EXPECT_EQ(world.log.errorCount(), 0u);
  EXPECT_TRUE(world.log.contains("no particle system"));
}

TEST_F(EffectsTest, SpinnersTurnAboutTheirOwnAxesAtTheirRates) {
  engine::SceneObject* flip = make("Coin", 0.f, 0.f);
  auto* f = flip->addComponent<FlipingSprite360>();
  f->Z = true;
  f->Speed = 2.f;
  engine::SceneObject* flare = make("Flare", 0.f, 0.f);
  flare->addComponent<RotateFlareHolder>();
  engine::SceneObject* menu = make("Menu", 0.f, 0.f);
  engine::SceneObject* light = make("Light", 0.f, 0.f);
  auto* m = menu->addComponent<Rotaionmenu>();
  // The spinner turns the object named here and not its own, so the two angles are checked
  // separately.
  m->lightWow.reset(light);
  m->speed = 3.f;
  on(flip);
  on(flare);
  on(menu);
  on(light);
  // 0.1 s frames: five physics steps each.
  framesOf(0.1f, 2);
  EXPECT_NEAR(flip->localEulerAngles().z, 20.f, 1e-3f);  // per step, not per second
  EXPECT_NEAR(light->localEulerAngles().z, 6.f, 1e-3f);  // per frame
  EXPECT_FLOAT_EQ(menu->localEulerAngles().z, 0.f);      // the carrier itself stays
  // The flare tumbles about y, x and z of its own: compare with the same turns made by hand.
  glm::quat expected{1.f, 0.f, 0.f, 0.f};
  // One pass is one 0.1 s frame, so the flare's rates are -60, -30 and -12 degrees per second.
  // Multiplying on the right turns about the axes as they already stand, and the order y, x, z has
  // to match because rotations do not commute.
  for (int i = 0; i < 2; ++i)
    expected = expected * glm::angleAxis(glm::radians(-6.f), glm::vec3(0, 1, 0)) *
               glm::angleAxis(glm::radians(-3.f), glm::vec3(1, 0, 0)) *
               glm::angleAxis(glm::radians(-1.2f), glm::vec3(0, 0, 1));
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::fabs(glm::dot(flare->localRotation(), expected)), 1.f, 1e-5f);

  // Paused: the step- and time-driven spinners hold, the per-frame one keeps turning.
  world.time.timeScale = 0.f;
  const glm::quat flareHeld = flare->localRotation();
  framesOf(0.1f, 3);
  EXPECT_NEAR(flip->localEulerAngles().z, 20.f, 1e-3f);
  EXPECT_EQ(flare->localRotation(), flareHeld);
  // Five frames by now, two before the pause and three in it: 5 x 3 = 15 degrees.
  EXPECT_NEAR(light->localEulerAngles().z, 15.f, 1e-3f);
}

TEST_F(EffectsTest, FlipAboutEveryAxisInOrder) {
  engine::SceneObject* o = make("Coin", 0.f, 0.f);
  auto* f = o->addComponent<FlipingSprite360>();
  f->X = f->Y = f->Z = true;
  f->Speed = 10.f;
  on(o);
  // One frame of 0.02 s holds one physics step, hence a single turn of 10 degrees about each axis.
  frame();
  // The order is x, y, z. The reverse order would move the dot product below by roughly 3e-4, far
  // more than the tolerance of 1e-6.
  const glm::quat expected = glm::angleAxis(glm::radians(10.f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(10.f), glm::vec3(0, 1, 0)) *
                             glm::angleAxis(glm::radians(10.f), glm::vec3(0, 0, 1));
  EXPECT_NEAR(std::fabs(glm::dot(o->localRotation(), expected)), 1.f, 1e-6f);
  // A menu spinner without its target warns once and turns nothing.
  on(make("Menu", 0.f, 0.f))->addComponent<Rotaionmenu>();
  frames(5);
  EXPECT_EQ(world.log.warningCount(), 1u);
}

// Adds a clip library and a panel whose intro and default clip move different axes: x shows how
// far the intro is, and y would betray the default clip.
class IntroTest : public EffectsTest {
 protected:
  // The clips have to be known before a panel is switched on, because the activation looks for the
  // intro by name.
  void SetUp() override {
    anims = std::make_unique<engine::AnimationLibrary>(world, "");
    // The intro moves the panel from x 0 to 1 over 0.5 s; the panel's default clip is longer.
    anims->addClipText("Intro", R"J({"length": 0.5, "curves": [
      {"path": "", "field": "position.x", "keys": [[0, 0], [0.5, 1]]}]})J");
    anims->addClipText("Idle", R"J({"length": 2, "curves": [
      {"path": "", "field": "position.y", "keys": [[0, 0], [2, 4]]}]})J");
  }
  Velorra::VLRAnimateUI* panel(bool playOnEnabled = true) {
    panelObject = make("GameOverCanvas", 0.f, 0.f);
    animation = panelObject->addComponent<engine::Animation>();
    animation->clip = "Idle";
    // Keeps the default clip from starting by itself, so movement on the panel comes from the
    // intro.
    animation->playAutomatically = false;
    auto* ui = panelObject->addComponent<Velorra::VLRAnimateUI>();
    ui->introAnimation = "Intro";
    // Set before the caller switches the panel on, since the activation decides whether to play.
    ui->playOnEnabled = playOnEnabled;
    return ui;
  }
  std::unique_ptr<engine::AnimationLibrary> anims;
  engine::SceneObject* panelObject = nullptr;
  engine::Animation* animation = nullptr;
};

TEST_F(IntroTest, PlaysOnRealTimeWhilePausedAndEndsAtTheIntrosLength) {
  world.time.timeScale = 0.f;
  Velorra::VLRAnimateUI* ui = panel();
  on(panelObject);
  EXPECT_TRUE(ui->isPlayingIntro());
  // 0.125 s frames: the pose of each frame is the time reached at the end of the one before.
  std::vector<float> xs;
  for (int i = 0; i < 3; ++i) {
    framesOf(0.125f, 1);
    xs.push_back(panelObject->position().x);
  }
  EXPECT_NEAR(xs[0], 0.f, 1e-5f);
  EXPECT_NEAR(xs[1], 0.25f, 1e-5f);
  EXPECT_NEAR(xs[2], 0.5f, 1e-5f);  // mid-way
  EXPECT_TRUE(ui->isPlayingIntro());
  // The fourth step reaches 0.5 s, the intro's length (not the default clip's 2 s): the final
  // pose in the same frame, and the intro is over.
  framesOf(0.125f, 1);
  // With the usual lag of one frame the pose would be that of 0.375 s, x 0.75. The end of the
  // intro writes the pose of 0.5 s instead, so the panel does not rest short of its place.
  EXPECT_NEAR(panelObject->position().x, 1.f, 1e-5f);
  EXPECT_FALSE(ui->isPlayingIntro());
  framesOf(0.125f, 10);
  EXPECT_NEAR(panelObject->position().x, 1.f, 1e-5f);
  EXPECT_FLOAT_EQ(panelObject->position().y, 0.f);  // the default clip never played
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(IntroTest, ReplaysOnEveryActivationUnlessToldNot) {
  world.time.timeScale = 0.f;
  Velorra::VLRAnimateUI* ui = panel();
  on(panelObject);
  // 1 s, twice the intro's length, so the first play is over before the panel goes off.
  framesOf(0.125f, 8);
  panelObject->setActive(false);
  on(panelObject);
  framesOf(0.125f, 1);
  // Back at 0 although the first play left the panel at 1: the new activation starts from the
  // beginning.
  EXPECT_NEAR(panelObject->position().x, 0.f, 1e-5f);
  EXPECT_TRUE(ui->isPlayingIntro());

  // Game time at scale 1 runs alongside without changing where the intro ends.
  world.time.timeScale = 1.f;
  // Together with the frame before, seven steps make 0.875 s, past the intro's 0.5 s.
  framesOf(0.125f, 6);
  EXPECT_FALSE(ui->isPlayingIntro());
  EXPECT_NEAR(panelObject->position().x, 1.f, 1e-5f);

  // The next panel() call overwrites panelObject and animation, so the old panel is removed while
  // its pointer is still at hand.
  world.destroy(panelObject);
  frame();
  Velorra::VLRAnimateUI* quiet = panel(false);
  on(panelObject);
  framesOf(0.125f, 3);
  EXPECT_FALSE(quiet->isPlayingIntro());
  quiet->PlayAnimation();
  framesOf(0.125f, 3);
  // Three frames after the call the pose is that of 0.25 s, x 0.5, the same as in the paused test.
  // If game time were added to real time, the panel would be further on.
  EXPECT_NEAR(panelObject->position().x, 0.5f, 1e-5f);
}

TEST_F(IntroTest, WithoutAnAnimationOneWarning) {
  engine::SceneObject* o = make("Panel", 0.f, 0.f);
  auto* ui = o->addComponent<Velorra::VLRAnimateUI>();
  ui->introAnimation = "Intro";
  on(o);
  // Several frames, so that a warning repeated per frame would raise the count above one.
  frames(5);
  EXPECT_FALSE(ui->isPlayingIntro());
  EXPECT_EQ(world.log.warningCount(), 1u);
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(EffectsTest, CheckNamesWhatAnEffectNeeds) {
  // Lacks the renderer, image, particle system and target that its components need, and has one
  // count and one layer name out of range.
  library.addTemplateText("Bare", R"J({"name": "Bare", "components": [
      {"type": "SpriteAnim", "fields": {"NumberOfSpriteUsinig": 12}},
      {"type": "RandomImage"},
      {"type": "SetParticleSortingLayer", "fields": {"sortingLayerName": "Nope"}},
      {"type": "Rotaionmenu"},
      {"type": "ParticleTimedDisabler"}]})J");
  // Has what its components need, but leaves the sprite list empty, which deserves a warning and
  // not a problem.
  library.addTemplateText("Fine", R"J({"name": "Fine", "components": [
      {"type": "SpriteRenderer"},
      {"type": "ParticleSystem"},
      {"type": "SpriteAnim", "fields": {"NumberOfSpriteUsinig": 2}},
      {"type": "SetParticleSortingLayer", "fields": {"sortingLayerName": "Default"}},
      {"type": "ParticleTimedDisabler"}]})J");
  const std::vector<std::string> problems = library.checkAll(world);
  const std::vector<std::string> warnings = library.checkWarnings();
  // Counts lines that contain the text, not occurrences within a line.
  auto count = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  // Exactly one line for each text: a missing report and a doubled one both fail.
  for (const char* text :
       {"'SpriteAnim', field 'spr': needs a SpriteRenderer", "'RandomImage', field 'ImagePic': needs an Image",
        "needs a ParticleSystem", "'Nope' is not a sorting layer", "'lightWow': is not set"})
    EXPECT_EQ(count(problems, text), 1) << text << ::testing::PrintToString(problems);
  for (const char* text :
       {"plays nothing: 12 is outside 2 to 9", "is empty: the image stays",
        "object 'Bare', component 'ParticleTimedDisabler', field 'Life': no particle system",
        "object 'Fine', component 'SpriteAnim', field 'AllSprite': holds 0 sprites for a cycle of 2"})
    EXPECT_EQ(count(warnings, text), 1) << text << ::testing::PrintToString(warnings);
  // The lines name their object, so searching for the name finds a problem of whatever kind.
  EXPECT_EQ(count(problems, "Fine"), 0) << ::testing::PrintToString(problems);
  EXPECT_EQ(count(warnings, "object 'Fine', component 'ParticleTimedDisabler'"), 0);
}
