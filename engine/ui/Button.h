#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/BoundAction.h"

namespace engine {

// A pressable user-interface object. Its look (the Image on the same object) follows its state:
// the colour multiplies the image's, a state sprite (when set) replaces it. A click makes the
// button the current selection first, then runs `onClick` in order.
class Button : public Component {
 public:
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Color normalColor{1.f, 1.f, 1.f, 1.f};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1.f};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1.f};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Optional sprites per state; empty keeps the image's own.
  SpriteRef highlightedSprite;
  SpriteRef pressedSprite;
  SpriteRef disabledSprite;
  std::vector<BoundAction> onClick;

  // Clicks as a press and release would: nothing when not interactable (itself, a canvas group
  // above it, or switched off).
  void Click();
  // Interactable, active and enabled, and not locked by a canvas group.
  bool isInteractable() const;

  // The look for this frame: disabled, pressed, highlighted (pointer over it or selected) or normal.
  State state() const;
  const Color& colorFor(State s) const;
  const SpriteRef& spriteFor(State s) const;

  // Set by the event system.
  bool hovered = false;
  bool pressed = false;

  // Listed by ActiveComponents while active and enabled (the event system finds it there).
  void onActivate() override;
  void onDeactivate() override;
  static void describe(TypeInfo<Button>& t);
};

}  // namespace engine
