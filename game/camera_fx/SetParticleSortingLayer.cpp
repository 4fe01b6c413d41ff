/*
 * Copies the configured layer name into the particle system once, while onCheck tests separately
 * that both the component and the named layer exist.
 */
#include "game/camera_fx/SetParticleSortingLayer.h"

#include <algorithm>

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

void SetParticleSortingLayer::onFirstFrame() {
  object().requireComponent<engine::ParticleSystem>().sortingLayer = sortingLayerName;
}

void SetParticleSortingLayer::onCheck(engine::ContentCheck& check) const {
  if (!object().getComponent<engine::ParticleSystem>())
    check.error(*this, "sortingLayerName", "needs a ParticleSystem on its own object");
  // The name is looked up only here; onFirstFrame copies it as it stands. Both problems can be
  // reported in one check, since neither test returns early.
  const auto& layers = object().world().project.sortingLayers;
  if (std::find(layers.begin(), layers.end(), sortingLayerName) == layers.end())
    check.error(*this, "sortingLayerName", "'" + sortingLayerName + "' is not a sorting layer of project.json");
}

void SetParticleSortingLayer::describe(engine::TypeInfo<SetParticleSortingLayer>& t) {
  t.name("SetParticleSortingLayer").field("sortingLayerName", &SetParticleSortingLayer::sortingLayerName);
}
