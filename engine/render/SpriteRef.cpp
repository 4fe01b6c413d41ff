/*
 * Reads sprite names through readAssetName, asking for the Sprite asset kind.
 */
#include "engine/render/SpriteRef.h"

namespace engine {

void FieldCodec<SpriteRef>::read(const nlohmann::json& j, SpriteRef& v, LoadContext& ctx) {
  v.name = readAssetName(j, AssetKind::Sprite, ctx);
}

}  // namespace engine
