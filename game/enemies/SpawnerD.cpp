/*
 * Registers the shared timed-spawner settings under this type's own name.
 */
#include "game/enemies/SpawnerD.h"

void SpawnerD::describe(engine::TypeInfo<SpawnerD>& t) {
  t.name("SpawnerD");
  describeTimed(t, true);
}
