/*
 * Looks up the main camera afresh each frame and overwrites its whole rotation, so pitch and yaw
 * are held at zero too.
 */
#include "game/camera_fx/CamFlipD3S.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

void CamFlipD3S::onFrame() {
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) throw engine::MissingContent("no enabled camera on an object tagged 'MainCamera'");
  cam->object().setEulerAngles({0.f, 0.f, Z});
}

void CamFlipD3S::describe(engine::TypeInfo<CamFlipD3S>& t) { t.name("CamFlipD3S").field("Z", &CamFlipD3S::Z); }
