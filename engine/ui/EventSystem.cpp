#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/render/ActiveComponents.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"

namespace engine {

namespace {
// The interactable buttons in scene order.
std::vector<Button*> interactableButtons(const World& world) {
  auto* registry = world.service<ActiveComponents>();
  if (!registry) return {};
  std::vector<Button*> out = registry->list<Button>();
  std::erase_if(out, [](const Button* b) { return !b->isInteractable(); });
  return out;
}

// Canvases lay out on whole units; a screen in reference pixels is rounded to them.
glm::ivec2 layoutSize(glm::vec2 screenSize) {
  return {std::max(1, int(std::lround(screenSize.x))), std::max(1, int(std::lround(screenSize.y)))};
}

glm::vec2 screenOf(const World& world) {
  return world.service<InputState>() ? world.service<InputState>()->screenSize : glm::vec2(1280.f, 720.f);
}
}  // namespace

EventSystem* EventSystem::current(const World& world) {
  auto* registry = world.service<ActiveComponents>();
  if (!registry) return nullptr;
  std::vector<EventSystem*> systems = registry->list<EventSystem>();
  return systems.empty() ? nullptr : systems.front();
}

void EventSystem::onActivate() { ActiveComponents::join(*this); }

void EventSystem::onDeactivate() { ActiveComponents::leave(*this); }

void EventSystem::onCreate() {
  selected_.setLabel("selection");
  if (SceneObject* first = firstSelected.get()) selected_.reset(first);
}

Button* EventSystem::buttonAt(glm::vec2 screen, glm::vec2 screenSizeRef) const {
  const glm::ivec2 screenSize = layoutSize(screenSizeRef);
  std::vector<Button*> buttons = interactableButtons(world());
  // Later objects draw on top, so search from the end.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    SceneObject& o = (*it)->object();
    Canvas* canvas = UiLayout::canvasOf(o);
    if (!canvas || !UiLayout::blocksRaycastsOf(o)) continue;
    if (auto* image = o.getComponent<Image>(); image && !image->raycastTarget) continue;
    float scale = canvas->scaleFor(screenSize.x, screenSize.y);
    glm::vec2 p = UiLayout::fromScreen(screen, scale, screenSize.y);
    if (UiLayout::rectOf(o, screenSize.x, screenSize.y).contains(p) && ScrollRect::shows(o, p, screenSize)) return *it;
  }
  return nullptr;
}

bool EventSystem::takesPress(const World& world, glm::vec2 pointer) {
  const EventSystem* events = current(world);
  return events && events->buttonAt(pointer, screenOf(world)) != nullptr;
}

void EventSystem::navigate(glm::vec2 dir) {
  std::vector<Button*> buttons = interactableButtons(world());
  if (buttons.empty()) return;
  const glm::ivec2 screenSize = layoutSize(screenOf(world()));
  SceneObject* from = selected_.get();
  Button* fromButton = from ? from->getComponent<Button>() : nullptr;
  if (!fromButton || !fromButton->isInteractable()) {
    SceneObject* first = firstSelected.get();
    selected_.reset(first && first->activeInHierarchy() ? first : &buttons.front()->object());
    return;
  }
  glm::vec2 origin = UiLayout::rectOf(*from, screenSize.x, screenSize.y).centre();
  Button* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : buttons) {
    if (b == fromButton) continue;
    glm::vec2 d = UiLayout::rectOf(b->object(), screenSize.x, screenSize.y).centre() - origin;
    float along = d.x * dir.x + d.y * dir.y;
    if (along <= 0.f) continue;
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    // Straight ahead wins over nearer buttons far off to the side.
    float score = along + 2.f * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  if (best) selected_.reset(&best->object());
}

void EventSystem::onFrame() {
  InputState* input = world().service<InputState>();
  if (!input) return;
  // Canvases are laid out over a screen of the pointer's own reference pixels: a uniform
  // scale of the window, so no drawn frame is needed to find what the pointer is over. The
  // answer stands until the pointer moves, the screen changes, a button comes or goes (a panel
  // opens or closes), the button stops taking input or the pointer button changes.
  auto* registry = world().service<ActiveComponents>();
  const uint64_t buttonChanges = registry ? registry->changesOf<Button>() : 0;
  const bool down = input->getPointerButton();
  Button* over = hovered_.get();
  if (!hoverKnown_ || input->pointerPosition != hoverPointer_ || input->screenSize != hoverScreen_ ||
      buttonChanges != hoverButtonChanges_ || down != pointerWasDown_ || input->getPointerButtonDown() ||
      (over && !over->isInteractable())) {
    over = buttonAt(input->pointerPosition, input->screenSize);
    ++hitTests_;
    hoverKnown_ = true;
    hoverPointer_ = input->pointerPosition;
    hoverScreen_ = input->screenSize;
    hoverButtonChanges_ = buttonChanges;
  }
  if (Button* old = hovered_.get(); old && old != over) old->hovered = false;
  hovered_.reset(over);
  if (over) over->hovered = true;

  auto press = [&] {
    pressed_.reset(over);
    if (over) over->pressed = true;
  };
  auto release = [&] {
    Button* was = pressed_.get();
    if (was) {
      was->pressed = false;
      if (was == over) was->Click();
    }
    pressed_.reset();
  };
  // A click shorter than a frame went down and up before this frame: still a click.
  const bool wentDown = input->getPointerButtonDown() || (down && !pointerWasDown_);
  if (pointerWasDown_ && (wentDown || !down)) release();
  if (wentDown) {
    press();
    if (!down) release();
  }
  pointerWasDown_ = down;

  if (!sendNavigationEvents) return;
  glm::vec2 axes{input->getAxis("H"), input->getAxis("V")};
  // One step per push of the stick or key: act when an axis crosses the half-way mark.
  if (std::fabs(axes.x) > 0.5f && std::fabs(lastAxes_.x) <= 0.5f)
    navigate({axes.x > 0 ? 1.f : -1.f, 0.f});
  else if (std::fabs(axes.y) > 0.5f && std::fabs(lastAxes_.y) <= 0.5f)
    navigate({0.f, axes.y > 0 ? 1.f : -1.f});
  lastAxes_ = axes;
  if (input->getButtonDown("Submit")) {
    if (SceneObject* s = selected_.get())
      if (auto* b = s->getComponent<Button>()) b->Click();
  }
}

void EventSystem::describe(TypeInfo<EventSystem>& t) {
  t.name("EventSystem")
      .field("firstSelected", &EventSystem::firstSelected)
      .field("sendNavigationEvents", &EventSystem::sendNavigationEvents);
}

}  // namespace engine
