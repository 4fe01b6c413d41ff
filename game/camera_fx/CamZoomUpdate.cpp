/*
 * Writes Zoom straight into the main camera each frame without easing, so a size set elsewhere
 * lasts only until the next onFrame.
 */
#include "game/camera_fx/CamZoomUpdate.h"

#include "engine/render/Camera.h"

void CamZoomUpdate::onFrame() {
  engine::Camera* cam = engine::Camera::main(world());
  if (!cam) throw engine::MissingContent("no enabled camera on an object tagged 'MainCamera'");
  cam->orthographicSize = Zoom;
}

void CamZoomUpdate::describe(engine::TypeInfo<CamZoomUpdate>& t) {
  t.name("CamZoomUpdate").field("Zoom", &CamZoomUpdate::Zoom);
}
