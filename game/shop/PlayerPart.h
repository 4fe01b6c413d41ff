#pragma once
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRef.h"

namespace engine {
class World;
}

namespace Velorra {

// What the hero's appearance components share: they dress their part on the first frame from
// the chosen item of the surviving shop of their kind, and again when a shop's choice changes
// (the menu's hero preview).
class PlayerPart : public engine::Component {
 public:
  void onFirstFrame() override { dress(); }
  virtual void dress() = 0;
  // Dresses every active appearance component again.
  static void dressAll(engine::World& world);

 protected:
  // Shows `sprite` on the part's sprite renderer (or image, in an interface preview).
  static void wear(engine::SceneObject& part, const engine::SpriteRef& sprite);
};

}  // namespace Velorra
