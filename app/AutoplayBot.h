#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace engine {
class InputState;
class World;
}  // namespace engine

// A player for headless runs: looks at what the screen shows (the hero, enemies, pickups, the
// ground and its gaps, obstacles) and presses the same named inputs a player's devices press.
// It runs, jumps obstacles and gaps, fires at enemies ahead, lays bombs when crowded, picks up
// what falls, restarts after game over and now and then goes through the start menu. The same
// seed and world give the same presses.
class AutoplayBot {
 public:
  // A stretch of something to stand on: its top from left to right, and its underside (a
  // ledge over a pit is a ceiling for a jump across it).
  struct Surface {
    float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
  };
  // A solid box in the way (its lower-left and upper-right corners).
  struct Box {
    glm::vec2 min{0.f}, max{0.f};
  };
  // What the bot sees in one frame of play.
  struct View {
    glm::vec2 hero{0.f};
    glm::vec2 heroVelocity{0.f};
    bool grounded = false;
    bool facingRight = true;
    int bombs = 0;
    // The finale is on: the map sequence is over.
    bool finale = false;
    std::vector<glm::vec2> enemies;
    std::vector<glm::vec2> pickups;
    std::vector<Surface> surfaces;
    std::vector<Box> obstacles;
  };
  // The presses chosen for one frame of play.
  struct Intent {
    float run = 0.f;  // -1 left .. 1 right
    bool jump = false;
    bool fire = false;
    bool bomb = false;
  };

  // How far the hero clears a gap and how high a step it can take with one jump (it runs at
  // 4.5 units/s, a jump lasts 1.4 s and lifts its feet 2.3), and the head room a jump needs.
  static constexpr float kJumpReach = 4.f, kJumpRise = 2.f, kJumpHeadroom = 3.6f;
  // Enemies ahead within this distance and height are shot at.
  static constexpr float kFireRange = 14.f, kFireBand = 1.2f;
  // This many enemies within kCrowdRadius make the bot lay a bomb.
  static constexpr int kCrowdCount = 3;
  static constexpr float kCrowdRadius = 6.f;
  // Frames between bombs (each is one press).
  static constexpr int kBombFrames = 120;
  // Seconds of the finale the bot watches before it ends the run (off the end of the ground:
  // nothing is left to fight, and a game over stores the run).
  static constexpr int kFinaleFrames = 15 * 60;
  // Every this many game overs the bot goes to the start menu and back instead of restarting.
  static constexpr int kMenuVisitEvery = 4;

  explicit AutoplayBot(uint32_t seed);

  // Reads the world and sets this frame's inputs (call after InputState::beginFrame).
  void play(engine::World& world, engine::InputState& input);

  // The presses for one frame of play (the decision alone, for tests).
  Intent decide(const View& view);
  // What the hero in `world` sees; false when no hero is on.
  static bool look(const engine::World& world, View& view);

  // The x the hero heads for when nothing calls: the middle of the ground it stands on or the
  // widest one, kept away from pits.
  static float homeX(const View& view);
  // The surface under the hero's feet (within a small height), or nullptr.
  static const Surface* standingOn(const View& view);
  // Whether the hero can walk (with jumps over gaps and obstacles it can clear) from its place
  // to x `target`.
  static bool reachable(const View& view, float target);

  int gameOvers() const { return gameOvers_; }
  int menuVisits() const { return menuVisits_; }

 private:
  void press(engine::InputState& input, const Intent& intent);
  void pressMenu(engine::World& world, engine::InputState& input);
  // A short press of a standard button: down now, up a few frames later.
  void tap(engine::InputState& input, const std::string& button);

  std::mt19937 random_;
  uint64_t frame_ = 0;
  // Frames to wait before the next menu or restart press.
  int menuWait_ = 0;
  // Release frame of a tapped standard button.
  std::string tapped_;
  int tapFrames_ = 0;
  bool sawGameOver_ = false;
  int gameOvers_ = 0, menuVisits_ = 0;
  // Frames since the last shot (the gun fires once per press).
  int sinceShot_ = 1 << 20;
  int finaleFrames_ = 0;
  int sinceBomb_ = 1 << 20;
  // An x the bot wanders to for a while, so runs differ.
  float wanderX_ = 0.f;
  int wanderFrames_ = 0;
};
