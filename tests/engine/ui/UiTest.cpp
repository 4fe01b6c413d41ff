#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputState.h"
#include "engine/render/ActiveComponents.h"
#include "engine/ui/BoundAction.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiLayout.h"

using namespace engine;

namespace {

// Records the operations bound actions call on it.
class Target : public Component {
 public:
  std::vector<std::string> calls;
  void Add(int n) { calls.push_back("Add " + std::to_string(n)); }
  void Say(std::string s) { calls.push_back("Say " + s); }
  void Ping() { calls.push_back("Ping"); }
  // Reads the selection at the moment of the click, as shop buttons do.
  void WhoIsSelected() {
    SceneObject* s = EventSystem::current(world())->currentSelectedGameObject();
    calls.push_back("selected " + (s ? s->name : std::string("none")));
  }
  static void describe(TypeInfo<Target>& t) {
    t.name("Target")
        .op("Add", &Target::Add)
        .op("Say", &Target::Say)
        .op("Ping", &Target::Ping)
        .op("WhoIsSelected", &Target::WhoIsSelected);
  }
};

class Ui : public ::testing::Test {
 protected:
  void SetUp() override {
    world.log.echo = false;
    services.push_back(world.provide<InputState>(input));
    services.push_back(world.provide<engine::ContentProvider>(library));
    for (auto* add : {+[](TypeRegistry& r) { r.add<Canvas>(); }, +[](TypeRegistry& r) { r.add<RectTransform>(); },
                      +[](TypeRegistry& r) { r.add<Button>(); }, +[](TypeRegistry& r) { r.add<Image>(); },
                      +[](TypeRegistry& r) { r.add<EventSystem>(); }, +[](TypeRegistry& r) { r.add<Target>(); },
                      +[](TypeRegistry& r) { r.add<CanvasGroup>(); }, +[](TypeRegistry& r) { r.add<GridLayout>(); }})
      add(world.types);
  }
  // Runs a frame with the input set so far, then opens the next input frame.
  void frame() {
    world.runFrame(0.02);
    input.beginFrame();
  }
  World world;
  ActiveComponents active{world};
  InputState input;
  ContentLibrary library{"/nonexistent"};
  std::vector<engine::ServiceRegistration> services;
};

// A canvas with a 200x100 rectangle anchored at each corner and one stretched with margins.
SceneObject* makeCanvas(World& w) {
  SceneObject* canvas = w.createObject("Canvas");
  canvas->addComponent<Canvas>();
  return canvas;
}
RectTransform* addRect(World& w, SceneObject* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                       glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) {
  SceneObject* o = w.createObject(name, parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->pivot = pivot;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return rt;
}

TEST_F(Ui, AnchorsFollowTheWindowSize) {
  SceneObject* canvas = makeCanvas(world);
  addRect(world, canvas, "TopRight", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {200, 100});
  addRect(world, canvas, "BottomLeft", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 100});
  addRect(world, canvas, "Centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100});
  addRect(world, canvas, "Stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40});
  struct Case {
    int w, h;
    const char* object;
    UiRect expected;
  };
  // At 1280x720 canvas units are pixels; at 2560x720 the reference height fits, so the
  // canvas is 2560 units wide; at 640x720 the width fits (scale 0.5) and it is 1440 units high.
  const Case cases[] = {
      {1280, 720, "Canvas/TopRight", {{1070, 600}, {200, 100}}},
      {2560, 720, "Canvas/TopRight", {{2350, 600}, {200, 100}}},
      {640, 720, "Canvas/TopRight", {{1070, 1320}, {200, 100}}},
      {2560, 720, "Canvas/BottomLeft", {{10, 20}, {200, 100}}},
      {1280, 720, "Canvas/Centre", {{540, 310}, {200, 100}}},
      {2560, 720, "Canvas/Centre", {{1180, 310}, {200, 100}}},
      {1280, 720, "Canvas/Stretch", {{20, 20}, {1240, 680}}},
      {2560, 1440, "Canvas/Stretch", {{20, 20}, {1240, 680}}},
      {2560, 720, "Canvas/Stretch", {{20, 20}, {2520, 680}}},
  };
  for (const Case& c : cases) {
    UiRect r = UiLayout::rectOf(*world.findPath(c.object), c.w, c.h);
    SCOPED_TRACE(std::string(c.object) + " at " + std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FLOAT_EQ(r.min.x, c.expected.min.x);
    EXPECT_FLOAT_EQ(r.min.y, c.expected.min.y);
    EXPECT_FLOAT_EQ(r.size.x, c.expected.size.x);
    EXPECT_FLOAT_EQ(r.size.y, c.expected.size.y);
  }
  // In window pixels (y down) the top-right box hugs the corner at any size.
  Canvas* cv = canvas->getComponent<Canvas>();
  SDL_FRect px = UiLayout::toScreen(UiLayout::rectOf(*world.findPath("Canvas/TopRight"), 1920, 1080),
                                    cv->scaleFor(1920, 1080), 1080);
  EXPECT_FLOAT_EQ(px.x + px.w, 1920.f - 15.f);
  EXPECT_FLOAT_EQ(px.y, 30.f);
}

TEST_F(Ui, GridPlacesActiveChildrenRowByRow) {
  SceneObject* canvas = makeCanvas(world);
  RectTransform* panel = addRect(world, canvas, "Grid", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 400});
  auto* grid = panel->object().addComponent<GridLayout>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 5};
  grid->constraintCount = 3;
  for (int i = 0; i < 5; ++i)
    addRect(world, &panel->object(), "Item" + std::to_string(i), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {77, 77},
            {1, 1});
  world.findPath("Canvas/Grid/Item1")->setActive(false);  // skipped: the rest move up
  // The grid's top-left is at (0, 720).
  struct Case {
    const char* item;
    glm::vec2 min;
  };
  const Case cases[] = {{"Item0", {0, 670}}, {"Item2", {110, 670}}, {"Item3", {220, 670}}, {"Item4", {0, 615}}};
  for (const Case& c : cases) {
    UiRect r = UiLayout::rectOf(*world.findPath(std::string("Canvas/Grid/") + c.item), 1280, 720);
    SCOPED_TRACE(c.item);
    EXPECT_FLOAT_EQ(r.min.x, c.min.x);
    EXPECT_FLOAT_EQ(r.min.y, c.min.y);
    EXPECT_FLOAT_EQ(r.size.x, 100.f);
    EXPECT_FLOAT_EQ(r.size.y, 50.f);
  }
  // Heights: whole rows, spacing between rows only; no cells need no rows.
  EXPECT_FLOAT_EQ(grid->heightFor(0), 0.f);
  EXPECT_FLOAT_EQ(grid->heightFor(3), 50.f);
  EXPECT_FLOAT_EQ(grid->heightFor(4), 105.f);
  grid->constraintCount = 0;  // treated as one column, not a division by zero
  EXPECT_FLOAT_EQ(grid->heightFor(2), 105.f);
}

TEST_F(Ui, CanvasGroupAlphaMultipliesAndLocksButtons) {
  SceneObject* canvas = makeCanvas(world);
  RectTransform* outer = addRect(world, canvas, "Outer", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  RectTransform* inner = addRect(world, &outer->object(), "Inner", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* button = inner->object().addComponent<Button>();
  auto* g1 = outer->object().addComponent<CanvasGroup>();
  auto* g2 = inner->object().addComponent<CanvasGroup>();
  g1->alpha = 0.5f;
  g2->alpha = 0.5f;
  EXPECT_FLOAT_EQ(UiLayout::alphaOf(inner->object()), 0.25f);
  EXPECT_FLOAT_EQ(UiLayout::alphaOf(outer->object()), 0.5f);
  g2->setEnabled(false);  // a switched-off group has no effect
  EXPECT_FLOAT_EQ(UiLayout::alphaOf(inner->object()), 0.5f);
  g1->alpha = 3.f;
  EXPECT_FLOAT_EQ(UiLayout::alphaOf(inner->object()), 1.f);
  EXPECT_TRUE(button->isInteractable());
  g1->interactable = false;
  EXPECT_FALSE(button->isInteractable());
  EXPECT_EQ(button->state(), Button::State::Disabled);
}

TEST_F(Ui, BoundActionsCallOperationsByNameWithArguments) {
  library.addSceneText("S", R"J({"objects": [
    {"name": "Shop", "components": [{"type": "Target"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Buy", "components": [{"type": "RectTransform"}, {"type": "Button", "fields": {"onClick": [
        {"target": "Shop", "component": "Target", "operation": "Add", "argument": 5},
        {"target": "Shop", "component": "Target", "operation": "Nope"},
        {"target": "Shop", "component": "Target", "operation": "Say", "argument": "hello"},
        {"target": "Shop", "operation": "Ping"}
      ]}}]}]}]})J");
  ASSERT_TRUE(world.loadSceneNow("S"));
  auto* target = world.findPath("Shop")->getComponent<Target>();
  world.findPath("Canvas/Buy")->getComponent<Button>()->Click();
  // The unknown operation is logged and the actions after it still run.
  EXPECT_EQ(target->calls, (std::vector<std::string>{"Add 5", "Say hello", "Ping"}));
  EXPECT_TRUE(world.log.contains("no operation 'Nope'"));

  // A destroyed target is an error line, not a crash.
  world.destroy(world.findPath("Shop"));
  frame();
  world.findPath("Canvas/Buy")->getComponent<Button>()->Click();
  EXPECT_TRUE(world.log.contains("action target"));
}

TEST_F(Ui, BoundActionContentErrorsNameTheField) {
  struct Case {
    const char* action;
    const char* message;
  };
  const Case cases[] = {
      {R"({"target": "Missing", "operation": "Ping"})", "onClick"},
      {R"({"target": "Shop"})", "operation"},
      {R"({"target": "Shop", "operation": "Ping", "argument": {"x": 1}})", "argument"},
      {R"({"target": "Shop", "operation": "Ping", "colour": 1})", "colour"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    library.addSceneText("Bad", std::string(R"J({"objects": [{"name": "Shop", "components": [{"type": "Target"}]},
      {"name": "B", "components": [{"type": "Button", "fields": {"onClick": [)J") +
                                    c.action + "]}}]}]}");
    world.log.clear();
    EXPECT_FALSE(world.loadSceneNow("Bad"));
    EXPECT_TRUE(world.log.contains(c.message));
  }
}

TEST_F(Ui, ClickSelectsTheButtonBeforeItsActionsRun) {
  library.addSceneText("S", R"J({"objects": [
    {"name": "Events", "components": [{"type": "EventSystem"}]},
    {"name": "Probe", "components": [{"type": "Target"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Lvl5", "children": [{"name": "Upgrade", "components": [
        {"type": "RectTransform", "fields": {"anchoredPosition": [-200, 0]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "Probe", "component": "Target", "operation": "WhoIsSelected"}]}}]}]},
      {"name": "Other", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [200, 0]}}, {"type": "Image"},
        {"type": "Button", "fields": {"onClick": [{"target": "Probe", "component": "Target", "operation": "WhoIsSelected"}]}}]}]}]})J");
  ASSERT_TRUE(world.loadSceneNow("S"));
  auto* probe = world.findPath("Probe")->getComponent<Target>();
  auto* events = EventSystem::current(world);
  ASSERT_NE(events, nullptr);
  // Pointer press and release over "Upgrade" (its centre is at 440, 360 in a 1280x720 window).
  input.pointerPosition = {440, 360};
  input.setPointerButton(true);
  frame();
  EXPECT_TRUE(probe->calls.empty());  // a click is a press and a release
  input.setPointerButton(false);
  frame();
  ASSERT_EQ(probe->calls, std::vector<std::string>{"selected Upgrade"});
  EXPECT_EQ(events->currentSelectedGameObject()->parent()->name, "Lvl5");

  // A click shorter than a frame: pressed and released before the frame runs.
  input.setPointerButton(true);
  input.setPointerButton(false);
  frame();
  ASSERT_EQ(probe->calls.size(), 2u);
  probe->calls.pop_back();

  // Press on one button, release on the other: no click.
  input.setPointerButton(true);
  frame();
  input.pointerPosition = {840, 360};
  input.setPointerButton(false);
  frame();
  EXPECT_EQ(probe->calls.size(), 1u);

  // A click shorter than a frame is still a click.
  input.pointerPosition = {440, 360};
  input.setPointerButton(true);
  input.setPointerButton(false);
  frame();
  EXPECT_EQ(probe->calls.size(), 2u);

  // A component may set the selection; Submit clicks it.
  events->setSelectedGameObject(world.findPath("Canvas/Other"));
  input.setButton("Submit", true);
  frame();
  EXPECT_EQ(probe->calls.back(), "selected Other");
  input.setButton("Submit", false);
}

// The buttons, canvases and event systems the interface works from are the listed ones; a
// press on an interactable button is the interface's.
TEST_F(Ui, PressesOnListedInteractableButtonsAreTaken) {
  SceneObject* ev = world.createObject("Events");
  ev->addComponent<EventSystem>();
  SceneObject* canvas = makeCanvas(world);
  RectTransform* left = addRect(world, canvas, "Left", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {100, 100});
  RectTransform* right =
      addRect(world, canvas, "Right", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 0}, {100, 100});
  auto* leftButton = left->object().addComponent<Button>();
  auto* rightButton = right->object().addComponent<Button>();
  const glm::vec2 onLeft{440, 360}, onRight{840, 360}, elsewhere{100, 100};
  EXPECT_EQ(active.list<Canvas>(), std::vector<Canvas*>{canvas->getComponent<Canvas>()});
  EXPECT_EQ(active.list<Button>(), (std::vector<Button*>{leftButton, rightButton}));
  EXPECT_TRUE(EventSystem::takesPress(world, onLeft));
  EXPECT_TRUE(EventSystem::takesPress(world, onRight));
  EXPECT_FALSE(EventSystem::takesPress(world, elsewhere));

  right->object().setActive(false);
  EXPECT_EQ(active.list<Button>(), std::vector<Button*>{leftButton});
  EXPECT_FALSE(EventSystem::takesPress(world, onRight));
  right->object().setActive(true);
  EXPECT_TRUE(EventSystem::takesPress(world, onRight));
  rightButton->interactable = false;
  EXPECT_FALSE(EventSystem::takesPress(world, onRight)) << "listed, but not interactable";
  left->object().addComponent<CanvasGroup>()->blocksRaycasts = false;
  EXPECT_FALSE(EventSystem::takesPress(world, onLeft)) << "presses go through";

  ev->setActive(false);
  EXPECT_EQ(EventSystem::current(world), nullptr);
  canvas->setActive(false);
  EXPECT_TRUE(active.list<Canvas>().empty());
  EXPECT_TRUE(active.list<Button>().empty());
}

TEST_F(Ui, HoverIsLookedUpOnlyWhenSomethingItDependsOnChanged) {
  auto* events = world.createObject("Events")->addComponent<EventSystem>();
  SceneObject* canvas = makeCanvas(world);
  RectTransform* rect = addRect(world, canvas, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100});
  auto* play = rect->object().addComponent<Button>();
  input.screenSize = {1280, 720};
  input.pointerPosition = {640, 360};
  frame();
  EXPECT_TRUE(play->hovered);
  const long afterFirst = events->hitTestCount();
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(events->hitTestCount(), afterFirst) << "a still pointer over a still interface";

  struct Step {
    const char* what;
    std::function<void()> change;
    bool hoveredAfter;
  };
  SceneObject* panel = nullptr;
  const Step steps[] = {
      {"pointer moves off",
       [&] {
         input.pointerPosition = {100, 100};
       },
       false},
      {"pointer comes back",
       [&] {
         input.pointerPosition = {640, 360};
       },
       true},
      {"button stops taking input", [&] { play->interactable = false; }, false},
      {"button takes input again", [&] { play->interactable = true; }, false},  // seen at the next change
      {"a panel with a button opens over it",
       [&] {
         RectTransform* cover = addRect(world, canvas, "Panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
         panel = &cover->object();
         panel->addComponent<Button>();
       },
       false},
      {"the panel closes", [&] { panel->setActive(false); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const long before = events->hitTestCount();
    step.change();
    frame();
    EXPECT_EQ(play->hovered, step.hoveredAfter);
    if (std::string(step.what) != "button takes input again") {
      EXPECT_EQ(events->hitTestCount(), before + 1);
    }
  }
}

TEST_F(Ui, KeyboardNavigationMovesBetweenButtons) {
  SceneObject* canvas = makeCanvas(world);
  SceneObject* ev = world.createObject("Events");
  auto* events = ev->addComponent<EventSystem>();
  const char* names[] = {"Left", "Right", "Below"};
  glm::vec2 pos[] = {{-200, 0}, {200, 0}, {-200, -200}};
  for (int i = 0; i < 3; ++i)
    addRect(world, canvas, names[i], {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos[i], {100, 100})
        ->object()
        .addComponent<Button>();
  auto step = [&](float h, float v) {
    input.setAxis("H", h);
    input.setAxis("V", v);
    frame();
    input.setAxis("H", 0);
    input.setAxis("V", 0);
    frame();
    SceneObject* s = events->currentSelectedGameObject();
    return s ? s->name : std::string("none");
  };
  EXPECT_EQ(step(1, 0), "Left");  // nothing selected: the first button
  EXPECT_EQ(step(1, 0), "Right");
  EXPECT_EQ(step(1, 0), "Right");  // nothing further right
  EXPECT_EQ(step(-1, 0), "Left");
  EXPECT_EQ(step(0, -1), "Below");
  world.findPath("Canvas/Right")->getComponent<Button>()->interactable = false;
  EXPECT_EQ(step(0, 1), "Left");
  EXPECT_EQ(step(1, 0), "Left");  // the disabled button is skipped
  // Holding the stick steps once, not every frame.
  input.setAxis("V", -1);
  frame();
  frame();
  frame();
  EXPECT_EQ(events->currentSelectedGameObject()->name, "Below");
}

TEST_F(Ui, PointerFindsButtonsAnchoredToTheEdgeOfAnyScreen) {
  // A button 100 units in from the right edge, centred vertically; no frame is ever drawn.
  SceneObject* canvas = makeCanvas(world);
  world.createObject("Events")->addComponent<EventSystem>();
  auto* events = EventSystem::current(world);
  Button* button = addRect(world, canvas, "Edge", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-100, 0}, {100, 100})
                       ->object()
                       .addComponent<Button>();
  world.findPath("Canvas/Edge")->addComponent<Image>();
  struct Case {
    glm::vec2 screen;  // reference pixels, 720 high
    float buttonX;     // where the button is drawn
  };
  const Case cases[] = {{{1280, 720}, 1180}, {{1680, 720}, 1580}, {{960, 720}, 885}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen.x);
    EXPECT_EQ(events->buttonAt({c.buttonX, 360}, c.screen), button);
    EXPECT_EQ(events->buttonAt({c.buttonX - 80, 360}, c.screen), nullptr);
  }
  // The event system reads the screen from the input state.
  input.screenSize = {1680, 720};
  input.pointerPosition = {1580, 360};
  frame();
  EXPECT_TRUE(button->hovered);
}

}  // namespace

// A live button copied with its children: fields, enabled flags, switched-off children and
// bound clicks come along; a click bound inside the copied tree goes to the copy, one bound
// outside keeps its target.
TEST_F(Ui, CopyingALiveObjectTakesItsTreeFieldsAndClicks) {
  library.addSceneText("S", R"J({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Shop", "components": [{"type": "Target"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Grid", "components": [{"type": "RectTransform"}], "children": [
        {"name": "Item", "position": [3, 4, 0], "components": [
           {"type": "RectTransform", "fields": {"sizeDelta": [70, 30]}},
           {"type": "Image", "fields": {"color": [1, 0, 0, 1]}},
           {"type": "Target", "enabled": false},
           {"type": "Button", "fields": {"onClick": [
              {"target": "Shop", "component": "Target", "operation": "WhoIsSelected"},
              {"target": "Canvas/Grid/Item/Badge", "component": "SceneObject", "operation": "SetActive", "argument": true}]}}],
         "children": [{"name": "Badge", "active": false, "components": [{"type": "Image"}]}]}]}]}]})J");
  ASSERT_TRUE(world.loadSceneNow("S"));
  frame();
  SceneObject& original = *world.findPath("Canvas/Grid/Item");
  SceneObject* copy = world.copyObject(original, original.parent());
  ASSERT_NE(copy, nullptr);
  frame();
  EXPECT_EQ(copy->parent(), original.parent());
  EXPECT_EQ(copy->name, "Item");
  EXPECT_EQ(copy->position(), original.position());
  EXPECT_EQ(copy->requireComponent<RectTransform>().sizeDelta, glm::vec2(70, 30));
  EXPECT_EQ(copy->requireComponent<Image>().color.g, 0.f);
  EXPECT_FALSE(copy->requireComponent<Target>().enabled());
  SceneObject* badge = copy->find("Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->activeSelf());
  // The copy's click selects the copy, calls the shop and shows the copy's own badge.
  copy->requireComponent<Button>().Click();
  EXPECT_EQ(world.findByName("Shop")->requireComponent<Target>().calls, std::vector<std::string>{"selected Item"});
  EXPECT_EQ(EventSystem::current(world)->currentSelectedGameObject(), copy);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_FALSE(original.find("Badge")->activeSelf());
  EXPECT_EQ(world.log.errorCount(), 0u);
}

// A 400x200 scrolling area over a 400x600 column of three 400x200 buttons, at the canvas's
// centre: the area shows the first button, scrolls as far as the column's extra 400 units, is
// dragged by the pointer, follows the selection and keeps presses off what it hides.
TEST_F(Ui, AScrollingAreaShowsDragsAndFollowsTheSelection) {
  world.types.add<ScrollRect>();
  library.addSceneText("S", R"J({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
      {"name": "Area", "components": [{"type": "RectTransform", "fields": {"sizeDelta": [400, 200]}},
                                      {"type": "ScrollRect", "fields": {"content": "Canvas/Area/Column"}}],
       "children": [{"name": "Column", "components": [
          {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 600]}},
          {"type": "GridLayout", "fields": {"cellSize": [400, 200], "constraintCount": 1}}],
        "children": [
          {"name": "A", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]},
          {"name": "C", "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"}]}]}]}]}]})J");
  ASSERT_TRUE(world.loadSceneNow("S"));
  input.screenSize = {1280.f, 720.f};
  frame();
  auto& area = world.findPath("Canvas/Area")->requireComponent<ScrollRect>();
  EventSystem& events = *EventSystem::current(world);
  auto hit = [&](float y) {  // pointer y in screen pixels (down), at the centre column
    Button* b = events.buttonAt({640.f, y}, {1280.f, 720.f});
    return b ? b->object().name : std::string("-");
  };
  EXPECT_FLOAT_EQ(area.maxScroll(), 400.f);
  // Only the area's 200 units (screen 260..460) take presses: B lies just below it.
  EXPECT_EQ(hit(360.f), "A");
  EXPECT_EQ(hit(500.f), "-");
  area.setScrollPosition(1000.f);
  EXPECT_FLOAT_EQ(area.scrollPosition(), 400.f);
  EXPECT_EQ(hit(360.f), "C");
  area.setScrollPosition(-5.f);
  EXPECT_FLOAT_EQ(area.scrollPosition(), 0.f);
  // A drag upwards of 150 pixels scrolls 150 units.
  input.pointerPosition = {640.f, 400.f};
  input.setPointerButton(true);
  frame();
  input.pointerPosition = {640.f, 250.f};
  frame();
  input.setPointerButton(false);
  frame();
  EXPECT_FLOAT_EQ(area.scrollPosition(), 150.f);
  // Pressing outside the area does not drag it.
  input.pointerPosition = {100.f, 700.f};
  input.setPointerButton(true);
  frame();
  input.pointerPosition = {100.f, 100.f};
  frame();
  input.setPointerButton(false);
  frame();
  EXPECT_FLOAT_EQ(area.scrollPosition(), 150.f);
  // Selecting the last button brings it into view; selecting the first scrolls back.
  events.setSelectedGameObject(world.findPath("Canvas/Area/Column/C"));
  frame();
  EXPECT_FLOAT_EQ(area.scrollPosition(), 400.f);
  events.setSelectedGameObject(world.findPath("Canvas/Area/Column/A"));
  frame();
  EXPECT_FLOAT_EQ(area.scrollPosition(), 0.f);
}
