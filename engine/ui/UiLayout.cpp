/*
 * Answers layout questions by walking parent links on each call. Rectangles are resolved from the
 * nearest canvas downwards, each parent's before its child's, while group settings are gathered
 * from the object up to the root.
 */
#include "engine/ui/UiLayout.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* UiLayout::canvasOf(const SceneObject& object) {
  for (const SceneObject* o = &object; o; o = o->parent())
    if (auto* c = o->getComponent<Canvas>()) return c;
  return nullptr;
}

UiRect UiLayout::childRect(const SceneObject& child, const UiRect& parentRect) {
  auto* rt = child.getComponent<RectTransform>();
  if (!rt) return parentRect;
  if (const SceneObject* parent = child.parent()) {
    if (auto* grid = parent->getComponent<GridLayout>(); grid && grid->enabled()) {
      // An enabled grid overrides the child's own placement. The index counts earlier siblings
      // that are active and have a rectangle, so with A active, B inactive and C asked for, C gets
      // cell 1 and B leaves no gap.
      int index = 0;
      for (const auto& sibling : parent->children()) {
        if (sibling.get() == &child) return grid->cellRect(parentRect, index);
        if (sibling->activeSelf() && sibling->getComponent<RectTransform>()) ++index;
      }
    }
  }
  return rt->rectIn(parentRect);
}

UiRect UiLayout::rectOf(const SceneObject& object, int width, int height) {
  // A canvas ends the recursion, so its own parents never affect the result.
  if (auto* canvas = object.getComponent<Canvas>()) return UiRect{{0.f, 0.f}, canvas->sizeFor(width, height)};
  const SceneObject* parent = object.parent();
  UiRect parentRect = parent ? rectOf(*parent, width, height) : UiRect{{0.f, 0.f}, {1280.f, 720.f}};
  return childRect(object, parentRect);
}

// Flips y, so the rectangle's top edge gives the pixel y. With scale 2 and height 1440, min.y 20
// and size.y 50 give 1440 - 70 * 2 = 1300, 100 pixels tall.
SDL_FRect UiLayout::toScreen(const UiRect& r, float scale, int height) {
  return {r.min.x * scale, float(height) - r.max().y * scale, r.size.x * scale, r.size.y * scale};
}

// Inverse of toScreen for a point; `scale` must not be zero.
glm::vec2 UiLayout::fromScreen(glm::vec2 screen, float scale, int height) {
  return {screen.x / scale, (float(height) - screen.y) / scale};
}

namespace {
// Goes on past canvases to the root and skips disabled groups. With no group to visit, the callers
// keep their starting values: alpha 1, flags true.
template <class F>
void forGroups(const SceneObject& object, F&& visit) {
  for (const SceneObject* o = &object; o; o = o->parent())
    for (CanvasGroup* g : o->getComponents<CanvasGroup>())
      if (g->enabled()) visit(*g);
}
}  // namespace

float UiLayout::alphaOf(const SceneObject& object) {
  float a = 1.f;
  forGroups(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a < 0.f ? 0.f : (a > 1.f ? 1.f : a);
}

bool UiLayout::interactableOf(const SceneObject& object) {
  bool ok = true;
  forGroups(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool UiLayout::blocksRaycastsOf(const SceneObject& object) {
  bool ok = true;
  forGroups(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
