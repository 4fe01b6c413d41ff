#pragma once
#include "engine/core/SceneObject.h"

// Where a gun finds its owner: the root object of its hierarchy.
class WeaponRoot {
 public:
  static engine::SceneObject& of(engine::SceneObject& o) {
    engine::SceneObject* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
  }
};
