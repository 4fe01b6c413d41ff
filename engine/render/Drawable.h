#pragma once
#include "engine/core/Component.h"

namespace engine {

// The base of the scene components the renderer draws: sprites, trails and particle
// systems. While active and enabled they are in one list of the ActiveComponents registry,
// so the renderer submits them in scene order without walking the scene. A type that
// overrides onActivate or onDeactivate calls these first.
class Drawable : public Component {
 public:
  enum class Kind { Sprite, Trail, Particles };
  Kind drawableKind() const { return kind_; }

  void onActivate() override;
  void onDeactivate() override;

 protected:
  explicit Drawable(Kind kind) : kind_(kind) {}

 private:
  Kind kind_;
};

}  // namespace engine
