/*
 * Shifts background layers sideways by how far the main camera has moved since the last frame.
 * onCreate finds the camera, onFirstFrame records where it starts, and onFrame turns the
 * difference into one shift per layer; without a camera the layers stay put.
 */
#include "game/enemies/BackgroundParallax.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

BackgroundParallax::BackgroundParallax() { cam.setLabel("cam"); }

void BackgroundParallax::onCreate() {
  // The enabled camera tagged "MainCamera". Cameras join the renderer's lists only on
  // activation, which comes after every onCreate of a scene load, so the tag is searched.
  for (engine::SceneObject* o : world().findAllWithTag("MainCamera"))
    if (auto* camera = o->getComponent<engine::Camera>(); camera && camera->enabled()) {
      cam.reset(o);
      return;
    }
  log().warning("BackgroundParallax on '" + object().path() + "': no enabled camera tagged MainCamera");
}

void BackgroundParallax::onFirstFrame() {
  // Without this the first difference would be measured from the zero default and the layers would
  // jump.
  if (cam) previousCamPos = cam->position();
}

void BackgroundParallax::onFrame() {
  if (!cam) return;
  const glm::vec3 camPos = cam->position();
  const float parallax = (previousCamPos.x - camPos.x) * parallaxScale;
  const float step = std::clamp(smoothing * time().deltaTime, 0.f, 1.f);
  for (std::size_t i = 0; i < backgrounds.size(); ++i) {
    engine::SceneObject* layer = backgrounds[i].get();
    // An empty slot still counts in i, so the other layers keep their factors.
    if (!layer) continue;
    const glm::vec3 at = layer->position();
    // A camera moving right by 2 at scale 0.5 gives a parallax of -1; with a reduction factor of
    // 0.5, layer 2 aims 2 units left, and a step of 0.1 moves it 0.2. The aim starts from the
    // present position each frame, so the rest is not made up later.
    const glm::vec3 target(at.x + parallax * (static_cast<float>(i) * parallaxReductionFactor + 1.f), at.y, at.z);
    layer->setPosition(glm::mix(at, target, step));
  }
  previousCamPos = camPos;
}

void BackgroundParallax::describe(engine::TypeInfo<BackgroundParallax>& t) {
  t.name("BackgroundParallax")
      .field("backgrounds", &BackgroundParallax::backgrounds)
      .field("parallaxScale", &BackgroundParallax::parallaxScale)
      .field("parallaxReductionFactor", &BackgroundParallax::parallaxReductionFactor)
      .field("smoothing", &BackgroundParallax::smoothing)
      .state("cam", &BackgroundParallax::cam)
      .state("previousCamPos", &BackgroundParallax::previousCamPos);
}
