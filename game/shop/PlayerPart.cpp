/*
 * Dresses appearance components again and puts sprites on their parts. dressAll() first collects
 * the enabled components on active objects and only then calls dress() on each, so no dressing
 * code runs during the walk over the scene.
 */
#include "game/shop/PlayerPart.h"

#include "engine/core/Errors.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace Velorra {

void PlayerPart::dressAll(engine::World& world) {
  std::vector<PlayerPart*> parts;
  world.forEachObject([&](engine::SceneObject& o) {
    if (!o.activeInHierarchy()) return;
    for (PlayerPart* p : o.getComponents<PlayerPart>())
      if (p->enabled()) parts.push_back(p);
  });
  for (PlayerPart* p : parts) world.guarded(p, "dress", [p] { p->dress(); });
}

// A sprite renderer takes precedence over an image when the part has both; a part with neither
// throws MissingContent.
void PlayerPart::wear(engine::SceneObject& part, const engine::SpriteRef& sprite) {
  if (auto* r = part.getComponent<engine::SpriteRenderer>())
    r->sprite = sprite;
  else if (auto* image = part.getComponent<engine::Image>())
    image->sprite = sprite;
  else
    throw engine::MissingContent("object '" + part.path() + "' has no sprite renderer");
}

}  // namespace Velorra
