/*
 * Helpers for lists of scene objects that map components switch on and off. There are two ways to
 * reach an entry: switchOn treats a missing one as an error, while entry returns nullptr so the
 * caller can skip it.
 */
#include "game/enemies/MapSections.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"

void MapSections::switchOn(const List& list, int index, const char* field) {
  engine::at(list, index, field)->setActive(true);
}

// The sign is tested before the cast, since a negative int would turn into a huge unsigned index.
engine::SceneObject* MapSections::entry(const List& list, int index) {
  return index >= 0 && static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)].get()
                                                                     : nullptr;
}

void MapSections::switchAllOff(const List& list) {
  for (const auto& entry : list)
    if (engine::SceneObject* o = entry.get()) o->setActive(false);
}

// One switched-off ancestor is enough to make the object inactive, so the walk goes up to the
// root.
bool MapSections::activeAtLoad(const engine::SceneObject& object) {
  for (const engine::SceneObject* o = &object; o; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

void MapSections::requireEntries(engine::ContentCheck& check, const engine::Component& owner, const char* field,
                                 const List& list, std::size_t needed) {
  if (list.size() < needed) {
    check.error(owner, field,
                "needs at least " + std::to_string(needed) + " entries, has " + std::to_string(list.size()) +
                    ": the sequence stops where one is missing");
    // Returning here keeps the loop below from indexing past the end of a short list.
    return;
  }
  for (std::size_t k = 0; k < needed; ++k)
    if (!list[k].get()) check.error(owner, field, "entry " + std::to_string(k) + " is not set");
}

// The entry at p is saved in swap before it is overwritten. With [A, B, C], p = 0 and a draw of 2,
// the list becomes [C, B, A] and swap holds A. An empty list leaves both last and swap unchanged.
void MapSections::shuffle(engine::Random& random, List& list, int& last, engine::Ref<engine::SceneObject>& swap) {
  const int size = static_cast<int>(list.size());
  for (int p = 0; p < size; ++p) {
    swap = list[static_cast<std::size_t>(p)];
    last = random.range(0, size);
    list[static_cast<std::size_t>(p)] = list[static_cast<std::size_t>(last)];
    list[static_cast<std::size_t>(last)] = swap;
  }
}
