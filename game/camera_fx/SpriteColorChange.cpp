/*
 * Writes colorToTurnTo into the object's SpriteRenderer on the first frame; the content check
 * reports an object without that renderer, since requireComponent is used there with no null test.
 */
#include "game/camera_fx/SpriteColorChange.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRenderer.h"

void SpriteColorChange::onFirstFrame() { object().requireComponent<engine::SpriteRenderer>().color = colorToTurnTo; }

void SpriteColorChange::onCheck(engine::ContentCheck& check) const {
  if (!object().getComponent<engine::SpriteRenderer>())
    check.error(*this, "rend", "needs a SpriteRenderer on its own object");
}

void SpriteColorChange::describe(engine::TypeInfo<SpriteColorChange>& t) {
  t.name("SpriteColorChange").field("colorToTurnTo", &SpriteColorChange::colorToTurnTo);
}
