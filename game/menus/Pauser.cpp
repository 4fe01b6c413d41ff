/*
 * Registers the type name alone, with no fields or operations.
 */
#include "game/menus/Pauser.h"

void Pauser::describe(engine::TypeInfo<Pauser>& t) { t.name("Pauser"); }
