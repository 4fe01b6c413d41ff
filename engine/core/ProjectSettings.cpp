#include "engine/core/ProjectSettings.h"

namespace engine {

int ProjectSettings::layerIndex(const std::string& name) const {
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

uint32_t ProjectSettings::layerMask(const std::vector<std::string>& names) const {
  uint32_t mask = 0;
  for (const std::string& n : names) {
    int i = layerIndex(n);
    if (i >= 0 && i < 32) mask |= 1u << i;
  }
  return mask;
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
  if (static_cast<std::size_t>(a) >= collides.size()) return true;
  return (collides[static_cast<std::size_t>(a)] >> b) & 1u;
}

}  // namespace engine
