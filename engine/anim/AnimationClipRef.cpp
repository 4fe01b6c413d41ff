#include "engine/anim/AnimationClipRef.h"

#include "engine/anim/AnimationLibrary.h"
#include "engine/core/World.h"

namespace engine {

void FieldCodec<AnimationClipRef>::read(const nlohmann::json& j, AnimationClipRef& v, LoadContext& ctx) {
  v.name = readAssetName(j, AssetKind::AnimationClip, ctx);
  // Loading it now puts a broken clip's errors (a misspelt sprite key) on the content load.
  if (AnimationLibrary* library = ctx.world().service<AnimationLibrary>();
      library && !v.empty() && !library->clip(v.name))
    throw FieldError(doesNotLoad("animation clip '" + v.name + "'"));
}

}  // namespace engine
