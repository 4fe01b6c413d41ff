/*
 * Works out how a button looks and runs its click actions. The state is derived on each call from
 * the interactable check, the pressed and hovered flags and the current selection, so no stored
 * state has to be kept in step. The colour and sprite for that state are then looked up
 * separately.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ActiveComponents.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiLayout.h"

namespace engine {

bool Button::isInteractable() const {
  return interactable && isActiveAndEnabled() && !isDestroyed() && UiLayout::interactableOf(object());
}

void Button::Click() {
  // Needed here because Submit and the "Click" operation arrive without a hit test.
  if (!isInteractable()) return;
  // Selected before the actions run, so an action that moves the selection has the last word.
  if (EventSystem* events = EventSystem::current(world())) events->setSelectedGameObject(&object());
  BoundAction::invokeAll(onClick, world(), this);
}

Button::State Button::state() const {
  // The order is the priority: a pressed button under the pointer shows Pressed, and a locked one
  // shows Disabled whatever its flags say.
  if (!isInteractable()) return State::Disabled;
  if (pressed) return State::Pressed;
  if (hovered) return State::Highlighted;
  EventSystem* events = EventSystem::current(world());
  if (events && events->currentSelectedGameObject() == &object()) return State::Highlighted;
  return State::Normal;
}

const Color& Button::colorFor(State s) const {
  switch (s) {
    case State::Highlighted:
      return highlightedColor;
    case State::Pressed:
      return pressedColor;
    case State::Disabled:
      return disabledColor;
    default:
      return normalColor;
  }
}

const SpriteRef& Button::spriteFor(State s) const {
  // Static because a reference to it is returned.
  static const SpriteRef none;
  switch (s) {
    case State::Highlighted:
      return highlightedSprite;
    case State::Pressed:
      return pressedSprite;
    case State::Disabled:
      return disabledSprite;
    default:
      return none;
  }
}

void Button::onActivate() { ActiveComponents::join(*this); }

void Button::onDeactivate() { ActiveComponents::leave(*this); }

void Button::describe(TypeInfo<Button>& t) {
  t.name("Button")
      .field("interactable", &Button::interactable)
      .field("normalColor", &Button::normalColor)
      .field("highlightedColor", &Button::highlightedColor)
      .field("pressedColor", &Button::pressedColor)
      .field("disabledColor", &Button::disabledColor)
      .field("highlightedSprite", &Button::highlightedSprite)
      .field("pressedSprite", &Button::pressedSprite)
      .field("disabledSprite", &Button::disabledSprite)
      .field("onClick", &Button::onClick)
      .op("Click", &Button::Click);
}

}  // namespace engine
