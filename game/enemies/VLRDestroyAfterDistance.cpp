/*
 * Polls the camera distance on a repeating timer instead of every frame, so an object can stay
 * past the limit for up to about one checkTime.
 */
#include "game/enemies/VLRDestroyAfterDistance.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace Velorra {

void VLRDestroyAfterDistance::onFirstFrame() { invokeRepeating("CheckDistance", checkTime, checkTime); }

void VLRDestroyAfterDistance::CheckDistance() {
  const glm::vec3 camera = world().requireWithTag("MainCamera").position();
  const glm::vec3 here = object().position();
  // The vec2 conversions drop z, so the camera's depth does not count. With the limit at 10,
  // offsets of 6 and 8 give exactly 10 and the object stays.
  if (glm::distance(glm::vec2(camera), glm::vec2(here)) > destroyAfterDistance) world().destroy(&object());
}

void VLRDestroyAfterDistance::describe(engine::TypeInfo<VLRDestroyAfterDistance>& t) {
  // A check time of 0 would check without pause; it is refused at load.
  t.name("VLRDestroyAfterDistance", "Velorra")
      .field("destroyAfterDistance", &VLRDestroyAfterDistance::destroyAfterDistance, 0.f, 1e9f)
      .field("checkTime", &VLRDestroyAfterDistance::checkTime, 0.01f, 1e6f)
      .op("CheckDistance", &VLRDestroyAfterDistance::CheckDistance);
}

}  // namespace Velorra
