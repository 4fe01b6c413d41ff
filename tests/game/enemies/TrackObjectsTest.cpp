#include <cmath>
#include <vector>

#include "../GameFixture.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "game/enemies/VLRColorBall.h"
#include "game/enemies/VLRDestroyAfterDistance.h"
#include "game/enemies/VLRItem.h"
#include "game/enemies/VLRItemSpawner.h"
#include "game/enemies/VLRMovingObject.h"
#include "game/enemies/VLRRemoveAfterTime.h"
#include "game/enemies/VLRSection.h"

using Velorra::Types::TouchFunction;
using Velorra::Types::Waypoint;

namespace {

// Hears what the track pieces send: score and gap changes, colours, and a message with the item.
class Listener : public engine::Component {
 public:
  std::vector<float> scores, gaps;
  std::vector<int> colors;
  engine::SceneObject* touchedBy = nullptr;
  void ChangeScore(float v) { scores.push_back(v); }
  void ChangeGap(float v) { gaps.push_back(v); }
  void RandomColor(std::vector<int> c) { colors = c; }
  void Collect(engine::SceneObject* item) { touchedBy = item; }
  static void describe(engine::TypeInfo<Listener>& t) {
    t.name("Listener")
        .op("ChangeScore", &Listener::ChangeScore)
        .op("ChangeGap", &Listener::ChangeGap)
        .op("RandomColor", &Listener::RandomColor)
        .op("Collect", &Listener::Collect);
  }
};

class TrackObjects : public GameFixture {
 protected:
  TrackObjects() { world.types.add<Listener>(); }
  Listener* controller() {
    engine::SceneObject* c = world.createObject("GameController");
    c->tag = "GameController";
    return c->addComponent<Listener>();
  }
  // A hero-sized body tagged Player that floats (no gravity) where it is put.
  engine::SceneObject* toucher(float x, float y) {
    engine::SceneObject* h = make("Toucher", x, y);
    h->tag = "Player";
    body(h, 0.f);
    box(h, {0.8f, 1.f});
    return on(h);
  }
  glm::vec2 local(const engine::SceneObject* o) const { return {o->localPosition().x, o->localPosition().y}; }
  int errors() const { return static_cast<int>(world.log.errorCount()); }
};

// ---- VLRMovingObject ----------------------------------------------------------------------

// Runs `n` fixture frames and lists where `o` was after each, with the game time.
struct Sample {
  double time;
  glm::vec2 at;
};

TEST_F(TrackObjects, WaypointsWaitAtTheFirstJumpToTheLastAndTravelDownTheList) {
  engine::SceneObject* o = make("Mover", 2.f, 1.f);
  auto* m = o->addComponent<Velorra::VLRMovingObject>();
  m->waypoints = {Waypoint{{0.f, 0.f}, 1.f}, Waypoint{{0.f, 4.f}, 0.f}, Waypoint{{0.f, 8.f}, 0.f}};
  m->moveSpeed = 4.f;
  on(o);
  std::vector<Sample> path;
  for (int i = 0; i < 300; ++i) {
    frame();
    path.push_back({world.time.time, local(o)});
  }
  // Jumps (moves of more than one frame's travel, 0.08) and where they land.
  std::vector<Sample> jumps;
  for (std::size_t i = 1; i < path.size(); ++i) {
    const glm::vec2 step = path[i].at - path[i - 1].at;
    EXPECT_EQ(step.x, 0.f);
    if (std::fabs(step.y) > 0.0801f)
      jumps.push_back(path[i]);
    else
      EXPECT_LE(step.y, 0.f) << "only travels down the list, at " << path[i].time;
  }
  ASSERT_EQ(jumps.size(), 2u);
  // Waits 1 s at the start (the first frame is at 0.02 s), then jumps to the last point.
  EXPECT_NEAR(jumps[0].time, 1.02, 0.021);
  EXPECT_EQ(jumps[0].at, glm::vec2(2.f, 9.f));
  // 8 units at 4 per second, a frame or two at (0, 4) and (0, 8), and 1 s at the start.
  // (each arrival and each wait costs a frame or two, as a wait starts and ends between frames).
  EXPECT_NEAR(jumps[1].time - jumps[0].time, 2.0 + 1.0, 0.2);
  EXPECT_EQ(jumps[1].at, glm::vec2(2.f, 9.f));
  // It passed through (0, 4) and waited at the start.
  const auto through = [&](glm::vec2 p) {
    return std::count_if(path.begin(), path.end(), [&](const Sample& s) { return s.at == p; });
  };
  EXPECT_GE(through({2.f, 5.f}), 1);
  EXPECT_GE(through({2.f, 1.f}), 2 * 49);
  EXPECT_EQ(errors(), 0);
}

TEST_F(TrackObjects, ReversedRunsUpTheListJumpsBackToTheFirstAndSpinsTheOtherWay) {
  engine::SceneObject* o = make("Mover", 0.f, 0.f);
  auto* m = o->addComponent<Velorra::VLRMovingObject>();
  m->waypoints = {Waypoint{{0.f, 0.f}, 0.f}, Waypoint{{3.f, 0.f}, 0.f}, Waypoint{{3.f, 3.f}, 0.f}};
  m->moveSpeed = 10.f;
  m->rotateSpeed = 90.f;
  m->reverseChance = 1.f;
  on(o);
  frames(20);
  // Up the list: first along x to (3, 0), then up.
  EXPECT_EQ(local(o).x, 3.f);
  EXPECT_GT(local(o).y, 0.f);
  EXPECT_EQ(m->rotateSpeed, -90.f);
  EXPECT_NEAR(o->eulerAngles().z, 360.f - 90.f * 20 * 0.02f, 0.01f);
  // From the last entry it jumps back to the first.
  bool jumped = false;
  for (int i = 0; i < 30 && !jumped; ++i) {
    const glm::vec2 before = local(o);
    frame();
    jumped = before == glm::vec2(3.f, 3.f) && local(o) == glm::vec2(0.f, 0.f);
  }
  EXPECT_TRUE(jumped);
}

TEST_F(TrackObjects, PendulumSwingsAroundItsStartingAngle) {
  engine::SceneObject* o = make("Swing", 0.f, 0.f);
  o->setEulerAngles({0.f, 0.f, 10.f});
  auto* m = o->addComponent<Velorra::VLRMovingObject>();
  m->rotateSpeed = 100.f;
  m->rotatePingPong = true;
  on(o);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 320; ++i) {  // 6.4 s: a little more than one period of 2 pi s
    frame();
    const float expected = 10.f + static_cast<float>(std::sin(world.time.time)) * 180.f;
    float z = o->eulerAngles().z;
    // Euler angles come back in [0, 360).
    const float wrapped = std::fmod(expected + 720.f, 360.f);
    ASSERT_NEAR(std::fmod(z - wrapped + 540.f, 360.f) - 180.f, 0.f, 0.05f) << "at " << world.time.time;
    lowest = std::min(lowest, expected);
    highest = std::max(highest, expected);
  }
  EXPECT_NEAR(lowest, -170.f, 0.1f);
  EXPECT_NEAR(highest, 190.f, 0.1f);
}

TEST_F(TrackObjects, SwitchedOffWhileWaitingItMovesOnWhenSwitchedOnAgain) {
  engine::SceneObject* o = make("Mover", 0.f, 0.f);
  auto* m = o->addComponent<Velorra::VLRMovingObject>();
  m->waypoints = {Waypoint{{0.f, 0.f}, 0.5f}, Waypoint{{2.f, 0.f}, 0.f}};
  m->reverseChance = 1.f;
  on(o);
  frames(5);
  o->setActive(false);
  frames(5);
  on(o);
  float farthest = 0.f;
  for (int i = 0; i < 40; ++i) {
    frame();
    farthest = std::max(farthest, local(o).x);
  }
  EXPECT_EQ(farthest, 2.f);
}

// A kinematic platform moved by its waypoints, with a friction-free hero standing on it.
class MovingPlatform : public TrackObjects {
 protected:
  void SetUp() override {
    platform = make("Platform", 0.f, 0.f);
    platform->layer = layer("Ground");
    body(platform)->bodyType = engine::RigidbodyType2D::Kinematic;
    box(platform, {4.f, 0.5f});
    mover = platform->addComponent<Velorra::VLRMovingObject>();
    mover->waypoints = {Waypoint{{0.f, 0.f}, 0.2f}, Waypoint{{3.f, 2.f}, 1.f}};
    mover->moveSpeed = 1.5f;
    mover->reverseChance = 1.f;
    on(platform);
    h = hero(0.f, 0.755f);
    h->getComponent<engine::BoxCollider2D>()->friction = 0.f;
    on(h);
    control = h->getComponent<PlayerControl>();
  }
  // Runs `seconds` at 60 frames a second (physics steps fall between frames unevenly).
  void run(float seconds, const std::function<void()>& each = {}) {
    for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
      world.runFrame(1.0 / 60.0);
      input.beginFrame();
      if (each) each();
    }
  }
  // As the hero's own ground check sees it.
  bool grounded() {
    return static_cast<bool>(physics->linecast(
        glm::vec2(h->position()), glm::vec2(h->require("groundCheck").position()), physics->layerMask("Ground")));
  }
  glm::vec2 offset() const { return glm::vec2(h->position()) - glm::vec2(platform->position()); }

  engine::SceneObject* platform = nullptr;
  engine::SceneObject* h = nullptr;
  Velorra::VLRMovingObject* mover = nullptr;
  PlayerControl* control = nullptr;
};

TEST_F(MovingPlatform, CarriesTheHeroSidewaysAndUpWithoutSlidingOrJitter) {
  run(0.15f);  // settled; the platform waits 0.2 s before it sets off
  const glm::vec2 start = offset();
  EXPECT_NEAR(start.x, 0.f, 1e-3f);
  float worst = 0.f;
  bool alwaysGrounded = true;
  // 3.6 units at 1.5 per second.
  run(2.65f, [&] {
    worst = std::max(worst, glm::length(offset() - start));
    alwaysGrounded = alwaysGrounded && grounded();
  });
  EXPECT_NEAR(platform->position().x, 3.f, 1e-4f);
  EXPECT_NEAR(platform->position().y, 2.f, 1e-4f);
  // The hero rode along with the body, which is a frame behind the drawn platform; the physics
  // steps (0.02 s) falling between frames make that one to two frames' travel (1.5 / 60 each).
  EXPECT_LT(worst, 2.f * 1.5f * 1.8f / 60.f);
  EXPECT_TRUE(alwaysGrounded);
  run(0.3f);
  EXPECT_NEAR(offset().x, start.x, 1e-3f);
  EXPECT_NEAR(offset().y, start.y, 1e-3f);
  EXPECT_EQ(errors(), 0);
}

TEST_F(MovingPlatform, TheHeroJumpsOffAMovingPlatformAsFromTheGround) {
  run(1.f);
  const float takeOff = h->position().x;
  control->JumpButton();
  float highest = 0.f;
  run(0.6f, [&] { highest = std::max(highest, offset().y); });
  EXPECT_GT(highest, 1.5f);
  // Airborne it keeps its own velocity, not the platform's: the platform goes on without it.
  EXPECT_NEAR(h->position().x, takeOff, 0.05f);
  EXPECT_GT(platform->position().x - h->position().x, 0.6f);
  EXPECT_EQ(errors(), 0);
}

TEST_F(MovingPlatform, AJumpBackToTheFirstPointDoesNotFlingTheHero) {
  // There after 2.6 s, a wait of 1 s, then the path wraps to its start.
  run(3.5f);
  for (int i = 0; i < 60 && platform->position().x > 1.f; ++i) run(1.f / 60.f);
  ASSERT_LT(platform->position().x, 1.f);
  run(1.f / 60.f);
  auto* rb = h->getComponent<engine::Rigidbody2D>();
  EXPECT_NEAR(h->position().x, 3.f, 0.05f);
  EXPECT_LT(glm::length(rb->getVelocity()), 0.5f);
}

// ---- VLRItem, VLRColorBall, VLRItemSpawner, VLRSection --------------------------------------

TEST_F(TrackObjects, ItemIsPickedUpOnceSendingItsMessagesInOrder) {
  Listener* gc = controller();
  engine::SceneObject* item = make("Coin", 0.f, 0.f);
  box(item, {0.5f, 0.5f}, true);
  auto* coin = item->addComponent<Velorra::VLRItem>();
  coin->touchFunctions = {TouchFunction{"ChangeScore", "GameController", 5.f},
                          TouchFunction{"", "GameController", 7.f},  // no name: nothing
                          TouchFunction{"ChangeScore", "", 9.f},     // no tag: nothing
                          TouchFunction{"ChangeScore", "GameController", 1.f},
                          TouchFunction{"Collect", "TouchTarget", 0.f}};
  coin->pickupEffect = {"Points"};
  coin->removeOnPickup = false;
  on(item);
  engine::SceneObject* player = toucher(0.f, 0.f);
  player->addComponent<Listener>();
  frames(2);
  EXPECT_EQ(gc->scores, (std::vector<float>{5.f, 1.f}));
  EXPECT_EQ(player->getComponent<Listener>()->touchedBy, item);
  EXPECT_EQ(countNamed("Points"), 1);
  // Leaving and touching again sends nothing more.
  player->setPosition({5.f, 0.f, 0.f});
  frames(2);
  player->setPosition({0.f, 0.f, 0.f});
  frames(2);
  EXPECT_EQ(gc->scores.size(), 2u);
  EXPECT_EQ(countNamed("Points"), 1);
  EXPECT_EQ(errors(), 0);
}

TEST_F(TrackObjects, ItemIgnoresOtherTagsAndIsRemovedOnPickup) {
  Listener* gc = controller();
  engine::SceneObject* item = make("Coin", 0.f, 0.f);
  box(item, {0.5f, 0.5f}, true);
  item->addComponent<Velorra::VLRItem>()->touchFunctions = {TouchFunction{}};
  on(item);
  engine::SceneObject* rock = make("Rock", 0.f, 0.f);
  body(rock, 0.f);
  box(rock, {0.5f, 0.5f});
  on(rock);
  frames(2);
  EXPECT_TRUE(gc->scores.empty());
  EXPECT_EQ(countNamed("Coin"), 1);
  toucher(0.f, 0.f);
  frames(2);
  // The defaults: "ChangeScore" with 0 to the game controller.
  EXPECT_EQ(gc->scores, std::vector<float>{0.f});
  EXPECT_EQ(countNamed("Coin"), 0);
}

TEST_F(TrackObjects, MessagesToAMissingTagOrToAHeroThatDoesNotListenAreSkippedQuietly) {
  engine::SceneObject* item = make("Coin", 0.f, 0.f);
  box(item, {0.5f, 0.5f}, true);
  item->addComponent<Velorra::VLRItem>()->touchFunctions = {TouchFunction{"ChangeScore", "GameController", 1.f},
                                                            TouchFunction{"Heal", "TouchTarget", 0.f}};
  on(item);
  toucher(0.f, 0.f);
  frames(2);
  EXPECT_EQ(errors(), 0);
  EXPECT_EQ(world.log.warningCount(), 1u);
  EXPECT_TRUE(world.log.contains("message 'ChangeScore' skipped: no active object is tagged 'GameController'"));
  EXPECT_EQ(countNamed("Coin"), 0);
}

TEST_F(TrackObjects, ColorBallHandsItsColoursOnceAndSwitchesOff) {
  engine::SceneObject* ball = make("Ball", 0.f, 0.f);
  box(ball, {0.5f, 0.5f}, true);
  auto* b = ball->addComponent<Velorra::VLRColorBall>();
  b->possibleColors = {2, 5};
  b->pickupEffect = {"Points"};
  on(ball);
  engine::SceneObject* player = toucher(0.f, 0.f);
  Listener* hears = player->addComponent<Listener>();
  frames(2);
  EXPECT_EQ(hears->colors, (std::vector<int>{2, 5}));
  EXPECT_FALSE(ball->activeSelf());
  EXPECT_EQ(countNamed("Points"), 1);
  // A toucher that does not listen: no error either.
  engine::SceneObject* other = make("Ball2", 3.f, 0.f);
  box(other, {0.5f, 0.5f}, true);
  other->addComponent<Velorra::VLRColorBall>();
  on(other);
  player->setPosition({3.f, 0.f, 0.f});
  player->getComponent<Listener>()->setEnabled(false);
  frames(2);
  EXPECT_EQ(errors(), 0);
}

TEST_F(TrackObjects, ItemSpawnerPlacesOneCopyAtItsPositionAsATopLevelObject) {
  engine::SceneObject* section = make("Section", 10.f, 0.f);
  engine::SceneObject* spot = make("Spot", 2.f, 3.f, section);
  spot->addComponent<Velorra::VLRItemSpawner>()->itemToSpawn = {"Gem"};
  on(spot);
  on(make("Empty", 0.f, 0.f, section))->addComponent<Velorra::VLRItemSpawner>();
  on(section);
  frames(3);
  engine::SceneObject* gem = world.findByName("Gem");
  ASSERT_NE(gem, nullptr);
  EXPECT_EQ(gem->parent(), nullptr);
  EXPECT_EQ(gem->position(), glm::vec3(2.f, 3.f, 0.f));
  EXPECT_EQ(countNamed("Gem"), 1);
}

TEST_F(TrackObjects, SectionSendsItsGapToTheGameControllerOnItsFirstFrame) {
  Listener* gc = controller();
  engine::SceneObject* s = make("Section", 0.f, 0.f);
  s->addComponent<Velorra::VLRSection>()->sectionGap = 7.5f;
  on(s);
  frames(3);
  EXPECT_EQ(gc->gaps, std::vector<float>{7.5f});
  // Alone (no game controller): skipped with one line.
  gc->object().setActive(false);
  on(make("Another", 0.f, 0.f))->addComponent<Velorra::VLRSection>();
  frames(2);
  EXPECT_EQ(gc->gaps.size(), 1u);
  EXPECT_EQ(world.log.warningCount(), 1u);
  EXPECT_EQ(errors(), 0);
}

// ---- VLRDestroyAfterDistance, VLRRemoveAfterTime -------------------------------------------

TEST_F(TrackObjects, DestroyAfterDistanceChecksEveryCheckTimeStrictlyBeyondTheDistance) {
  engine::SceneObject* camera = on(make("Camera", 0.f, 0.f));
  camera->tag = "MainCamera";
  engine::SceneObject* far = make("Far", 10.5f, 0.f);
  far->addComponent<Velorra::VLRDestroyAfterDistance>();
  on(far);
  engine::SceneObject* edge = make("Edge", 6.f, 8.f);  // exactly 10 away
  edge->addComponent<Velorra::VLRDestroyAfterDistance>();
  on(edge);
  frames(245);  // 4.9 s: no check yet
  EXPECT_EQ(countNamed("Far"), 1);
  frames(10);
  EXPECT_EQ(countNamed("Far"), 0);
  EXPECT_EQ(countNamed("Edge"), 1);
  // The camera moves away: the next check, at 10 s, takes the other one.
  camera->setPosition({-1.f, 0.f, 0.f});
  frames(240);
  EXPECT_EQ(countNamed("Edge"), 1);
  frames(10);
  EXPECT_EQ(countNamed("Edge"), 0);
}

TEST_F(TrackObjects, RemoveAfterTimePlaysItsClipInTheLastPartOfTheLifetime) {
  engine::AnimationLibrary clips(world, "");
  clips.addClipText("Fade", R"({"length": 2, "curves": []})");
  engine::SceneObject* o = make("Crate", 1.f, 2.f);
  auto* player = o->addComponent<engine::Animation>();
  player->playAutomatically = false;
  auto* r = o->addComponent<Velorra::VLRRemoveAfterTime>();
  r->removeAnimation = "Fade";
  r->removeEffect = {"Points"};
  on(o);
  frames(398);  // 7.96 s
  EXPECT_FALSE(player->isPlaying("Fade"));
  frames(4);
  EXPECT_TRUE(player->isPlaying("Fade"));
  frames(96);  // 9.96 s
  EXPECT_EQ(countNamed("Crate"), 1);
  frames(4);
  EXPECT_EQ(countNamed("Crate"), 0);
  EXPECT_EQ(world.findByName("Points")->position(), glm::vec3(1.f, 2.f, 0.f));
  EXPECT_EQ(errors(), 0);
}

TEST_F(TrackObjects, RemoveAfterTimeWithoutAClipPlayerStillRemovesOnTime) {
  engine::SceneObject* o = make("Crate", 0.f, 0.f);
  o->addComponent<Velorra::VLRRemoveAfterTime>()->removeAnimation = "Fade";
  on(o);
  frames(498);
  EXPECT_EQ(countNamed("Crate"), 1);
  frames(4);
  EXPECT_EQ(countNamed("Crate"), 0);
  EXPECT_EQ(world.log.warningCount(), 1u);
  EXPECT_EQ(errors(), 0);
}

}  // namespace
