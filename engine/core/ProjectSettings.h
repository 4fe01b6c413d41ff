#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Project-wide settings read from content/project.json.
struct ProjectSettings {
  std::string applicationId = "org.velorra.game";
  // The advertising service's game identifiers, one per phone platform ("ads" in project.json).
  std::string adsAndroidGameId;
  std::string adsIosGameId;
  std::vector<std::string> tags = {"Untagged"};
  // Physics layers by index (index 0 is "Default").
  std::vector<std::string> layers = {"Default"};
  // collides[a] has bit b set when layers a and b collide.
  std::vector<uint32_t> collides;
  std::vector<std::string> sortingLayers = {"Default"};
  std::vector<std::string> scenes;
  float fixedTimeStep = 0.02f;
  float gravityY = -9.81f;

  // Index of a layer name, or -1.
  int layerIndex(const std::string& name) const;
  int sortingLayerIndex(const std::string& name) const;
  bool hasTag(const std::string& tag) const;
  bool layersCollide(int a, int b) const;
};

}  // namespace engine
