#pragma once
#include <string>

#include "engine/core/Record.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/SpriteRef.h"

namespace Velorra::Types {

// One shop item: its stored ownership key, pictures and price. `lockState` above 0 is owned;
// its content value is what a player owns before the key is stored.
struct Unlockable {
  engine::Ref<engine::SceneObject> buttonObject;  // the button built for the item
  std::string name;
  engine::SpriteRef icon;
  engine::SpriteRef iconhandr;
  engine::SpriteRef iconhandl;
  float price = 0.f;
  int lockState = 0;

  static void describe(engine::RecordInfo<Unlockable>& r) {
    r.field("name", &Unlockable::name)
        .field("icon", &Unlockable::icon)
        .field("iconhandr", &Unlockable::iconhandr)
        .field("iconhandl", &Unlockable::iconhandl)
        .field("price", &Unlockable::price, 0.f, 1e9f)
        .field("lockState", &Unlockable::lockState);
  }
};

}  // namespace Velorra::Types
