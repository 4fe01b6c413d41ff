#include "engine/input/InputState.h"

namespace engine {

void InputState::releaseAll() {
  for (Buttons* m : {&buttons_, &keys_, &touchButtons_})
    for (auto& [name, b] : *m) set(b, false);
  set(pointer_, false);
  for (auto& [name, v] : axes_) v = 0.f;
  for (auto& [name, v] : touchAxes_) v = 0.f;
}

}  // namespace engine
