/*
 * Reads a controller name from content, then tries to load that controller, but only when the name
 * is not empty and the world has an AnimationLibrary.
 */
#include "engine/anim/AnimatorControllerRef.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/World.h"

namespace engine {

void FieldCodec<AnimatorControllerRef>::read(const nlohmann::json& j, AnimatorControllerRef& v, LoadContext& ctx) {
  v.name = readAssetName(j, AssetKind::AnimatorController, ctx);
  if (AnimationLibrary* library = ctx.world().service<AnimationLibrary>();
      library && !v.empty() && !library->controller(v.name))
    throw FieldError(doesNotLoad("animator controller '" + v.name + "'"));
}

}  // namespace engine
