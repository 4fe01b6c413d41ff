#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {
class ContentCheck;
class Component;
class Random;
}  // namespace engine

// What the map sequences share: switching an entry on and the check of their lists.
class MapSections {
 public:
  using List = std::vector<engine::Ref<engine::SceneObject>>;
  // Switches entry `index` of `list` on; MissingContent naming `field` when there is none, which
  // ends the sequence there.
  static void switchOn(const List& list, int index, const char* field);
  // Entry `index` of `list`, or nullptr when out of range, unset or destroyed.
  static engine::SceneObject* entry(const List& list, int index);
  // Switches every object of `list` off.
  static void switchAllOff(const List& list);
  // The own flag of a staged object and of all its parents are on (found by a tag search at load).
  static bool activeAtLoad(const engine::SceneObject& object);
  // The check's errors when the first `needed` entries of `list` are not all there and set.
  static void requireEntries(engine::ContentCheck& check, const engine::Component& owner, const char* field,
                             const List& list, std::size_t needed);
  // Shuffles as the sequence always has: each position swaps with one drawn from the whole list.
  // `last` keeps the last drawn index; `swap` the last object moved (both dumped as state).
  static void shuffle(engine::Random& random, List& list, int& last, engine::Ref<engine::SceneObject>& swap);
};
