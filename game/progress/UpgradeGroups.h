#pragma once
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

// The four upgrade groups of the player-levels screen and the stored steps of their weapons.
namespace upgrades {

inline constexpr std::string_view kLevelButtonPath = "Base TUT/Line H2/Level Button";
inline constexpr int kMaxSteps = 3;

struct Group {
  const char* name;  // the group object beside the level entries
  const char* key;   // the stored upgrade steps of its weapon
};

inline constexpr std::array<Group, 4> kGroups{
    {{"Lvl5", "SentryLevel"}, {"Lvl8", "WaterLevel"}, {"Lvl12", "UAVLevel"}, {"Lvl16", "spaceLevel"}}};

// The group called `name`, or nullptr.
inline const Group* groupNamed(std::string_view name) {
  for (const Group& g : kGroups)
    if (name == g.name) return &g;
  return nullptr;
}

// Bought steps under `key`, held within 0..3 whatever the store holds.
inline int storedSteps(const engine::PreferenceStore& prefs, const std::string& key) {
  return std::clamp(prefs.getInt(key), 0, kMaxSteps);
}

// "Base TUT/Line H2/Level Button/Lvl5/Upgrade2".
inline std::string buttonPath(const Group& g, int step) {
  return std::string(kLevelButtonPath) + "/" + g.name + "/Upgrade" + std::to_string(step);
}

}  // namespace upgrades
