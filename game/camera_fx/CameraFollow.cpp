/*
 * Each physics step chooses a height to follow, tests each axis against its margin, eases the axes
 * that are outside it and then holds the result to the bounds. The hero is looked up once, in
 * onCreate. TrackPlayer must stay the entry point, because its null test protects followedY and
 * CheckXMargin, which use the hero unchecked.
 */
#include "game/camera_fx/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "game/camera_fx/ClampedLerp.h"

void CameraFollow::onCreate() {
  player.reset(world().findWithTag("Player"));
  control.reset(player ? player->getComponent<PlayerControl>() : nullptr);
}

void CameraFollow::onPhysicsStep() { TrackPlayer(); }

bool CameraFollow::CheckXMargin() const { return std::fabs(object().position().x - player->position().x) > xMargin; }

bool CameraFollow::CheckYMargin() const { return std::fabs(object().position().y - targetY) > yMargin; }

// With the footing at 2, a hero at 5 in mid-air gives 2, and one that has fallen to 1 gives 1.
float CameraFollow::followedY() {
  float heroY = player->position().y;
  PlayerControl* feet = control.get();
  if (!steadyInJumps || !feet) return heroY;
  // Without a footing yet, the hero's present height is taken as one, even in mid-air.
  if (feet->isGrounded() || feet->isSnaked() || !hasFooting) {
    hasFooting = true;
    footingY = heroY;
  }
  return std::min(heroY, footingY);
}

void CameraFollow::TrackPlayer() {
  // Once the hero is gone the camera stays where it is.
  if (!player) return;
  glm::vec3 cam = object().position();
  glm::vec3 hero = player->position();
  // Must come before CheckYMargin, which measures against targetY and not the hero's own height.
  targetY = followedY();
  float dt = time().deltaTime;
  float x = cam.x, y = cam.y;
  // From camera x 0 to hero x 2, with xSmooth 8 and dt 0.02, the step covers 0.16 of the gap and
  // gives 0.32.
  if (CheckXMargin()) x = clampedLerp(cam.x, hero.x, xSmooth * dt);
  if (CheckYMargin()) y = clampedLerp(cam.y, targetY, ySmooth * dt);
  // Below the minimum wins over above the maximum when the bounds cross.
  x = x < minXAndY.x ? minXAndY.x : (x > maxXAndY.x ? maxXAndY.x : x);
  y = y < minXAndY.y ? minXAndY.y : (y > maxXAndY.y ? maxXAndY.y : y);
  object().setPosition({x, y, cam.z});
}

void CameraFollow::describe(engine::TypeInfo<CameraFollow>& t) {
  t.name("CameraFollow")
      .field("xMargin", &CameraFollow::xMargin)
      .field("yMargin", &CameraFollow::yMargin)
      .field("xSmooth", &CameraFollow::xSmooth)
      .field("ySmooth", &CameraFollow::ySmooth)
      .field("maxXAndY", &CameraFollow::maxXAndY)
      .field("minXAndY", &CameraFollow::minXAndY)
      .field("steadyInJumps", &CameraFollow::steadyInJumps)
      .op("TrackPlayer", &CameraFollow::TrackPlayer);
}
