#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

// What the three character carousels share: one direct child on show at a time, stepped through
// with wrapping, the position stored under "characterselction" on confirm.
class CharacterSelection : public engine::Component {
 public:
  void onFirstFrame() override;
  void ToggleLeft();
  void ToggleRight();
  // Stores the position on show.
  void ConfirmButton();

 protected:
  template <class T>
  static void describeSelection(engine::TypeInfo<T>& t, const char* listName);
  // After the position is stored (the body carousel starts the game).
  virtual void afterConfirm() {}

  std::vector<engine::Ref<engine::SceneObject>> characterList;
  int index = 0;

 private:
  void step(int by);
};

template <class T>
void CharacterSelection::describeSelection(engine::TypeInfo<T>& t, const char* listName) {
  t.state(listName, &CharacterSelection::characterList)
      .state("index", &CharacterSelection::index)
      .op("ToggleLeft", static_cast<void (T::*)()>(&T::ToggleLeft))
      .op("ToggleRight", static_cast<void (T::*)()>(&T::ToggleRight))
      .op("ConfirmButton", static_cast<void (T::*)()>(&T::ConfirmButton));
}
