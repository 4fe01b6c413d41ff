/*
 * Finds names by first match in the settings lists, giving the index or -1, and tests layer pairs
 * against bit masks.
 */
#include "engine/core/ProjectSettings.h"

namespace engine {

int ProjectSettings::layerIndex(const std::string& name) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

int ProjectSettings::sortingLayerIndex(const std::string& name) const {
  for (std::size_t i = 0; i < sortingLayers.size(); ++i)
    if (sortingLayers[i] == name) return static_cast<int>(i);
  return -1;
}

bool ProjectSettings::hasTag(const std::string& tag) const {
  for (const std::string& t : tags)
    if (t == tag) return true;
  return false;
}

bool ProjectSettings::layersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= 32 || b >= 32) return false;
  // A layer without a mask row collides with each valid layer: with collides empty, (3, 5) gives
  // true.
  if (static_cast<std::size_t>(a) >= collides.size()) return true;
  return (collides[static_cast<std::size_t>(a)] >> b) & 1u;
}

}  // namespace engine
