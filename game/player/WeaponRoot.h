#pragma once
#include "engine/core/Component.h"
#include "engine/core/ContentCheck.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TemplateRef.h"
#include "engine/physics2d/Rigidbody2D.h"

// Where a gun finds its owner: the root object of its hierarchy.
class WeaponRoot {
 public:
  static engine::SceneObject& of(engine::SceneObject& o) {
    engine::SceneObject* r = &o;
    while (r->parent()) r = r->parent();
    return *r;
  }

  // The content rule of a gun's projectile field: the template's root carries the Rigidbody2D
  // the shot's speed is given to (a run would fail on every shot).
  static void checkProjectile(const engine::Component& gun, const engine::TemplateRef& projectile,
                              engine::ContentCheck& check) {
    const engine::SceneObject* root = check.templateRoot(projectile.name);
    if (root && !root->getComponent<engine::Rigidbody2D>())
      check.error(gun, "rocket", "template '" + projectile.name + "' has no Rigidbody2D on its root to fly with");
  }
};
