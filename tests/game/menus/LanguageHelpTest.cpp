/*
 * Loads one menu scene from JSON text and checks the components that choose a language, fit the
 * prompt to the device, show help panels, focus a button and relay events. Each visit to the menu
 * is a fresh load followed by one frame, in which the components read the stored preferences and
 * switch objects on or off. The preference store belongs to the fixture and outlives the scene, so
 * a second visit sees what the first one stored.
 */
#include <string>

#include "MenuFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/TextLabel.h"
#include "game/menus/FirstTimeManager.h"
#include "game/menus/FirstTimeManagerX.h"
#include "game/menus/InvokeEventSystyme.h"
#include "game/menus/LanguageChangeObjects.h"

namespace {

// Both language sets, both help panels, a focus component and a relay.
const char* kMenu = R"J({"objects": [
  {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Title EN", "components": [{"type": "Text", "fields": {"text": "Play"}}]},
    {"name": "Title AR", "active": false, "components": [{"type": "Text", "fields": {"text": "العب"}}]},
    {"name": "Prompt", "components": [{"type": "Text", "fields": {"text": "own text"}}, {"type": "VLRTextByPlatform"}]},
    {"name": "Help", "active": false},
    {"name": "Tip", "active": false},
    {"name": "Panel", "active": false, "components": [{"type": "VLRSelectButton", "fields": {"selectedButton": "Canvas/Panel/Ok"}}],
     "children": [{"name": "Ok", "components": [{"type": "RectTransform"}, {"type": "Button"}]}]}]},
  {"name": "Language", "components": [{"type": "LanguageChangeObjects", "fields": {
    "ArabicObject": ["Canvas/Title AR"], "EnglishObject": ["Canvas/Title EN"]}}]},
  {"name": "FirstRun", "components": [{"type": "FirstTimeManager", "fields": {"HelpPanel": "Canvas/Help"}}]},
  {"name": "TipManager", "components": [{"type": "FirstTimeManagerX", "fields": {"HelpPanel": "Canvas/Tip", "StoredKeyName": "TipSeen"}}]},
  {"name": "Relay", "components": [{"type": "InvokeEventSystyme", "fields": {"FirstEvent": [
    {"target": "Canvas/Help", "component": "SceneObject", "operation": "SetActive", "argument": true},
    {"target": "Language", "component": "LanguageChangeObjects", "operation": "Arabic"}]}}]}
]})J";

class LanguageHelp : public MenuFixture {
 protected:
  // Only registers the text. Loading is left to open(), so a test can first store a preference or
  // set the kind of device that the components read at their start.
  void SetUp() override { scene("Menu", kMenu); }
  void open() {
    // Rebuilds the objects as the scene text has them; the frame then lets the components act.
    // Calling it again in the same test counts as the next visit.
    load("Menu");
    frames(1);
  }
  // Looked up on each call, because a reload replaces the object and a reference kept from before
  // it would dangle.
  LanguageChangeObjects& language() { return component<LanguageChangeObjects>("Language"); }
  std::string prompt() { return engine::labelText(*world.findPath("Canvas/Prompt")); }
};

TEST_F(LanguageHelp, AChoiceSwitchesItsSetOnAndTheOtherOff) {
  open();
  language().Arabic();
  EXPECT_TRUE(isOn("Canvas/Title AR"));
  EXPECT_FALSE(isOn("Canvas/Title EN"));
  // The choice is stored as a number, 1 for Arabic and 2 for English, and is there as soon as the
  // call returns.
  EXPECT_EQ(prefs.getInt("Language"), 1);
  language().English();
  EXPECT_TRUE(isOn("Canvas/Title EN"));
  EXPECT_FALSE(isOn("Canvas/Title AR"));
  EXPECT_EQ(prefs.getInt("Language"), 2);
}

TEST_F(LanguageHelp, TheStoredLanguageIsAppliedOnTheNextVisit) {
  open();
  language().Arabic();
  // load() rather than open(), to look at the scene before its first frame has applied the stored
  // choice.
  load("Menu");
  EXPECT_TRUE(isOn("Canvas/Title EN"));  // as the scene file has it, until the first frame
  frames(1);
  EXPECT_TRUE(isOn("Canvas/Title AR"));
  EXPECT_FALSE(isOn("Canvas/Title EN"));
}

TEST_F(LanguageHelp, AStoredValueOutsideTheTwoLanguagesLeavesTheSceneAsItIs) {
  // Neither 1 nor 2, so no set is switched and the scene keeps English on and Arabic off.
  prefs.setInt("Language", 7);
  open();
  EXPECT_TRUE(isOn("Canvas/Title EN"));
  EXPECT_FALSE(isOn("Canvas/Title AR"));
}

TEST_F(LanguageHelp, ThePromptFollowsTheKindOfDevice) {
  const std::pair<engine::PlatformKind, const char*> cases[] = {
      {engine::PlatformKind::Desktop, "CLICK TO START"},
      {engine::PlatformKind::Phone, "TAP TO START"},
      {engine::PlatformKind::Console, "PRESS 'A' TO START"},
      {engine::PlatformKind::Other, "own text"},
  };
  // Each pass reloads the scene, so the label starts from "own text" again. The last case
  // therefore shows that the text was left alone, not that the console prompt was carried over.
  for (const auto& [kind, text] : cases) {
    platform.kind = kind;
    open();
    EXPECT_EQ(prompt(), text);
  }
}

TEST_F(LanguageHelp, TheFirstRunHelpShowsOnceAndAgainAfterItsReset) {
  open();
  EXPECT_TRUE(isOn("Canvas/Help"));
  // Showing the panel is enough to mark it as seen: the first visit stores 1 and the second finds
  // it and keeps the panel off.
  EXPECT_EQ(prefs.getInt("FirstTime"), 1);
  open();
  EXPECT_FALSE(isOn("Canvas/Help"));
  world.findByName("FirstRun")->requireComponent<FirstTimeManager>().ResetVoid();
  open();
  EXPECT_TRUE(isOn("Canvas/Help"));
}

TEST_F(LanguageHelp, TheDismissibleHelpShowsUntilPressedAndReturnsAfterItsReset) {
  open();
  EXPECT_TRUE(isOn("Canvas/Tip"));
  // Unlike the first-run help, this panel does not count as seen by being shown. It comes back on
  // each visit until Pressed() is called.
  open();
  EXPECT_TRUE(isOn("Canvas/Tip"));
  component<FirstTimeManagerX>("TipManager").Pressed();
  open();
  EXPECT_FALSE(isOn("Canvas/Tip"));
  component<FirstTimeManagerX>("TipManager").ResetVoid();
  open();
  EXPECT_TRUE(isOn("Canvas/Tip"));
}

TEST_F(LanguageHelp, OpeningAPanelFocusesItsButton) {
  open();
  engine::EventSystem* events = engine::EventSystem::current(world);
  ASSERT_NE(events, nullptr);
  // No frame follows, so the focus has to move while the panel is being switched on.
  world.findPath("Canvas/Panel")->setActive(true);
  EXPECT_EQ(events->currentSelectedGameObject(), world.findPath("Canvas/Panel/Ok"));
}

TEST_F(LanguageHelp, WithoutAnEventSystemFocusChangesNothing) {
  open();
  world.findByName("EventSystem")->setActive(false);
  world.findPath("Canvas/Panel")->setActive(true);
  EXPECT_EQ(errors(), 0u);
}

TEST_F(LanguageHelp, TheRelayFiresItsActionsInOrder) {
  // Marks the first-run help as already seen. Otherwise FirstTimeManager would switch the panel on
  // and the relay's own effect could not be told apart.
  prefs.setInt("FirstTime", 1);
  open();
  ASSERT_FALSE(isOn("Canvas/Help"));
  component<InvokeEventSystyme>("Relay").VoidEvent();
  EXPECT_TRUE(isOn("Canvas/Help"));
  EXPECT_TRUE(isOn("Canvas/Title AR"));
  EXPECT_EQ(errors(), 0u);
}

TEST_F(LanguageHelp, ASceneObjectActionNeedsSetActiveWithABoolean) {
  // The target is the object that holds the relay and does exist, so only the operation or its
  // argument can be at fault: first an operation other than SetActive, then the number 1 where a
  // boolean is needed.
  for (const char* action :
       {R"J({"target": "A", "component": "SceneObject", "operation": "Hide"})J",
        R"J({"target": "A", "component": "SceneObject", "operation": "SetActive", "argument": 1})J"}) {
    scene(
        "Bad",
        std::string(
            R"J({"objects": [{"name": "A", "components": [{"type": "InvokeEventSystyme", "fields": {"FirstEvent": [)J") +
            action + "]}}]}]}");
    // A bad action is refused while the scene loads, not later when the event fires.
    EXPECT_FALSE(world.loadSceneNow("Bad")) << action;
  }
}

}  // namespace
