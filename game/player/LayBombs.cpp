/*
 * Lays the hero's bombs and keeps the count label current. A press spends one bomb, sets bombLaid
 * and spawns the template; the lock opens again through Bomb::Explode or when onFrame finds the
 * laid bomb out of play.
 */
#include "game/player/LayBombs.h"

#include <limits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"

LayBombs::LayBombs() {
  bombHUD.setLabel("bombHUD");
  bombCountText.setLabel("bombCountText");
  laidBomb_.setLabel("laidBomb");
}

void LayBombs::onFirstFrame() { showCount(); }

void LayBombs::onFrame() {
  // The lock follows the laid bomb itself, so a bomb lost to the kill zone frees the button too.
  if (bombLaid) {
    engine::SceneObject* laid = laidBomb_.get();
    if (!laid || laid->isDestroyPending() || !laid->activeInHierarchy()) bombLaid = false;
  }
  // Comes after the lock update, so a press in the very frame the old bomb is found gone can
  // already lay the next one.
  if (world().require<engine::InputState>().getTouchButtonDown("Fire22") && !bombLaid && bombCount > 0) {
    --bombCount;
    bombLaid = true;
    engine::AudioSource::playClipAtPoint(world(), bombsAway, object().position());
    laidBomb_.reset(world().spawn(bomb, object().position(), object().rotation()));
    // A bomb that could not be made holds no lock.
    if (!laidBomb_) bombLaid = false;
    if (engine::SceneObject* hud = bombHUD.get()) hud->setActive(false);
  }
  showCount();
}

void LayBombs::addBombs(int count) {
  if (count > 0 && bombCount > std::numeric_limits<int>::max() - count)
    bombCount = std::numeric_limits<int>::max();
  else
    bombCount += count;
  bombHUD->setActive(true);
  showCount();
}

void LayBombs::showCount() {
  engine::TextLabel* label = bombCountText.get();
  // shownCount_ starts at -1, so a count of 0 is still written as "x0" the first time. Without a
  // label it stays unchanged, and a label assigned later gets its text at the next call.
  if (!label || shownCount_ == bombCount) return;
  shownCount_ = bombCount;
  label->text = "x" + std::to_string(bombCount);
}

void LayBombs::describe(engine::TypeInfo<LayBombs>& t) {
  t.name("LayBombs")
      .state("bombLaid", &LayBombs::bombLaid)
      .field("bombCount", &LayBombs::bombCount)
      .field("bombsAway", &LayBombs::bombsAway)
      .field("bomb", &LayBombs::bomb)
      .field("bombHUD", &LayBombs::bombHUD)
      .field("bombCountText", &LayBombs::bombCountText);
}
