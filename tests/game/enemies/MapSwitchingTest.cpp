/*
 * Runs the timed sequences that switch map sections on, and the choosers that show one variant of
 * a section, in a world without physics. Test gathers its sections by tag, while MapLoop and
 * ChangerActivaterLoop are handed their lists. Time is advanced in coarse frames of 0.25 s or 0.1
 * s, and each wait counts from the first frame, so switches land one frame length after their
 * nominal time. The checks compare the names of active objects just before and just after a
 * switch. The last test covers the content rules that catch incomplete sequences before they run.
 */
#include <set>
#include <string>
#include <vector>

#include "../GameFixture.h"

#include "game/enemies/ChangerActivaterLoop.h"
#include "game/enemies/MapLoop.h"
#include "game/enemies/RandomActivate.h"
#include "game/enemies/RandomMapActivate.h"
#include "game/enemies/Test.h"

using Refs = std::vector<engine::Ref<engine::SceneObject>>;

class MapSwitching : public GameFixture {
 protected:
  // The tags have to be known to the project before section() hands them out, since Test finds its
  // sections by them.
  MapSwitching() {
    world.project.tags.push_back("LargeMap");
    world.project.tags.push_back("SmallMap");
  }
  // Sections start active unless told otherwise. This matters for Test, which collects the active
  // ones and then switches them off itself.
  engine::SceneObject* section(const std::string& name, const std::string& tag, bool active = true) {
    engine::SceneObject* s = world.createObject(name);
    s->tag = tag;
    s->setActive(active);
    return s;
  }
  // Runs frames of 0.25 s (no physics here) until `seconds` of game time.
  void runUntil(double seconds) {
    while (world.time.time < seconds - 1e-6) world.runFrame(0.25);
  }
  // Names of the active objects of `list`, in list order.
  static std::string activeOf(const Refs& list) {
    std::string out;
    // Unset or destroyed entries are passed over, so a list may hold them. Only the object's own
    // flag is read, not that of its parents.
    for (const auto& r : list)
      if (r.get() && r->activeSelf()) out += (out.empty() ? "" : " ") + r->name;
    return out;
  }
  // Gives the first `count` names in the same format as activeOf, so the two strings compare
  // directly. A count above the list's size is cut to it, and 0 gives an empty string.
  static std::string names(const Refs& list, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count && i < list.size(); ++i) out += (out.empty() ? "" : " ") + list[i]->name;
    return out;
  }
};

// The parameter is the number of large sections: 3 is just enough, and 4 leaves one that must stay
// off.
class TestTimeline : public MapSwitching, public ::testing::WithParamInterface<int> {};

// The sequence, checked half a second before and after each switch: large sections lead 146 s,
// small ones 60 s; nothing is switched off again, and only three of each tag are used.
TEST_P(TestTimeline, SwitchesLargeSmallLargeAndThePartyAt618Seconds) {
  const int largeCount = GetParam();
  for (int i = 0; i < largeCount; ++i) section("L" + std::to_string(i), "LargeMap");
  for (int i = 0; i < 3; ++i) section("S" + std::to_string(i), "SmallMap");
  engine::SceneObject* party = section("Party", "Untagged");
  engine::SceneObject* runner = world.createObject("Sequence");
  // The object stays inactive until Party is set, because waking the component already gathers the
  // lists and switches the sections and the party off. With the assignment after waking, the party
  // would still be on at the next check.
  runner->setActive(false);
  auto* test = runner->addComponent<::Test>();
  test->Party = party;
  runner->setActive(true);
  EXPECT_FALSE(party->activeSelf());
  ASSERT_EQ(test->Large.size(), static_cast<std::size_t>(largeCount));
  EXPECT_EQ(activeOf(test->Large), "");
  EXPECT_EQ(activeOf(test->Small), "");

  world.runFrame(0.25);  // the first frame: shuffled, first large section on
  // Copied only after the first frame, when the shuffle is done, so the expected names follow the
  // order actually drawn. Before that frame the lists are still in the order they were gathered.
  const Refs large = test->Large, small = test->Small;
  EXPECT_EQ(activeOf(large) + "|" + activeOf(small), names(large, 1) + "|");
  struct Step {
    double at;
    std::string large, small;
    bool party;
  };
  // Large and small waits alternate from the first large section at 0: small at 146, large at 146
  // + 60 = 206, small at 206 + 146 = 352, large at 412, small at 558, and the party at 558 + 60 =
  // 618. Each row lists everything on after that moment, so the lists only grow.
  const std::vector<Step> steps = {
      {146, names(large, 1), names(small, 1), false}, {206, names(large, 2), names(small, 1), false},
      {352, names(large, 2), names(small, 2), false}, {412, names(large, 3), names(small, 2), false},
      {558, names(large, 3), names(small, 3), false}, {618, names(large, 3), names(small, 3), true}};
  // Before the first step one large section is on and no small one, so previousSmall starts empty.
  // Afterwards each row serves as the "before" state of the next.
  std::string previousLarge = names(large, 1), previousSmall;
  for (const Step& step : steps) {
    // The first frame was at 0.25 s; every wait counts from there.
    runUntil(step.at + 0.25 - 0.5);
    EXPECT_EQ(activeOf(large), previousLarge) << "before " << step.at;
    EXPECT_EQ(activeOf(small), previousSmall) << "before " << step.at;
    EXPECT_FALSE(party->activeSelf()) << "before " << step.at;
    runUntil(step.at + 0.25 + 0.5);
    EXPECT_EQ(activeOf(large), step.large) << "after " << step.at;
    EXPECT_EQ(activeOf(small), step.small) << "after " << step.at;
    EXPECT_EQ(party->activeSelf(), step.party) << "after " << step.at;
    previousLarge = step.large;
    previousSmall = step.small;
  }
  // Long after the party, the state must be unchanged; with four large sections this is where an
  // extra switch would show.
  runUntil(1000);
  EXPECT_EQ(activeOf(large), names(large, 3));  // a fourth large section never comes on
  EXPECT_EQ(world.log.errorCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(LargeSections, TestTimeline, ::testing::Values(3, 4));

TEST_F(MapSwitching, TestShufflesEachPositionWithAnyAndSkipsInactiveSections) {
  world.random.seed(7);
  for (int i = 0; i < 5; ++i) section("L" + std::to_string(i), "LargeMap");
  // Inactive when the component is added, so it is not gathered: the list holds 5 sections, not 6.
  engine::SceneObject* hidden = section("Hidden", "LargeMap", false);
  for (int i = 0; i < 3; ++i) section("S" + std::to_string(i), "SmallMap");
  engine::SceneObject* runner = world.createObject("Sequence");
  auto* test = runner->addComponent<::Test>();
  test->Party = section("Party", "Untagged");
  ASSERT_EQ(test->Large.size(), 5u);

  // The same shuffle by hand: each position swaps with an index drawn from the whole list.
  engine::Random expected(7);
  std::vector<std::string> large = {"L0", "L1", "L2", "L3", "L4"}, small = {"S0", "S1", "S2"};
  for (auto* list : {&large, &small})
    for (std::size_t p = 0; p < list->size(); ++p)
      std::swap((*list)[p], (*list)[static_cast<std::size_t>(expected.range(0, static_cast<int>(list->size())))]);
  world.runFrame(0.25);
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(test->Large[i]->name, large[i]);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(test->Small[i]->name, small[i]);
  // Past 618 s, so the whole sequence has run and still has not touched the hidden section.
  runUntil(700);
  EXPECT_FALSE(hidden->activeSelf());
}

TEST_F(MapSwitching, TestStopsAtTheFirstMissingSection) {
  for (int i = 0; i < 3; ++i) section("L" + std::to_string(i), "LargeMap");
  // One small section covers the switch at 146 s. The next small one is due at 352 s, after the
  // second large section at 206 s, so the sequence stops there with two large sections on and one
  // error.
  section("S0", "SmallMap");
  // Made inactive by hand: the component is already awake when Party is assigned, so its switching
  // off at waking cannot reach this object.
  engine::SceneObject* party = section("Party", "Untagged", false);
  auto* test = world.createObject("Sequence")->addComponent<::Test>();
  test->Party = party;
  runUntil(700);
  EXPECT_EQ(activeOf(test->Large), names(test->Large, 2));
  EXPECT_FALSE(party->activeSelf());
  EXPECT_TRUE(world.log.contains("out of range of 'Small'"));
  EXPECT_EQ(world.log.errorCount(), 1u);
}

TEST_F(MapSwitching, MapLoopOpensWithOneObjectThreeTimesThenItsSections) {
  Refs large, small, opening, all;
  for (int i = 0; i < 3; ++i) large.emplace_back(section("L" + std::to_string(i), "Untagged", false));
  small.emplace_back(section("S0", "Untagged", false));
  engine::SceneObject* open = section("Open", "Untagged", false);
  opening.emplace_back(open);
  engine::SceneObject* extra = section("Extra", "Untagged", false);
  all.emplace_back(extra);
  engine::SceneObject* party = section("Party", "Untagged", false);
  auto* loop = world.createObject("Loop")->addComponent<MapLoop>();
  loop->Large = large;
  loop->Small = small;
  loop->ObjectX = opening;
  loop->AllObject = all;
  loop->Party = party;

  world.runFrame(0.25);
  // The wait of 10 s starts at the first frame, at 0.25 s, so the object is still off at 10 and on
  // at 10.5.
  runUntil(10.f);
  EXPECT_FALSE(open->activeSelf());
  runUntil(10.5);
  EXPECT_TRUE(open->activeSelf());
  open->setActive(false);  // its own content switches it off; the next step brings it back
  runUntil(20.5);
  EXPECT_TRUE(open->activeSelf());
  struct Step {
    double at;
    engine::SceneObject* comesOn;
  };
  small[0]->setActive(false);
  // The gaps alternate between 60 s and 146 s: 236 = 176 + 60, 382 = 236 + 146, then the small
  // section again at 442, 588 = 442 + 146, and the party at 588 + 60 = 648.
  for (const Step& step : {Step{176, large[0].get()}, Step{236, small[0].get()}, Step{382, large[1].get()},
                           Step{588, large[2].get()}, Step{648, party}}) {
    runUntil(step.at);
    // At exactly this time the object is still off, because the real switch falls 0.25 s later,
    // inside the half second run next.
    EXPECT_FALSE(step.comesOn->activeSelf()) << step.at;
    runUntil(step.at + 0.5);
    EXPECT_TRUE(step.comesOn->activeSelf()) << step.at;
    if (step.at == 382) small[0]->setActive(false);  // switched on again at 442
  }
  // With a single small entry, both small turns use it. It was switched off after 382 s, so being
  // on now proves the second turn.
  EXPECT_TRUE(small[0]->activeSelf());
  EXPECT_TRUE(extra->activeSelf());
  EXPECT_EQ(world.log.errorCount(), 0u);
}

// ObjectX is left empty, so the loop logs one error and ends. The run goes past 648 s, when the
// party would otherwise have come on.
TEST_F(MapSwitching, MapLoopWithoutAnOpeningStopsAtOnce) {
  auto* loop = world.createObject("Loop")->addComponent<MapLoop>();
  loop->Party = section("Party", "Untagged", false);
  runUntil(700);
  EXPECT_FALSE(loop->Party->activeSelf());
  EXPECT_EQ(world.log.errorCount(), 1u);
}

struct CycleCase {
  int entries;
  // Index of the entry that is on after each step. Entry 0 is where the cycle starts, so the first
  // step shows entry 1, and the index wraps at the end: 3 entries give 1, 2, 0, 1, while a single
  // entry stays on.
  std::vector<int> shown;  // at 0.1, 0.2, 0.3, 0.4 s
};
class ChangerCycle : public MapSwitching, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(ChangerCycle, ShowsOneEntryAtATimeInTurn) {
  Refs entries;
  for (int i = 0; i < GetParam().entries; ++i) entries.emplace_back(section("E" + std::to_string(i), "Untagged"));
  auto* loop = world.createObject("Cycle")->addComponent<ChangerActivaterLoop>();
  loop->AllObject = entries;
  // Frames as long as one step, so each change lands on its own frame.
  world.runFrame(0.1);  // the first frame
  // The entries all start active, so a single name in the result also shows that the others were
  // switched off.
  for (std::size_t step = 0; step < GetParam().shown.size(); ++step) {
    world.runFrame(0.1);
    EXPECT_EQ(activeOf(entries), "E" + std::to_string(GetParam().shown[step])) << "at " << 0.1 * (step + 1) << " s";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ChangerCycle,
                         ::testing::Values(CycleCase{3, {1, 2, 0, 1}}, CycleCase{1, {0, 0, 0, 0}},
                                           CycleCase{4, {1, 2, 3, 0}}));

TEST_F(MapSwitching, ChangerEndsOnlyWhenTheListIsLongerThanItsCount) {
  Refs entries;
  for (int i = 0; i < 4; ++i) entries.emplace_back(section("E" + std::to_string(i), "Untagged"));
  auto* loop = world.createObject("Cycle")->addComponent<ChangerActivaterLoop>();
  loop->AllObject = entries;
  // Steps go to E1 and then E2, where the count of 2 is reached while the list still has a further
  // entry.
  loop->ChangingNumber = 2;
  frames(50);  // 1 s: two steps, then the count is reached
  EXPECT_EQ(activeOf(entries), "E2");
  // A cycle that kept running would pass E2 again and again, so the scheduler's count is what
  // shows that it has ended.
  EXPECT_EQ(world.scheduler().liveRoutines(), 0u);
}

class Variants : public MapSwitching {
 protected:
  // A section holding a variant chooser of `T` over three variants (not children, so only the
  // chooser switches them).
  template <class T>
  T* chooser(Refs T::*list) {
    for (int i = 0; i < 3; ++i) variants.emplace_back(section("V" + std::to_string(i), "Untagged", false));
    holder = world.createObject("Section");
    // Inactive while the list is filled, because the choice is made on activation. The tests then
    // switch the holder on and off to trigger it.
    holder->setActive(false);
    T* c = holder->addComponent<T>();
    // The member pointer lets one helper fill lists that have different names in different
    // choosers, such as xObject and Objects.
    c->*list = variants;
    return c;
  }
  Refs variants;
  engine::SceneObject* holder = nullptr;
};

TEST_F(Variants, EachActivationShowsOneVariantAndDeactivationHidesIt) {
  chooser<RandomMapActivate>(&RandomMapActivate::xObject);
  std::set<std::string> seen;
  for (int i = 0; i < 40; ++i) {
    holder->setActive(true);
    const std::string shown = activeOf(variants);
    // A name such as "V1" has two characters, so this length means exactly one variant is on: none
    // would give 0, and two would give 5 with the space.
    ASSERT_EQ(shown.size(), 2u) << shown;
    seen.insert(shown);
    holder->setActive(false);
    EXPECT_EQ(activeOf(variants), "");
  }
  // With even picks, the chance that one of the three never comes up in 40 rounds is about 3 in
  // ten million, so a missing one points to the choice and not to luck.
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(Variants, AnEmptyListOrAnUnsetEntryDoesNothing) {
  RandomMapActivate* c = chooser<RandomMapActivate>(&RandomMapActivate::xObject);
  c->xObject = {nullptr};
  holder->setActive(true);
  holder->setActive(false);
  c->xObject.clear();
  holder->setActive(true);
  holder->setActive(false);
  EXPECT_EQ(world.log.errorCount(), 0u);
  EXPECT_EQ(activeOf(variants), "");
}

TEST_F(Variants, ADestroyedEntryIsSkippedOnActivationAndDeactivation) {
  RandomActivate* c = chooser<RandomActivate>(&RandomActivate::Objects);
  c->Objects = {variants[1]};
  world.destroy(variants[1].get());
  // The frame lets the destruction finish, so the list now holds an entry whose object is gone,
  // which is a different case from one that was never set.
  frame();
  holder->setActive(true);
  holder->setActive(false);
  EXPECT_EQ(world.log.errorCount(), 0u);
  EXPECT_EQ(activeOf(variants), "");
  // A live entry in the same place is switched as usual.
  c->Objects = {variants[2]};
  holder->setActive(true);
  EXPECT_EQ(activeOf(variants), "V2");
  holder->setActive(false);
  EXPECT_EQ(activeOf(variants), "");
}

// The sequences' content rules in `velorra check`.
TEST_F(MapSwitching, CheckWantsThreeActiveSectionsOfEachTagAndEveryMapLoopEntry) {
  // Breaks several rules at once: L3 starts inactive, which leaves two usable large sections, and
  // the loop has unset entries, an empty Small list and no Party.
  library.addSceneText("Short", R"J({"objects": [
      {"name": "Sequence", "components": [{"type": "Test", "fields": {"Party": "Party"}}]},
      {"name": "Party"},
      {"name": "Sections", "children": [
        {"name": "L1", "tag": "LargeMap"}, {"name": "L2", "tag": "LargeMap"}, {"name": "L3", "tag": "LargeMap",
         "active": false},
        {"name": "S1", "tag": "SmallMap"}, {"name": "S2", "tag": "SmallMap"}, {"name": "S3", "tag": "SmallMap"}]},
      {"name": "Off", "active": false, "children": [{"name": "S4", "tag": "SmallMap"}]},
      {"name": "Loop", "components": [{"type": "MapLoop", "fields": {"Large": ["Sections/L1", null, "Sections/L2"],
        "Small": [], "ObjectX": ["Sections/L1", null]}}]}]})J");
  // Meets each rule with the least that is allowed, three active sections per tag and one entry in
  // Small and ObjectX, so a false report would name this scene.
  library.addSceneText("Full", R"J({"objects": [
      {"name": "Sequence", "components": [{"type": "Test", "fields": {"Party": "Party"}}]},
      {"name": "Party", "active": false},
      {"name": "L1", "tag": "LargeMap"}, {"name": "L2", "tag": "LargeMap"}, {"name": "L3", "tag": "LargeMap"},
      {"name": "S1", "tag": "SmallMap"}, {"name": "S2", "tag": "SmallMap"}, {"name": "S3", "tag": "SmallMap"},
      {"name": "Loop", "components": [{"type": "MapLoop", "fields": {"Large": ["L1", "L2", "L3"],
        "Small": ["S1"], "ObjectX": ["S2"], "Party": "Party"}}]}]})J");
  const std::vector<std::string> problems = library.checkAll(world);
  // Counts the problems that contain the text. Comparing with 1 therefore catches a rule reported
  // twice as well as one not reported.
  auto count = [&](const std::string& text) {
    return std::count_if(problems.begin(), problems.end(),
                         [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  EXPECT_EQ(count("component 'Test', field 'Large': needs at least 3 objects tagged \"LargeMap\" active at load, "
                  "found 2 (1 more start inactive"),
            1)
      << ::testing::PrintToString(problems);
  EXPECT_EQ(count("component 'Test', field 'Small'"), 0);  // S4 under an inactive parent is not counted, nor needed
  EXPECT_EQ(count("component 'MapLoop', field 'Large': entry 1 is not set"), 1);
  EXPECT_EQ(count("component 'MapLoop', field 'Small': needs at least 1 entries, has 0"), 1);
  EXPECT_EQ(count("component 'MapLoop', field 'ObjectX': entry 1 is not set"), 1);
  EXPECT_EQ(count("component 'MapLoop', field 'Party': not set"), 1);
  EXPECT_EQ(count("Full.json"), 0) << ::testing::PrintToString(problems);
}
