#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

namespace engine {

// Fades and locks a user-interface object and everything under it: the alpha of nested groups
// multiplies, and a group that is not interactable disables every button it holds.
class CanvasGroup : public Component {
 public:
  float alpha = 1.f;
  bool interactable = true;
  // False lets pointer presses through to what lies behind.
  bool blocksRaycasts = true;

  static void describe(TypeInfo<CanvasGroup>& t);
};

}  // namespace engine
