/*
 * The first frame starts an endless routine that draws a sprite, shows it and waits a second
 * before drawing again.
 */
#include "game/camera_fx/RandomSpriterRepet.h"

#include "engine/core/ContentCheck.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

void RandomSpriterRepet::onFirstFrame() { startRoutine(Repeat()); }

engine::Routine RandomSpriterRepet::Repeat() {
  for (;;) {
    // Tested on every pass, so a list filled later starts to show at the next draw.
    if (!SpritePic.empty()) {
      rand = random().range(0, static_cast<int>(SpritePic.size()));
      object().requireComponent<engine::SpriteRenderer>().sprite = SpritePic[static_cast<std::size_t>(rand)];
    }
    // Must stay outside the test above: with an empty list the loop would otherwise spin without
    // ever suspending.
    co_await engine::waitSeconds(1.f);
  }
}

void RandomSpriterRepet::onCheck(engine::ContentCheck& check) const {
  if (SpritePic.empty()) check.warning(*this, "SpritePic", "is empty: the sprite stays as it is");
  if (!object().getComponent<engine::SpriteRenderer>())
    check.error(*this, "SpritePic", "needs a SpriteRenderer on its own object");
}

void RandomSpriterRepet::describe(engine::TypeInfo<RandomSpriterRepet>& t) {
  t.name("RandomSpriterRepet")
      .field("SpritePic", &RandomSpriterRepet::SpritePic)
      .state("rand", &RandomSpriterRepet::rand)
      .op("Repeat", &RandomSpriterRepet::Repeat);
}
