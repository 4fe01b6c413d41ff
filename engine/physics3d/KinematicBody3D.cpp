/*
 * Registers the type's name, with no fields of its own.
 */
#include "engine/physics3d/KinematicBody3D.h"

namespace engine {

void KinematicBody3D::describe(TypeInfo<KinematicBody3D>& t) { t.name("KinematicBody3D"); }

}  // namespace engine
