/*
 * Draws one index in onFirstFrame and gives that entry to the SpriteRenderer, while onCheck looks
 * for an empty list or a missing renderer.
 */
#include "game/camera_fx/RandomSprite.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

void RandomSprite::onFirstFrame() {
  if (SpritePic.empty()) return;
  // The upper bound is exclusive, so four sprites give an index from 0 to 3, which keeps the
  // lookup below in range.
  rand = random().range(0, static_cast<int>(SpritePic.size()));
  object().requireComponent<engine::SpriteRenderer>().sprite = SpritePic[static_cast<std::size_t>(rand)];
}

void RandomSprite::onCheck(engine::ContentCheck& check) const {
  if (SpritePic.empty()) check.warning(*this, "SpritePic", "is empty: the sprite stays as it is");
  if (!object().getComponent<engine::SpriteRenderer>())
    check.error(*this, "SpritePic", "needs a SpriteRenderer on its own object");
}

void RandomSprite::describe(engine::TypeInfo<RandomSprite>& t) {
  t.name("RandomSprite").field("SpritePic", &RandomSprite::SpritePic).state("rand", &RandomSprite::rand);
}
