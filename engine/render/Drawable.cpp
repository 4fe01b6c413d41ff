/*
 * Lists drawables under the base type's key, whatever their subclass.
 */
#include "engine/render/Drawable.h"

#include "engine/render/ActiveComponents.h"

namespace engine {

void Drawable::onActivate() { ActiveComponents::join<Drawable>(*this); }

void Drawable::onDeactivate() { ActiveComponents::leave<Drawable>(*this); }

}  // namespace engine
