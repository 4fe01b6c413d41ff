/*
 * Two ways lead to a removal: the creation callback, which acts only when destroyOnAwake is set,
 * and operations registered by name, which ignore that flag.
 */
#include "game/menus/Destroyer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

void Destroyer::onCreate() {
  if (!destroyOnAwake) return;
  // This path takes the child through require, while the named operations use find and do nothing
  // without a match. The delay applies only to the own object.
  if (findChild)
    world().destroy(&object().require(namedChild));
  else
    world().destroy(&object(), awakeDestroyDelay);
}

void Destroyer::DestroyChildObject() {
  if (engine::SceneObject* child = object().find(namedChild)) world().destroy(child);
}

void Destroyer::DisableChildObject() {
  if (engine::SceneObject* child = object().find(namedChild); child && child->activeSelf()) child->setActive(false);
}

void Destroyer::DestroyOwnObject() { world().destroy(&object()); }

void Destroyer::describe(engine::TypeInfo<Destroyer>& t) {
  t.name("Destroyer")
      .field("destroyOnAwake", &Destroyer::destroyOnAwake)
      .field("awakeDestroyDelay", &Destroyer::awakeDestroyDelay)
      .field("findChild", &Destroyer::findChild)
      .field("namedChild", &Destroyer::namedChild)
      .op("DestroyChildObject", &Destroyer::DestroyChildObject)
      .op("DisableChildObject", &Destroyer::DisableChildObject)
      .op("DestroyOwnObject", &Destroyer::DestroyOwnObject);
}
