/*
 * Drives the overlay's alpha from the game clock's reading, not from time since the first frame.
 * The timing runs the same without a canvas group, so the start menu still loads.
 */
#include "game/menus/PreLoad.h"

#include <algorithm>

#include "engine/core/World.h"

void PreLoad::onFirstFrame() {
  fadeGroup.setLabel("fadeGroup");
  fadeGroup.reset(world().findComponent<engine::CanvasGroup>());
  if (fadeGroup)
    fadeGroup->alpha = 0.f;
  else
    log().warning("PreLoad: the scene has no canvas group to fade; the logo stays plain");
  loadtime = std::max(static_cast<float>(time().time), minLogoTime);
}

void PreLoad::onFrame() {
  if (loading_) return;
  const float t = static_cast<float>(time().time);
  // The overlay clears as time passes: at 0.25 seconds alpha is 0.75, and from 1 second on it is
  // 0.
  if (t < minLogoTime && fadeGroup) fadeGroup->alpha = std::clamp(1.f - t, 0.f, 1.f);
  if (t <= minLogoTime) return;
  // The fade-out: the start menu loads once it is complete, also with a minimum logo time of 0.
  const float alpha = fadeOutTime > 0.f ? (t - minLogoTime) / fadeOutTime : 1.f;
  // With minLogoTime 3 and fadeOutTime 2, second 4 gives 0.5 and second 5 gives 1, which triggers
  // the load.
  if (fadeGroup) fadeGroup->alpha = std::min(alpha, 1.f);
  if (alpha >= 1.f) {
    // Stops later frames from requesting the scene again.
    loading_ = true;
    time().timeScale = 1.f;
    world().loadScene("VLRStartMenu");
  }
}

void PreLoad::describe(engine::TypeInfo<PreLoad>& t) {
  t.name("PreLoad")
      .field("minLogoTime", &PreLoad::minLogoTime)
      .field("fadeOutTime", &PreLoad::fadeOutTime, 0.f, 60.f)
      .state("loadtime", &PreLoad::loadtime);
}
