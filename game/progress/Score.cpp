/*
 * Rewrites the label of its own object from the running count every frame, so code that adds
 * skulls never has to touch the label.
 */
#include "game/progress/Score.h"

#include <algorithm>
#include <climits>

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"

void Score::onFrame() { engine::setLabelText(object(), "     : " + std::to_string(ScoreAdd)); }

void Score::addSkulls(int count) {
  // Summed in 64 bits, because INT_MAX + 1 would overflow an int before the clamp could hold it.
  const long long sum = static_cast<long long>(ScoreAdd) + count;
  ScoreAdd = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

void Score::IncreaseTeset() { addSkulls(10000); }

void Score::describe(engine::TypeInfo<Score>& t) {
  t.name("Score").field("ScoreAdd", &Score::ScoreAdd).op("IncreaseTeset", &Score::IncreaseTeset);
}
