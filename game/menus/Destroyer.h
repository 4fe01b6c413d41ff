#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Removes its own object (after a delay) or a named child, on creation or when an animation
// event calls it by name.
class Destroyer : public engine::Component {
 public:
  // Act on creation.
  bool destroyOnAwake = false;
  // Seconds of game time before its own object goes, when acting on creation.
  float awakeDestroyDelay = 0.f;
  // On creation, destroy the named child instead of its own object.
  bool findChild = false;
  // Name (or path) of the child, among its own children.
  std::string namedChild;

  void onCreate() override;

  // Called by name (animation events).
  void DestroyChildObject();
  void DisableChildObject();
  void DestroyOwnObject();

  static void describe(engine::TypeInfo<Destroyer>& t);
};
