/*
 * Scrolls a content object vertically by writing one offset into the y of its anchored position.
 * Each frame a drag changes the offset first, then a new selection outside the view does, and the
 * result is clamped and applied last. A separate static test tells whether the masking scroll
 * areas above an object leave a point visible, which the event system uses in its hit tests.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"

namespace engine {

glm::ivec2 ScrollRect::screen() const {
  const InputState* input = world().service<InputState>();
  // The same fallback size and rounding as in the event system, so both work over one layout.
  const glm::vec2 s = input ? input->screenSize : glm::vec2(1280.f, 720.f);
  return {std::max(1, int(std::lround(s.x))), std::max(1, int(std::lround(s.y)))};
}

float ScrollRect::maxScroll() const {
  if (!content.get()) return 0.f;
  const glm::ivec2 s = screen();
  const float overflow = UiLayout::rectOf(*content, s.x, s.y).size.y - UiLayout::rectOf(object(), s.x, s.y).size.y;
  // Content 900 high in a view 600 high can scroll 300; content shorter than the view gives a
  // negative overflow, hence 0.
  return std::max(0.f, overflow);
}

void ScrollRect::setScrollPosition(float y) {
  // NaN would pass through clamp unchanged, so values that are not finite become 0 first.
  scroll_ = std::clamp(std::isfinite(y) ? y : 0.f, 0.f, maxScroll());
  apply();
}

void ScrollRect::apply() {
  if (!content.get()) return;
  if (auto* rt = content->getComponent<RectTransform>()) rt->anchoredPosition.y = scroll_;
}

void ScrollRect::onFrame() {
  if (!content.get()) return;
  const glm::ivec2 s = screen();
  const Canvas* canvas = UiLayout::canvasOf(object());
  const InputState* input = world().service<InputState>();
  if (canvas && input) {
    const float scale = canvas->scaleFor(s.x, s.y);
    const glm::vec2 p = UiLayout::fromScreen(input->pointerPosition, scale, s.y);
    // A drag must start inside the view, but it goes on outside it until the button is up.
    if (input->getPointerButtonDown() && UiLayout::rectOf(object(), s.x, s.y).contains(p)) {
      dragging_ = true;
      // Starting from the press point makes the first step zero, so the content does not jump.
      lastPointerY_ = p.y;
    } else if (!input->getPointerButton()) {
      dragging_ = false;
    }
    if (dragging_) {
      // Content follows the pointer: dragging up shows what lies below.
      scroll_ += p.y - lastPointerY_;
      lastPointerY_ = p.y;
    }
  }
  // A selection moved onto a button of the content is scrolled into view once.
  const EventSystem* events = EventSystem::current(world());
  SceneObject* selected = events ? events->currentSelectedGameObject() : nullptr;
  // Acting only on a change lets the user drag away from a selected button without being pulled
  // back.
  if (selected != lastSelected_.get()) {
    lastSelected_.reset(selected);
    if (selected && selected->isChildOf(content.get())) {
      const UiRect view = UiLayout::rectOf(object(), s.x, s.y);
      const UiRect shown = UiLayout::rectOf(*selected, s.x, s.y);
      // A larger offset moves the content up, so a button sticking out 30 above the view lowers
      // the offset by 30.
      if (shown.max().y > view.max().y) scroll_ -= shown.max().y - view.max().y;
      if (shown.min.y < view.min.y) scroll_ += view.min.y - shown.min.y;
    }
  }
  // Clamped on each frame because the content or the screen may have changed size.
  scroll_ = std::clamp(scroll_, 0.f, maxScroll());
  apply();
}

bool ScrollRect::shows(const SceneObject& object, glm::vec2 point, glm::ivec2 screen) {
  // Starts at the parent, so an area does not clip its own object; with nested areas the point
  // must lie in each masking one.
  for (const SceneObject* o = object.parent(); o; o = o->parent())
    if (auto* area = o->getComponent<ScrollRect>(); area && area->enabled() && area->mask)
      if (!UiLayout::rectOf(*o, screen.x, screen.y).contains(point)) return false;
  return true;
}

void ScrollRect::describe(TypeInfo<ScrollRect>& t) {
  t.name("ScrollRect")
      .field("content", &ScrollRect::content)
      .field("mask", &ScrollRect::mask)
      .state("scroll", &ScrollRect::scroll_);
}

}  // namespace engine
