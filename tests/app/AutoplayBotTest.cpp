// The autoplay bot's choices on small views of a level: where it runs, when it jumps, fires and
// lays bombs, and which places it treats as out of reach.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/AutoplayBot.h"

namespace {

using View = AutoplayBot::View;
using Surface = AutoplayBot::Surface;
using Box = AutoplayBot::Box;

// The hero standing on ground whose top is at y 0 (its feet are 0.75 below its position).
View standing(float x, std::vector<Surface> surfaces, bool facingRight = true) {
  View v;
  v.hero = {x, 0.75f};
  v.grounded = true;
  v.facingRight = facingRight;
  v.surfaces = std::move(surfaces);
  return v;
}

// Uses a new bot with a fixed seed for each view, so no case depends on decisions made in an
// earlier one.
AutoplayBot::Intent decideOnce(const View& v) {
  AutoplayBot bot(1);
  return bot.decide(v);
}

// The gap is the distance from one surface's end to the next one's start: 7 - 5 = 2 can be
// cleared, 12 - 5 = 7 cannot. The jump waits for the edge: at 4.4 the hero is 0.6 away and jumps,
// at 2 it is 3 away and runs on. Both ledges span 4.5 to 7.5 and so cover the whole gap; only
// their height differs.
TEST(AutoplayBot, CrossesGapsItCanClearAndStopsAtPits) {
  struct Case {
    const char* what;
    std::vector<Surface> surfaces;
    float heroX, pickupX;
    bool runsRight, jumps;
  };
  const std::vector<Case> cases = {
      {"a gap of 2 at the edge: jumps", {{-10, 5, 0}, {7, 20, 0}}, 4.4f, 12.f, true, true},
      {"a gap of 2 further back: runs on", {{-10, 5, 0}, {7, 20, 0}}, 2.f, 12.f, true, false},
      {"ground that goes on seamlessly: no jump", {{-10, 20, 0}, {20, 30, 0}}, 19.6f, 25.f, true, false},
      {"a higher step just ahead: jumps up", {{-10, 5, 0}, {5, 10, 1.5f}}, 4.3f, 8.f, true, true},
      {"a pit too wide: goes back home instead", {{-10, 5, 0}, {12, 20, 0}}, 4.4f, 15.f, false, false},
      {"a gap under a low ledge: goes back home instead",
       {{-10, 5, 0}, {4.5f, 7.5f, 2.75f, 2.5f}, {7, 20, 0}},
       4.4f,
       12.f,
       false,
       false},
      {"a gap under a high ledge: jumps", {{-10, 5, 0}, {4.5f, 7.5f, 5.f, 4.5f}, {7, 20, 0}}, 4.4f, 12.f, true, true},
      {"a wall too high: goes back home instead", {{-10, 5, 0}, {5, 10, 4.f}}, 4.4f, 8.f, false, false},
  };
  for (const Case& c : cases) {
    View v = standing(c.heroX, c.surfaces);
    v.pickups = {{c.pickupX, 0.5f}};
    const auto intent = decideOnce(v);
    // A false runsRight is met by standing still as well as by running left.
    EXPECT_EQ(intent.run > 0.f, c.runsRight) << c.what;
    EXPECT_EQ(intent.jump, c.jumps) << c.what;
  }
}

// The hero is 0.4 from the edge at 5 and the pickup lies beyond it, with no other surface to land
// on. The bot may stand or turn back, but neither run on nor jump.
TEST(AutoplayBot, NeverWalksOffAnEdgeWithoutALanding) {
  // Heading for a place past the end of the only ground, right at its edge.
  View v = standing(4.6f, {{-10, 5, 0}});
  EXPECT_FALSE(AutoplayBot::reachable(v, 9.f));
  EXPECT_TRUE(AutoplayBot::reachable(v, -8.f));
  v.pickups = {{9.f, 0.5f}};
  const auto intent = decideOnce(v);
  EXPECT_LE(intent.run, 0.f);
  EXPECT_FALSE(intent.jump);
}

// Reachability chains over surfaces: the gaps from 2 to 4 and from 8 to 10 are 2 wide each,
// despite the step of 0.5, but the one from 14 to 30 is 16 wide.
TEST(AutoplayBot, ReachesAcrossSeveralGapsInARow) {
  const View v = standing(0.f, {{-10, 2, 0}, {4, 8, 0.5f}, {10, 14, 0}, {30, 40, 0}});
  EXPECT_TRUE(AutoplayBot::reachable(v, 12.f));
  EXPECT_FALSE(AutoplayBot::reachable(v, 35.f));
}

// From 5.2, the near crate starts 0.8 ahead and the far one 3.8 ahead. The overhead box starts 3
// above the ground, so the hero passes beneath it.
TEST(AutoplayBot, JumpsObstaclesAtFootHeightOnly) {
  struct Case {
    const char* what;
    Box obstacle;
    bool jumps;
  };
  const std::vector<Case> cases = {
      {"a crate just ahead", {{6.f, 0.f}, {7.f, 1.f}}, true},
      {"a crate far ahead", {{9.f, 0.f}, {10.f, 1.f}}, false},
      {"a crate behind", {{3.f, 0.f}, {4.f, 1.f}}, false},
      {"a box high overhead", {{6.f, 3.f}, {7.f, 4.f}}, false},
  };
  for (const Case& c : cases) {
    View v = standing(5.2f, {{-10, 20, 0}});
    // Gives the bot a reason to run right, so that it is heading towards the obstacles in front.
    v.pickups = {{12.f, 0.5f}};
    v.obstacles = {c.obstacle};
    EXPECT_EQ(decideOnce(v).jump, c.jumps) << c.what;
  }
}

// An enemy must be in front, in range and near the gun's height: 8 away is close enough and 20 is
// not, and a height of 4 is too far above.
TEST(AutoplayBot, FiresAtEnemiesAheadAtTheGunsHeight) {
  struct Case {
    const char* what;
    glm::vec2 enemy;
    bool facingRight, fires;
  };
  const std::vector<Case> cases = {
      {"ahead, level with the gun", {8.f, 0.9f}, true, true},
      {"ahead, out of range", {20.f, 0.9f}, true, false},
      {"ahead, high above", {8.f, 4.f}, true, false},
      {"behind: turns first", {-8.f, 0.9f}, true, false},
      {"behind a hero facing left: that is ahead", {-8.f, 0.9f}, false, true},
  };
  for (const Case& c : cases) {
    View v = standing(0.f, {{-10, 20, 0}}, c.facingRight);
    v.enemies = {c.enemy};
    EXPECT_EQ(decideOnce(v).fire, c.fires) << c.what;
  }
}

TEST(AutoplayBot, TurnsToAnEnemyBehindAndPressesFireOncePerShot) {
  // One bot serves all frames here, because spacing out the shots needs memory from one decision
  // to the next.
  AutoplayBot bot(1);
  View v = standing(0.f, {{-10, 20, 0}}, true);
  v.enemies = {{-8.f, 0.9f}};
  EXPECT_LT(bot.decide(v).run, 0.f);
  // Facing it now: a shot, then the button is let go before the next (the gun fires per press).
  v.facingRight = false;
  int shots = 0;
  bool lastDown = false, releasedBetween = true;
  for (int frame = 0; frame < 60; ++frame) {
    const bool down = bot.decide(v).fire;
    // Two frames in a row with the button down would count as holding it.
    if (down && lastDown) releasedBetween = false;
    shots += down ? 1 : 0;
    lastDown = down;
  }
  EXPECT_TRUE(releasedBetween);
  // Between 5 and 10 shots in 60 frames means one every 6 to 12 frames on average.
  EXPECT_GE(shots, 5);
  EXPECT_LE(shots, 10);
}

// Three enemies must be near in both directions. The last case has them within 1 sideways but at
// height 7, more than 6 above the hero.
TEST(AutoplayBot, LaysBombsWhenCrowdedAndHasSome) {
  struct Case {
    const char* what;
    std::vector<glm::vec2> enemies;
    int bombs;
    bool lays;
  };
  const std::vector<glm::vec2> crowd = {{2.f, 0.75f}, {-2.5f, 0.75f}, {3.f, 1.5f}};
  const std::vector<Case> cases = {
      {"three close, bombs in hand", crowd, 2, true},
      {"three close, no bombs", crowd, 0, false},
      {"two close", {{2.f, 0.75f}, {-2.5f, 0.75f}}, 2, false},
      {"three far", {{9.f, 0.75f}, {10.f, 0.75f}, {11.f, 0.75f}}, 2, false},
      {"three far above", {{0.f, 7.f}, {1.f, 7.f}, {-1.f, 7.f}}, 2, false},
  };
  for (const Case& c : cases) {
    View v = standing(0.f, {{-10, 20, 0}});
    v.enemies = c.enemies;
    v.bombs = c.bombs;
    EXPECT_EQ(decideOnce(v).bomb, c.lays) << c.what;
  }
}

// The window holds two spans of kBombFrames, so one press per span makes 2. The view still offers
// 3 bombs in every frame, so the supply is not what limits the count.
TEST(AutoplayBot, LaysOneBombAtATime) {
  AutoplayBot bot(1);
  View v = standing(0.f, {{-10, 20, 0}});
  v.enemies = {{2.f, 0.75f}, {-2.5f, 0.75f}, {3.f, 1.5f}};
  v.bombs = 3;
  int presses = 0;
  for (int frame = 0; frame < 2 * AutoplayBot::kBombFrames; ++frame) presses += bot.decide(v).bomb ? 1 : 0;
  EXPECT_EQ(presses, 2);
}

// The enemy stays 1.2 ahead in both checks; the second lifts the hero to height 2 and clears
// grounded, and no jump may follow.
TEST(AutoplayBot, HopsOverAnEnemyAboutToTouchOnlyWhenOnTheGround) {
  View v = standing(0.f, {{-10, 20, 0}});
  v.enemies = {{1.2f, 0.75f}};
  EXPECT_TRUE(decideOnce(v).jump);
  v.grounded = false;
  v.hero.y = 2.f;
  EXPECT_FALSE(decideOnce(v).jump);
}

// The pickup at 3 beats the one at -6 by distance. The one at 16 lies behind a gap of 10, from 5
// to 15, so the bot turns to -6 once 3 is gone.
TEST(AutoplayBot, HeadsForTheNearestPickupItCanReach) {
  View v = standing(0.f, {{-10, 5, 0}, {15, 20, 0}});
  v.pickups = {{-6.f, 0.5f}, {3.f, 0.5f}, {16.f, 0.5f}};
  EXPECT_GT(decideOnce(v).run, 0.f);  // 3, not -6
  v.pickups = {{-6.f, 0.5f}, {16.f, 0.5f}};
  EXPECT_LT(decideOnce(v).run, 0.f);  // 16 lies past a pit
  // Nothing to fetch: home is the middle of the ground it stands on.
  v.pickups.clear();
  // The middle of the surface from -10 to 5 is (-10 + 5) / 2 = -2.5.
  EXPECT_FLOAT_EQ(AutoplayBot::homeX(v), -2.5f);
}

TEST(AutoplayBot, EndsTheRunAWhileIntoTheFinale) {
  AutoplayBot bot(1);
  View v = standing(0.f, {{-10, 5, 0}});
  v.finale = true;
  int frame = 0;
  while (frame <= AutoplayBot::kFinaleFrames && bot.decide(v).run <= 0.f) ++frame;
  // The count equals the decisions made before the first run to the right. A bot that never ran
  // would leave the loop at kFinaleFrames + 1 and fail here instead of looping forever.
  EXPECT_EQ(frame, AutoplayBot::kFinaleFrames);
  // Past the edge of the last ground with no landing: it keeps running.
  v.hero.x = 4.8f;
  // The hero is 0.2 from an edge where the bot would otherwise stop; in the finale it must keep
  // full speed.
  EXPECT_EQ(bot.decide(v).run, 1.f);
}

// Both bots see the same view in step, so a difference could only come from their own state.
// ASSERT ends the test at the first mismatch.
TEST(AutoplayBot, SameSeedSameChoices) {
  AutoplayBot a(7), b(7);
  View v = standing(0.f, {{-10, 20, 0}});
  v.enemies = {{6.f, 0.9f}};
  for (int frame = 0; frame < 30; ++frame) {
    const auto x = a.decide(v), y = b.decide(v);
    ASSERT_EQ(x.run, y.run);
    ASSERT_EQ(x.fire, y.fire);
    ASSERT_EQ(x.jump, y.jump);
  }
}

}  // namespace
