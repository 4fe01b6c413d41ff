#include "game/progress/Score.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"

void Score::onFrame() { engine::setLabelText(object(), "     : " + std::to_string(ScoreAdd)); }

void Score::IncreaseTeset() { ScoreAdd += 10000; }

void Score::describe(engine::TypeInfo<Score>& t) {
  t.name("Score").field("ScoreAdd", &Score::ScoreAdd).op("IncreaseTeset", &Score::IncreaseTeset);
}
