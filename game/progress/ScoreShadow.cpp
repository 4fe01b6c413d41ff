/*
 * Takes its position from guiCopy once, on creation, but its text every frame, so a label that
 * moves later leaves the shadow where it was.
 */
#include "game/progress/ScoreShadow.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/TextLabel.h"

void ScoreShadow::onCreate() {
  glm::vec3 p = guiCopy->position();
  object().setPosition({p.x, p.y - 0.005f, p.z - 1.f});
}

void ScoreShadow::onFrame() { engine::setLabelText(object(), engine::labelText(*guiCopy)); }

void ScoreShadow::describe(engine::TypeInfo<ScoreShadow>& t) {
  t.name("ScoreShadow").field("guiCopy", &ScoreShadow::guiCopy);
}
