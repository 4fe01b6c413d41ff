/*
 * Stamps presses and releases with the frame number, so an edge ends once beginFrame() raises the
 * counter. Events must therefore be fed in after beginFrame(), or their edges go unseen.
 */
#include "engine/input/InputState.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InputState::beginFrame() {
  ++frame_;
  std::erase_if(fingers_, [](const Finger& f) { return f.lifted; });
}

float InputState::value(const Axes& m, const std::string& n) {
  auto it = m.find(n);
  if (it == m.end()) return 0.f;
  float best = 0.f;
  // The comparison is strict, so on a tie the lower source index wins: 1 and -1 give 1.
  for (float v : it->second)
    if (std::fabs(v) > std::fabs(best)) best = v;
  return best;
}

void InputState::setFinger(int64_t id, glm::vec2 position, bool down) {
  // Lifted entries are skipped, so an id touching down again within the frame becomes a new
  // finger.
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.id == id && !f.lifted; });
  if (it == fingers_.end()) {
    if (!down) return;  // lifting a finger that never touched down
    fingers_.push_back({id, position, frame_, false});
    return;
  }
  it->position = position;
  if (!down) it->lifted = true;
}

void InputState::releaseAll() {
  for (Buttons* m : {&buttons_, &keys_, &touchButtons_})
    for (auto& [name, b] : *m) {
      if (b.holders != 0) b.upFrame = frame_;
      b.holders = 0;
    }
  if (pointer_.holders != 0) pointer_.upFrame = frame_;
  pointer_.holders = 0;
  for (Axes* m : {&axes_, &touchAxes_})
    for (auto& [name, v] : *m) v.fill(0.f);
  for (Finger& f : fingers_) f.lifted = true;
}

}  // namespace engine
