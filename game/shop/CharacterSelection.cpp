/*
 * Keeps a list of the object's direct children and an index to the one on show. The first frame
 * builds the list, switches every child off and shows the stored position; toggling moves the
 * index, and only ConfirmButton() writes it back before calling afterConfirm().
 */
#include "game/shop/CharacterSelection.h"

#include "engine/core/World.h"
#include "engine/prefs/PreferenceStore.h"

void CharacterSelection::onFirstFrame() {
  characterList.clear();
  for (const auto& child : object().children()) characterList.emplace_back(child.get());
  for (auto& c : characterList) c->setActive(false);
  if (characterList.empty()) return;
  // A stored position past this carousel's children (another carousel stored it) wraps.
  const int n = static_cast<int>(characterList.size());
  // C++ % keeps the sign, hence the added n: with 3 children a stored 7 gives 1 and a stored -1
  // gives 2.
  index = ((world().require<engine::PreferenceStore>().getInt("characterselction") % n) + n) % n;
  characterList[static_cast<std::size_t>(index)]->setActive(true);
}

void CharacterSelection::step(int by) {
  if (characterList.empty()) return;
  const int n = static_cast<int>(characterList.size());
  if (auto* shown = characterList[static_cast<std::size_t>(index)].get()) shown->setActive(false);
  // Stepping left from 0 among 3 children gives (-1 + 3) % 3 = 2, the last one.
  index = ((index + by) % n + n) % n;
  if (auto* shown = characterList[static_cast<std::size_t>(index)].get()) shown->setActive(true);
}

void CharacterSelection::ToggleLeft() { step(-1); }
void CharacterSelection::ToggleRight() { step(1); }

void CharacterSelection::ConfirmButton() {
  world().require<engine::PreferenceStore>().setInt("characterselction", index);
  afterConfirm();
}
