#pragma once
#include <cstdint>

#include <glm/vec2.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"

namespace engine {

class Button;
class World;

// The scene's user-interface input: the current selection (the button last pressed or moved
// to), pointer presses on buttons, keyboard and gamepad navigation between buttons with the
// "H" and "V" axes and clicks with "Submit". The first enabled one in the scene is current.
class EventSystem : public Component {
 public:
  // Selected when the scene starts (may be empty).
  Ref<SceneObject> firstSelected;
  // Navigation and Submit on (pointer presses always work).
  bool sendNavigationEvents = true;

  SceneObject* currentSelectedGameObject() const { return selected_.get(); }
  // Any object, or null to clear.
  void setSelectedGameObject(SceneObject* object) { selected_.reset(object); }

  // The interactable button drawn topmost at `screen`, in reference pixels of a screen of
  // `screenSize` reference pixels (the pointer's own coordinates, ScreenSpace), or null.
  Button* buttonAt(glm::vec2 screen, glm::vec2 screenSize) const;
  // True when a press at pointer position `pointer` lands on an interactable button of the
  // world's current event system: the interface takes it, and the game's own buttons do not
  // see it.
  static bool takesPress(const World& world, glm::vec2 pointer);
  // Moves the selection to the nearest interactable button in direction `dir` (x right, y up);
  // with nothing selected, selects `firstSelected` or the first button.
  void navigate(glm::vec2 dir);

  // Pointer hit tests made by onFrame so far (one per change of what the pointer may be over).
  long hitTestCount() const { return hitTests_; }

  // The first enabled event system of an active object (in scene order, as ActiveComponents
  // lists them), or null.
  static EventSystem* current(const World& world);

  void onCreate() override;
  void onActivate() override;
  void onDeactivate() override;
  void onFrame() override;
  static void describe(TypeInfo<EventSystem>& t);

 private:
  Ref<SceneObject> selected_;
  Ref<Button> pressed_;
  Ref<Button> hovered_;
  bool pointerWasDown_ = false;
  bool hoverKnown_ = false;
  glm::vec2 hoverPointer_{0.f, 0.f}, hoverScreen_{0.f, 0.f};
  uint64_t hoverButtonChanges_ = 0;
  long hitTests_ = 0;
  glm::vec2 lastAxes_{0.f, 0.f};
};

}  // namespace engine
