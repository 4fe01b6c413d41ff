#include "app/AutoplayBot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnim.h"
#include "game/enemies/VLRItem.h"
#include "game/player/LayBombs.h"
#include "game/player/PlayerControl.h"
#include "game/progress/VLRGameController.h"

namespace {

// The hero's feet below its position (the bottom of its box).
constexpr float kFeet = 0.6f;
// Frames between shots and between bombs.
constexpr int kShotFrames = 8;
// Frames a tapped menu button stays down, and frames between menu presses.
constexpr int kTapFrames = 3, kMenuPause = 90;

// The world box of a collider on `o` (rotation ignored: the level's boxes stand upright).
AutoplayBot::Box boxOf(const engine::SceneObject& o, const engine::BoxCollider2D& c) {
  const glm::vec3 scale = o.lossyScale();
  const glm::vec2 s{std::fabs(scale.x), std::fabs(scale.y)};
  const glm::vec2 centre = glm::vec2(o.position()) + c.offset * glm::vec2(scale);
  const glm::vec2 half = c.size * s * 0.5f;
  return {centre - half, centre + half};
}

bool isLiveEnemy(const engine::SceneObject& o) {
  if (const auto* e = o.getComponent<Enemy>()) return !e->isDead();
  if (const auto* e = o.getComponent<EnemyAnim>()) return !e->isDead();
  return false;
}

}  // namespace

AutoplayBot::AutoplayBot(uint32_t seed) : random_(seed) {}

bool AutoplayBot::look(const engine::World& world, View& view) {
  view = View{};
  engine::SceneObject* hero = world.findWithTag("Player");
  if (!hero) return false;
  view.hero = glm::vec2(hero->position());
  if (const auto* body = hero->getComponent<engine::Rigidbody2D>()) view.heroVelocity = body->velocity;
  if (const auto* control = hero->getComponent<PlayerControl>()) {
    view.grounded = control->isGrounded() || control->isSnaked();
    view.facingRight = control->facingRight;
  }
  if (const auto* bombs = hero->getComponent<LayBombs>()) view.bombs = bombs->bombCount;
  if (const engine::SceneObject* party = world.findByName("Party")) view.finale = party->activeInHierarchy();
  const int ledgeLayer = world.project.layerIndex("Snake");
  world.forEachObject([&](engine::SceneObject& o) {
    if (!o.activeInHierarchy() || o.isDestroyPending()) return;
    const auto* box = o.getComponent<engine::BoxCollider2D>();
    if (o.tag == "Enemy") {
      if (isLiveEnemy(o)) view.enemies.push_back(glm::vec2(o.position()));
    } else if (o.tag == "Pickup" || o.getComponent<Velorra::VLRItem>()) {
      view.pickups.push_back(glm::vec2(o.position()));
    } else if (box && (o.tag == "ground" || (ledgeLayer > 0 && o.layer == ledgeLayer))) {
      const Box b = boxOf(o, *box);
      view.surfaces.push_back({b.min.x, b.max.x, b.max.y, b.min.y});
    } else if (box && o.tag == "Obstacle") {
      view.obstacles.push_back(boxOf(o, *box));
    }
  });
  std::sort(view.surfaces.begin(), view.surfaces.end(),
            [](const Surface& a, const Surface& b) { return a.left < b.left; });
  return true;
}

const AutoplayBot::Surface* AutoplayBot::standingOn(const View& view) {
  const float feet = view.hero.y - kFeet;
  const Surface* best = nullptr;
  for (const Surface& s : view.surfaces) {
    if (view.hero.x < s.left - 0.3f || view.hero.x > s.right + 0.3f) continue;
    if (std::fabs(feet - s.top) > 0.5f) continue;
    if (!best || s.top > best->top) best = &s;
  }
  return best;
}

namespace {

// Whether a surface other than `from` and `to` hangs over the way from one to the other low
// enough to stop a jump.
bool ceilingBetween(const std::vector<AutoplayBot::Surface>& surfaces, const AutoplayBot::Surface& from,
                    const AutoplayBot::Surface& to, float dir) {
  const float edge = dir > 0 ? from.right : from.left;
  const float nearEdge = dir > 0 ? to.left : to.right;
  const float lo = std::min(edge, nearEdge) - 1.f, hi = std::max(edge, nearEdge) + 1.f;
  for (const AutoplayBot::Surface& c : surfaces) {
    if (&c == &from || &c == &to || c.right < lo || c.left > hi) continue;
    if (c.bottom > from.top + 0.2f && c.bottom < from.top + AutoplayBot::kJumpHeadroom) return true;
  }
  return false;
}

// The surface one jump (or step down) away from `from` in direction `dir`, or nullptr.
const AutoplayBot::Surface* nextSurface(const std::vector<AutoplayBot::Surface>& surfaces,
                                        const AutoplayBot::Surface& from, float dir) {
  const AutoplayBot::Surface* best = nullptr;
  float bestGap = 0.f;
  const float edge = dir > 0 ? from.right : from.left;
  for (const AutoplayBot::Surface& s : surfaces) {
    if (&s == &from) continue;
    // How far the near edge of s lies beyond ours; it must also reach further on.
    const float gap = dir > 0 ? s.left - edge : edge - s.right;
    const bool further = dir > 0 ? s.right > from.right + 0.5f : s.left < from.left - 0.5f;
    if (!further || gap > AutoplayBot::kJumpReach || s.top > from.top + AutoplayBot::kJumpRise) continue;
    if (s.top < from.top - 8.f) continue;  // a drop that far is a pit
    if (gap > 0.05f && ceilingBetween(surfaces, from, s, dir)) continue;
    if (!best || gap < bestGap || (gap == bestGap && s.top > best->top)) {
      best = &s;
      bestGap = gap;
    }
  }
  return best;
}

}  // namespace

bool AutoplayBot::reachable(const View& view, float target) {
  const Surface* at = standingOn(view);
  if (!at) return true;  // in the air: keep going where it was going
  const float dir = target > view.hero.x ? 1.f : -1.f;
  // Each step moves to a surface further on, so the walk ends within the list's length.
  for (std::size_t steps = 0; steps <= view.surfaces.size(); ++steps) {
    if (target >= at->left && target <= at->right) return true;
    at = nextSurface(view.surfaces, *at, dir);
    if (!at) return false;
  }
  return false;
}

float AutoplayBot::homeX(const View& view) {
  const Surface* at = standingOn(view);
  if (!at) return view.hero.x;
  const float margin = std::min(1.5f, (at->right - at->left) * 0.5f);
  return std::clamp((at->left + at->right) * 0.5f, at->left + margin, at->right - margin);
}

AutoplayBot::Intent AutoplayBot::decide(const View& view) {
  Intent intent;
  ++sinceShot_;
  const glm::vec2 hero = view.hero;
  finaleFrames_ = view.finale ? finaleFrames_ + 1 : 0;
  if (finaleFrames_ > kFinaleFrames) {
    intent.run = 1.f;
    return intent;
  }

  // Where to go: the nearest pickup it can reach, else the spot it wanders to, else home.
  float target = homeX(view);
  bool going = false;
  float nearestPickup = 1e9f;
  for (const glm::vec2& p : view.pickups) {
    const float d = std::fabs(p.x - hero.x);
    if (p.y > hero.y + 4.f && p.y < hero.y + 6.f) continue;  // on a ledge out of reach
    if (d < nearestPickup && reachable(view, p.x)) {
      nearestPickup = d;
      target = p.x;
      going = true;
    }
  }
  if (!going && wanderFrames_ > 0 && reachable(view, wanderX_)) {
    target = wanderX_;
    going = true;
  }
  if (std::fabs(target - hero.x) > 0.3f) intent.run = std::clamp((target - hero.x) / 1.5f, -1.f, 1.f);

  // The enemy nearest at the gun's height, and how crowded it is.
  const glm::vec2* aim = nullptr;
  int near = 0;
  for (const glm::vec2& e : view.enemies) {
    const glm::vec2 d = e - hero;
    if (glm::length(d) < kCrowdRadius) ++near;
    if (std::fabs(d.y) > kFireBand || std::fabs(d.x) > kFireRange) continue;
    if (!aim || std::fabs(d.x) < std::fabs(aim->x - hero.x)) aim = &e;
  }
  if (aim) {
    const bool right = aim->x > hero.x;
    const bool facing = right == view.facingRight;
    // With nothing to fetch it holds its ground and turns to the enemy (a touch of the stick
    // that way); on the way to a pickup it shoots only what lies ahead.
    if (!going) intent.run = facing ? 0.f : (right ? 0.25f : -0.25f);
    const bool runsAway = intent.run != 0.f && (intent.run > 0) != right;
    if (facing && !runsAway && sinceShot_ >= kShotFrames) {
      intent.fire = true;
      sinceShot_ = 0;
    }
  }
  ++sinceBomb_;
  if (near >= kCrowdCount && view.bombs > 0 && sinceBomb_ >= kBombFrames) {
    intent.bomb = true;
    sinceBomb_ = 0;
  }

  if (!view.grounded) return intent;
  // Hop over an enemy about to touch the hero.
  for (const glm::vec2& e : view.enemies)
    if (std::fabs(e.x - hero.x) < 1.6f && std::fabs(e.y - hero.y) < 1.2f) intent.jump = true;
  const float dir = intent.run > 0 ? 1.f : (intent.run < 0 ? -1.f : 0.f);
  if (dir == 0.f) return intent;
  // Jump an obstacle ahead at foot height.
  const float feet = hero.y - kFeet;
  for (const Box& b : view.obstacles) {
    const float ahead = dir > 0 ? b.min.x - hero.x : hero.x - b.max.x;
    if (ahead > -0.2f && ahead < 1.2f && b.max.y > feet + 0.2f && b.min.y < hero.y + 1.f) intent.jump = true;
  }
  // At an edge: jump to the next surface, or stop when there is none.
  if (const Surface* at = standingOn(view)) {
    const float toEdge = dir > 0 ? at->right - hero.x : hero.x - at->left;
    const Surface* next = nextSurface(view.surfaces, *at, dir);
    const bool seamless = next && (dir > 0 ? next->left <= at->right + 0.05f : next->right >= at->left - 0.05f) &&
                          next->top <= at->top + 0.3f;
    if (toEdge < 0.9f && !seamless) {
      if (next)
        intent.jump = true;
      else
        intent.run = 0.f;
    }
    // A higher surface just ahead: step up onto it.
    if (next && next->top > at->top + 0.3f && toEdge < 1.2f) intent.jump = true;
  }
  return intent;
}

void AutoplayBot::press(engine::InputState& input, const Intent& intent) {
  input.setAxis("H", intent.run);
  input.setTouchAxis("Horizontal", intent.run);
  input.setButton("Jump", intent.jump);
  input.setButton("Fire1", intent.fire);
  input.setTouchButton("Fire1", intent.fire);
  input.setButton("Fire22", intent.bomb);
  input.setTouchButton("Fire22", intent.bomb);
}

void AutoplayBot::tap(engine::InputState& input, const std::string& button) {
  input.setButton(button, true);
  tapped_ = button;
  tapFrames_ = kTapFrames;
}

void AutoplayBot::pressMenu(engine::World& world, engine::InputState& input) {
  press(input, Intent{});
  if (menuWait_ > 0) {
    --menuWait_;
    return;
  }
  menuWait_ = kMenuPause;
  engine::SceneObject* controllerObject = world.findWithTag("GameController");
  const auto* controller = controllerObject ? controllerObject->getComponent<Velorra::VLRGameController>() : nullptr;
  if (!controller) {
    // A menu scene: the first button of each panel is selected, so Submit plays on.
    tap(input, "Submit");
    return;
  }
  if (controller->isGameOver) {
    if (!controller->runStored) return;
    if (gameOvers_ % kMenuVisitEvery == 0) {
      ++menuVisits_;
      tap(input, "Cancel");
    } else {
      tap(input, "Submit");
    }
    return;
  }
  if (controller->isPaused) tap(input, "Cancel");
}

void AutoplayBot::play(engine::World& world, engine::InputState& input) {
  ++frame_;
  if (tapFrames_ > 0 && --tapFrames_ == 0) input.setButton(tapped_, false);
  if (--wanderFrames_ <= 0) {
    // A new spot on the opening ground every 6 to 12 s, now and then none.
    wanderFrames_ = 360 + static_cast<int>(random_() % 360u);
    wanderX_ = (random_() % 3u == 0) ? 1e9f : -10.f + static_cast<float>(random_() % 2800u) / 100.f;
  }
  engine::SceneObject* controllerObject = world.findWithTag("GameController");
  const auto* controller = controllerObject ? controllerObject->getComponent<Velorra::VLRGameController>() : nullptr;
  if (controller && controller->isGameOver && !sawGameOver_) {
    sawGameOver_ = true;
    ++gameOvers_;
    menuWait_ = kMenuPause;
  }
  if (!controller || !controller->isGameOver) sawGameOver_ = false;
  View view;
  if (!controller || controller->isGameOver || controller->isPaused || !look(world, view)) {
    pressMenu(world, input);
    return;
  }
  press(input, decide(view));
}
