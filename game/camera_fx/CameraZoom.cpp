/*
 * Trigger callbacks do not touch the camera: they start delayed routines that set two flags, and
 * onFrame turns the flags into an eased camera size. Entry is limited to the object tagged
 * "Player", while an exit by any object starts the way back.
 */
#include "game/camera_fx/CameraZoom.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "game/camera_fx/ClampedLerp.h"

namespace {

engine::Camera& mainCamera(const engine::World& world) {
  if (engine::Camera* c = engine::Camera::main(world)) return *c;
  throw engine::MissingContent("no enabled camera on an object tagged 'MainCamera'");
}
}  // namespace

CameraZoom::CameraZoom() {
  gameCamera.setLabel("gameCamera");
  from.setLabel("from");
  to.setLabel("to");
}

void CameraZoom::onTriggerEnter(const engine::Contact2D& contact) {
  // triggerActive turns true only after the delay, so a second entry during the wait starts
  // another routine, which sets the same flags again.
  if (contact.otherObject->tag == "Player" && !triggerActive) startRoutine(MyDelayEnter(delay));
}

void CameraZoom::onTriggerExit(const engine::Contact2D&) { startRoutine(MyDelayExit(delay)); }

// This and MyDelayExit each write both flags, so the direction whose delay ends last replaces the
// other.
engine::Routine CameraZoom::MyDelayEnter(float seconds) {
  co_await engine::waitSeconds(seconds);
  triggerActive = true;
  Exit = false;
}

engine::Routine CameraZoom::MyDelayExit(float seconds) {
  co_await engine::waitSeconds(seconds);
  triggerActive = false;
  Exit = true;
}

void CameraZoom::onFrame() {
  // Both flags start false, which leaves the camera alone until a first delay has ended. Reaching
  // the target size clears neither, so from then on the size is written every frame.
  if (!triggerActive && !Exit) return;
  engine::Camera& cam = mainCamera(world());
  float dt = time().deltaTime;
  // With smoothing 0.8 and a 0.04 s frame, each step covers 0.05 of the remaining gap, so the
  // change slows as it nears NewSize.
  if (triggerActive) cam.orthographicSize = clampedLerp(cam.orthographicSize, NewSize, dt / smoothing);
  if (Exit) cam.orthographicSize = clampedLerp(cam.orthographicSize, OldSize, dt / smoothing);
}

void CameraZoom::describe(engine::TypeInfo<CameraZoom>& t) {
  t.name("CameraZoom")
      .field("NewSize", &CameraZoom::NewSize)
      .field("OldSize", &CameraZoom::OldSize)
      .field("Xr", &CameraZoom::Xr)
      .field("Yr", &CameraZoom::Yr)
      .field("Zr", &CameraZoom::Zr)
      .field("smoothing", &CameraZoom::smoothing)
      .field("delay", &CameraZoom::delay)
      .state("triggerActive", &CameraZoom::triggerActive)
      .state("Exit", &CameraZoom::Exit)
      .state("speed", &CameraZoom::speed)
      .op("MyDelayEnter", &CameraZoom::MyDelayEnter)
      .op("MyDelayExit", &CameraZoom::MyDelayExit);
}
