/*
 * Registers the shared random-timing settings under this type's own name.
 */
#include "game/enemies/SpawnerDTrandom.h"

void SpawnerDTrandom::describe(engine::TypeInfo<SpawnerDTrandom>& t) {
  t.name("SpawnerDTrandom");
  describeRandomTimed(t);
}
