/*
 * Turns the touches passed in on an update into a held flag and a press flag that lasts one
 * update, and sends the configured message when a press begins. track() has to run before
 * contribute(), which merges both flags into outputs shared with other controls. reset() drops
 * both flags but leaves the press count alone.
 */
#include "engine/input/OnScreenButton.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void OnScreenButton::track(const std::vector<Touch>& touches) {
  // Reads held_ as the previous update left it, so it must come before the next line. A second
  // finger landing on a held button is no new press.
  pressedNow_ = !held_ && std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return t.isNew; });
  held_ = std::any_of(touches.begin(), touches.end(), [](const Touch& t) { return !t.lifted; });
  if (pressedNow_) {
    ++presses_;
    sendPress();
  }
}

void OnScreenButton::sendPress() {
  if (pressMessage.empty()) return;
  SceneObject* target = pressTarget.get();
  if (!target && !pressTargetTag.empty()) target = world().findWithTag(pressTargetTag);
  if (!target) {
    log().error("OnScreenButton on '" + object().path() + "': no target for '" + pressMessage + "'");
    return;
  }
  world().sendMessage(*target, pressMessage);
}

void OnScreenButton::contribute(Outputs& out) const {
  if (buttonName.empty()) return;
  // Indexing creates the entry even when the value is false, so the name is known and can be
  // released later.
  out.held[buttonName] = out.held[buttonName] || held_;
  out.pressed[buttonName] = out.pressed[buttonName] || pressedNow_;
}

void OnScreenButton::reset() {
  held_ = false;
  pressedNow_ = false;
}

void OnScreenButton::describe(TypeInfo<OnScreenButton>& t) {
  t.name("OnScreenButton")
      .field("center", &OnScreenButton::center)
      .field("anchor", &OnScreenButton::anchor)
      .field("size", &OnScreenButton::size)
      .field("buttonName", &OnScreenButton::buttonName)
      .field("pressMessage", &OnScreenButton::pressMessage)
      .field("pressTarget", &OnScreenButton::pressTarget)
      .field("pressTargetTag", &OnScreenButton::pressTargetTag)
      .field("sprite", &OnScreenButton::sprite)
      .field("pressedSprite", &OnScreenButton::pressedSprite)
      .state("held", &OnScreenButton::held_)
      .state("presses", &OnScreenButton::presses_);
}

}  // namespace engine
