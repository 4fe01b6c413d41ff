/*
 * Plays a sprite list as timed cycles in a routine started on the first frame. ChangingNumber sets
 * how many cycles run, NumberOfSpriteUsinig how many steps each has, and DelaySpeed the wait
 * before each step. Three cycles of four steps at 0.5 s take about 6 s.
 */
#include "game/camera_fx/SpriteAnim.h"

#include <string>

#include "engine/core/ContentCheck.h"
#include "engine/core/SceneObject.h"

namespace {
// Shared by ChangeColor and onCheck, so the check warns about the same counts the routine refuses
// to play.
bool playableCycle(int frames) { return frames >= 2 && frames <= 9; }
}  // namespace

void SpriteAnim::onFirstFrame() {
  // Set before the routine starts, because ChangeColor writes through spr.
  spr.reset(object().getComponent<engine::SpriteRenderer>());
  startRoutine(ChangeColor());
}

engine::Routine SpriteAnim::ChangeColor() {
  for (int cycle = 0; cycle < ChangingNumber; ++cycle) {
    // Read once per cycle, so a changed count takes effect from the next cycle.
    const int frames = NumberOfSpriteUsinig;
    if (!playableCycle(frames) || AllSprite.empty()) co_return;
    for (int j = 0; j < frames; ++j) {
      co_await engine::waitSeconds(DelaySpeed);
      // The list may have changed during the wait; the index is taken from its size now.
      if (AllSprite.empty()) co_return;
      // Three sprites in a cycle of five steps show entries 0, 1, 2, 0, 1.
      spr->sprite = AllSprite[static_cast<std::size_t>(j) % AllSprite.size()];
    }
  }
}

void SpriteAnim::onCheck(engine::ContentCheck& check) const {
  if (!playableCycle(NumberOfSpriteUsinig))
    check.warning(*this, "NumberOfSpriteUsinig",
                  "plays nothing: " + std::to_string(NumberOfSpriteUsinig) + " is outside 2 to 9");
  else if (AllSprite.size() < static_cast<std::size_t>(NumberOfSpriteUsinig))
    check.warning(*this, "AllSprite",
                  "holds " + std::to_string(AllSprite.size()) + " sprites for a cycle of " +
                      std::to_string(NumberOfSpriteUsinig) + ": the cycle wraps round to the first");
  if (!object().getComponent<engine::SpriteRenderer>())
    check.error(*this, "spr", "needs a SpriteRenderer on its own object");
}

void SpriteAnim::describe(engine::TypeInfo<SpriteAnim>& t) {
  t.name("SpriteAnim")
      .field("NumberOfSpriteUsinig", &SpriteAnim::NumberOfSpriteUsinig)
      .field("AllSprite", &SpriteAnim::AllSprite)
      .field("ChangingNumber", &SpriteAnim::ChangingNumber)
      .field("DelaySpeed", &SpriteAnim::DelaySpeed, 0.f, 3600.f)
      .op("ChangeColor", &SpriteAnim::ChangeColor);
}
