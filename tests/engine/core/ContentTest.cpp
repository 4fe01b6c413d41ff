/*
 * Loads scenes and templates from JSON text held in memory and checks what the world then holds,
 * or that a rejected file left it as it was. Small components record what they saw: Recorder
 * writes its create and activate calls to a journal shared by the whole program, TagFinder looks
 * up another object, SwitchOff disables one, and Ruled reports problems in a content check. The
 * journal gives the order of the lifecycle: fields are set first, then onCreate runs, then
 * activation. Other tests cover the limits on size and nesting, and a table of faulty scenes
 * checks the wording of each rejection.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Recorder.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/ContentCheck.h"

using engine::ContentLibrary;
using engine::SceneObject;
using engine::World;

namespace {

// Looks up an object by tag on creation, and notes how far the journal was then.
class TagFinder : public engine::Component {
 public:
  std::string tag;
  engine::Ref<SceneObject> found;
  std::size_t journalAtCreate = 0;
  void onCreate() override {
    found.reset(world().findWithTag(tag));
    // 0 means that no Recorder had been created yet, so the object found was there before its own
    // components started.
    journalAtCreate = Recorder::journal().size();
  }
  // Only the tag can be set from a file; the other two members are results for the test to read.
  static void describe(engine::TypeInfo<TagFinder>& t) { t.name("TagFinder").field("tag", &TagFinder::tag); }
};

// Switches another object off on creation.
class SwitchOff : public engine::Component {
 public:
  engine::Ref<SceneObject> target;
  // Uses the target without a check, which relies on references being resolved before any onCreate
  // runs.
  void onCreate() override { target->setActive(false); }
  static void describe(engine::TypeInfo<SwitchOff>& t) { t.name("SwitchOff").field("target", &SwitchOff::target); }
};

// A rule on its own field and on the file: a negative count is an error, zero a warning, and
// the file must hold an object tagged "GameController".
class Ruled : public engine::Component {
 public:
  // The default breaks neither rule on the count, so a Ruled without fields can fail only for want
  // of a GameController.
  int count = 1;
  void onCheck(engine::ContentCheck& check) const override {
    if (count < 0) check.error(*this, "count", "must not be negative");
    if (count == 0) check.warning(*this, "count", "spawns nothing");
    // The empty field name puts the error on the component as a whole, since no single field is at
    // fault.
    if (check.findAllWithTag("GameController").empty()) check.error(*this, "", "needs a GameController");
  }
  static void describe(engine::TypeInfo<Ruled>& t) { t.name("Ruled").field("count", &Ruled::count); }
};

// World with a purely in-memory library: the folder does not exist, so tests see just the scenes
// and templates they add and the ones from SetUp.
class Content : public ::testing::Test {
 protected:
  void SetUp() override {
    world.log.echo = false;
    // The journal outlives the fixture, so entries from the test before have to go first.
    Recorder::journal().clear();
    world.types.add<Recorder>();
    world.types.add<TagFinder>();
    world.types.add<SwitchOff>();
    world.types.add<Ruled>();
    // Files name tags and layers by text and are rejected if the name is not listed here. A layer
    // is stored as its place in the list, so "Ground" becomes 1.
    world.project.tags = {"Untagged", "Player", "GameController"};
    world.project.layers = {"Default", "Ground"};
    contentService = world.provide<engine::ContentProvider>(library);
    library.addTemplateText("Rocket",
                            R"J({"name": "Rocket", "components": [{"type": "Recorder", "fields": {"label": "rocket"}}],
      "children": [{"name": "Flame"}]})J");
    // The hero refers to Canvas/Panel, which comes later in the file, so references can be
    // resolved only once all the objects exist. The rocket is a template instance with its own
    // name, position and one overridden field.
    library.addSceneText("A", R"J({"objects": [
      {"name": "Hero", "tag": "Player", "layer": "Ground", "position": [1, 2, 0],
       "components": [{"type": "Recorder", "fields": {"label": "hero", "value": 4, "target": "Canvas/Panel",
                        "targets": ["Canvas", "Canvas/Panel"]}}]},
      {"name": "Canvas", "children": [{"name": "Panel", "active": false}]},
      {"template": "Rocket", "name": "Rocket (1)", "position": [5, 0, 0], "overrides": {"Recorder": {"value": 9}}}
    ]})J");
    library.addSceneText(
        "B", R"J({"objects": [{"name": "Other", "components": [{"type": "Recorder", "fields": {"label": "b"}}]}]})J");
  }
  World world;
  ContentLibrary library{"/nonexistent"};
  // Declared last, so it is destroyed first and the world loses its provider while the library is
  // still alive.
  engine::ServiceRegistration contentService;
};

TEST_F(Content, SceneFileBuildsObjectsFieldsReferencesAndTemplates) {
  ASSERT_TRUE(world.loadSceneNow("A"));
  EXPECT_EQ(world.sceneName(), "A");
  SceneObject* hero = world.findWithTag("Player");
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->layer, 1);
  EXPECT_FLOAT_EQ(hero->position().y, 2.f);
  auto* r = hero->getComponent<Recorder>();
  EXPECT_EQ(r->value, 4);
  EXPECT_EQ(r->target.get(), world.findPath("Canvas/Panel"));
  ASSERT_EQ(r->targets.size(), 2u);
  EXPECT_EQ(r->targets[0].get(), world.findPath("Canvas"));
  EXPECT_FALSE(world.findPath("Canvas/Panel")->activeInHierarchy());
  SceneObject* rocket = world.findByName("Rocket (1)");
  ASSERT_NE(rocket, nullptr);
  // The override sets value alone. The label still comes from the template, which is why the
  // journal below says "rocket".
  EXPECT_EQ(rocket->getComponent<Recorder>()->value, 9);
  EXPECT_NE(rocket->find("Flame"), nullptr);
  // Every component was created after all fields were set, and activated after every onCreate.
  EXPECT_EQ(Recorder::journal(),
            (std::vector<std::string>{"hero.create", "rocket.create", "hero.activate", "rocket.activate"}));
}

TEST_F(Content, OnCreateFindsObjectsLaterInTheSceneFile) {
  // The order of the objects matters: the camera comes before the hero it looks for, and the
  // switch before the panel it turns off.
  library.addSceneText("Whole", R"J({"objects": [
    {"name": "Camera", "components": [{"type": "TagFinder", "fields": {"tag": "Player"}}]},
    {"name": "Switch", "components": [{"type": "SwitchOff", "fields": {"target": "Panel"}}]},
    {"name": "Panel", "components": [{"type": "Recorder", "fields": {"label": "panel"}}]},
    {"name": "Hero", "tag": "Player", "components": [{"type": "Recorder", "fields": {"label": "hero"}}]}
  ]})J");
  ASSERT_TRUE(world.loadSceneNow("Whole"));
  auto* finder = world.findByName("Camera")->getComponent<TagFinder>();
  EXPECT_EQ(finder->found.get(), world.findByName("Hero"));
  EXPECT_EQ(finder->journalAtCreate, 0u) << "the look-up ran before the hero's own onCreate";
  // The panel was switched off by an earlier onCreate: created when it is next switched on.
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"hero.create", "hero.activate"}));
  SceneObject* panel = world.findPath("Panel");
  ASSERT_NE(panel, nullptr);
  // The delayed onCreate runs now, followed at once by the activation.
  panel->setActive(true);
  EXPECT_EQ(Recorder::journal(),
            (std::vector<std::string>{"hero.create", "hero.activate", "panel.create", "panel.activate"}));
}

TEST_F(Content, OnCreateFindsObjectsLaterInTheSpawnedTemplate) {
  // The same look-up inside a template: the leader comes before the flag it has to find, so the
  // whole template must be built before any onCreate.
  library.addTemplateText("Squad", R"J({"name": "Squad", "children": [
    {"name": "Leader", "components": [{"type": "TagFinder", "fields": {"tag": "GameController"}}]},
    {"name": "Flag", "tag": "GameController", "components": [{"type": "Recorder", "fields": {"label": "flag"}}]}
  ]})J");
  ASSERT_TRUE(world.loadSceneNow("B"));
  // Drops the entries of scene B's own Recorder, so the journal holds the spawn alone.
  Recorder::journal().clear();
  SceneObject* squad = world.spawn({"Squad"});
  ASSERT_NE(squad, nullptr);
  auto* finder = squad->require("Leader").getComponent<TagFinder>();
  EXPECT_EQ(finder->found.get(), &squad->require("Flag"));
  EXPECT_EQ(finder->journalAtCreate, 0u);
  EXPECT_EQ(Recorder::journal(), (std::vector<std::string>{"flag.create", "flag.activate"}));
}

TEST_F(Content, SpawnedTemplateCopiesAreIndependent) {
  ASSERT_TRUE(world.loadSceneNow("A"));
  SceneObject* parent = world.findByName("Hero");
  SceneObject* a = world.spawn({"Rocket"}, {3, 0, 0}, glm::quat(1, 0, 0, 0));
  SceneObject* b = world.spawn({"Rocket"}, {4, 1, 0}, glm::quat(1, 0, 0, 0), parent);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(b->parent(), parent);
  // The position given to spawn is in world space even with a parent. The hero stands at x = 1, so
  // a local reading would give 5.
  EXPECT_NEAR(b->position().x, 4.f, 1e-5);
  a->getComponent<Recorder>()->value = 1;
  // The template sets no value, so b still has the default, and the write to a did not reach it.
  EXPECT_EQ(b->getComponent<Recorder>()->value, 0);
  EXPECT_EQ(world.spawn({"Missing"}, {0, 0, 0}, glm::quat(1, 0, 0, 0)), nullptr);
  EXPECT_TRUE(world.log.contains("no template named 'Missing'"));
}

TEST_F(Content, SceneLoadReplacesTheSceneAtFrameEndAndKeepsSurvivors) {
  ASSERT_TRUE(world.loadSceneNow("A"));
  SceneObject* keep = world.createObject("Music");
  world.keepOnLoad(keep);
  engine::Ref<SceneObject> hero(world.findByName("Hero"));
  int flushes = 0;
  // Added after the first load, so it counts only the loads below. The one to "Missing" must not
  // call it, which leaves a single call for B.
  world.beforeSceneLoad.push_back([&] { ++flushes; });
  // A paused world shows both sides: the failed load must leave the speed alone, and the
  // successful one must reset it.
  world.time.timeScale = 0.f;
  world.loadScene("Missing");  // unknown: nothing changes
  world.runFrame(0.016);
  EXPECT_EQ(world.sceneName(), "A");
  EXPECT_EQ(world.time.timeScale, 0.f);
  world.loadScene("B");
  EXPECT_EQ(world.sceneName(), "A");  // not yet
  world.runFrame(0.016);
  EXPECT_EQ(world.sceneName(), "B");
  EXPECT_EQ(world.time.timeScale, 1.f) << "a new scene starts at normal speed";
  // The old scene's object is gone, and the Ref reports that instead of pointing at freed memory.
  EXPECT_FALSE(hero);
  EXPECT_EQ(world.findByName("Music"), keep);
  EXPECT_NE(world.findByName("Other"), nullptr);
  EXPECT_EQ(flushes, 1);
}

TEST_F(Content, RejectedFileLineNamesObjectAndComponentApart) {
  library.addSceneText(
      "Bad",
      R"J({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Recorder", "fields": {"valu": 1}}]}]}]})J");
  EXPECT_FALSE(world.loadSceneNow("Bad"));
  const engine::Log::Line& line = world.log.lines().back();
  EXPECT_EQ(line.severity, engine::Log::Severity::Error);
  // The log line keeps the object's full path and the component as separate values, so a reader
  // need not take the message text apart.
  EXPECT_EQ(line.object, "X/Y");
  EXPECT_EQ(line.component, "Recorder");
}

// Objects nested `depth` levels below one root called "L0".
std::string nestedObject(int depth) {
  // Opens depth objects and closes them after the leaf, which makes depth + 1 levels in all. With
  // depth 1 the result is L0 holding Leaf. A loop and not recursion, so the 20000 levels used
  // below need no deep stack here.
  std::string json, close;
  for (int i = 0; i < depth; ++i) {
    json += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    close += "]}";
  }
  return json + R"({"name": "Leaf"})" + close;
}

// Template T<k> holds ten instances of T<k-1>: T<k> is 11...1 objects (k+1 ones).
void addFanOutTemplates(ContentLibrary& library, int levels) {
  library.addTemplateText("T0", R"({"name": "T0"})");
  for (int k = 1; k <= levels; ++k) {
    std::string children;
    // Each level adds ten copies of the one below plus its own root: T1 has 11 objects, T2 has 111
    // and T4 has 11111.
    for (int i = 0; i < 10; ++i)
      children += std::string(i ? ", " : "") + R"({"template": "T)" + std::to_string(k - 1) + R"(", "name": "c)" +
                  std::to_string(i) + R"("})";
    library.addTemplateText("T" + std::to_string(k),
                            R"({"name": "T)" + std::to_string(k) + R"(", "children": [)" + children + "]}");
  }
}

TEST_F(Content, TemplatesThatExpandTooFarAreRejectedNamingFileAndObject) {
  addFanOutTemplates(library, 7);  // T7 would be eleven million objects
  library.addSceneText("Fan", R"J({"objects": [{"template": "T7", "name": "Fan"}]})J");
  ASSERT_TRUE(world.loadSceneNow("B"));
  // The text is small and only the expansion is huge, so the count must stop the load on the way
  // and not after everything is built.
  EXPECT_FALSE(world.loadSceneNow("Fan"));
  // The rejected load left scene B in place.
  EXPECT_EQ(world.sceneName(), "B");
  EXPECT_TRUE(world.log.contains("more than 50000 objects in one scene load or template spawn"));
  // Named where the scene instances it, with the templates that lead there.
  EXPECT_TRUE(world.log.contains("<scene Fan>: object 'Fan', field 'template': template 'T7': template 'T6': "))
      << world.log.lines().back().text;
  // Spawning straight from code is held to the same limit as a scene.
  EXPECT_EQ(world.spawn({"T7"}), nullptr);
  // The limit counts one load at a time: a spawn of 11 111 objects works, again and again.
  EXPECT_NE(world.spawn({"T4"}), nullptr);
  EXPECT_NE(world.spawn({"T4"}), nullptr);
}

TEST_F(Content, ObjectsNestedTooDeepAreRejectedWithoutRunningOutOfStack) {
  struct Case {
    const char* name;
    std::string scene;
    bool loads;
  };
  // 41 levels, within the limit by itself; it is used for the combined depth at the end.
  library.addTemplateText("Deep", nestedObject(40));
  // kMaxNestingDepth - 1 parents plus the leaf make exactly the 64 levels allowed, and one parent
  // more is too many. The last scene is deep enough to show that reading stops at the limit and
  // does not recurse to the bottom.
  const Case cases[] = {
      {"at the limit", R"({"objects": [)" + nestedObject(ContentLibrary::kMaxNestingDepth - 1) + "]}", true},
      {"one more", R"({"objects": [)" + nestedObject(ContentLibrary::kMaxNestingDepth) + "]}", false},
      {"twenty thousand", R"({"objects": [)" + nestedObject(20000) + "]}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this a later case could find its message among the lines of an earlier one.
    world.log.clear();
    library.addSceneText("Deep", c.scene);
    EXPECT_EQ(world.loadSceneNow("Deep"), c.loads);
    if (!c.loads) {
      EXPECT_TRUE(world.log.contains("<scene Deep>"));
      EXPECT_TRUE(world.log.contains("objects nest more than 64 levels deep"));
    }
  }
  // 30 levels of scene around a template of 40 levels is 70 levels.
  std::string around = nestedObject(30);
  // Swaps the innermost object for an instance of the template. 16 is the length of the leaf's
  // text, so the braces around it stay balanced.
  around.replace(around.find(R"({"name": "Leaf"})"), 16, R"({"template": "Deep"})");
  library.addSceneText("Around", R"({"objects": [)" + around + "]}");
  world.log.clear();
  EXPECT_FALSE(world.loadSceneNow("Around"));
  EXPECT_TRUE(world.log.contains("objects nest more than 64 levels deep"));
  // The message names the field that brought the template in, since neither file is too deep by
  // itself.
  EXPECT_TRUE(world.log.contains("field 'template': template 'Deep': objects nest"));
}

TEST_F(Content, CheckReportsTheLimitsOfEveryFile) {
  // T6 comes to 1111111 objects.
  addFanOutTemplates(library, 6);
  library.addSceneText("Deep", R"({"objects": [)" + nestedObject(20000) + "]}");
  const std::vector<std::string> problems = library.checkAll(world);
  // Searches for a line instead of counting them, because other files break the limits too: T5,
  // with 111111 objects, is already over.
  auto mentions = [&](const std::string& text) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& p) { return p.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(mentions("scene 'Deep' rejected")) << ::testing::PrintToString(problems);
  EXPECT_TRUE(mentions("template 'T6' rejected")) << ::testing::PrintToString(problems);
}

TEST_F(Content, CheckRunsTheRulesOfComponentsInScenesAndTemplates) {
  // Boss satisfies the search for a GameController although it is inactive. Spawner then breaks
  // the rule with an error, and Quiet gets a warning only.
  library.addSceneText("Rules", R"J({"objects": [
      {"name": "Boss", "tag": "GameController", "active": false},
      {"name": "Spawner", "components": [{"type": "Ruled", "fields": {"count": -1}}]},
      {"name": "Quiet", "components": [{"type": "Ruled", "fields": {"count": 0}}]}]})J");
  // No object in this template has the tag, and the check looks at each file by itself, so the
  // Boss in the scene does not help.
  library.addTemplateText("Lonely", R"J({"name": "Lonely", "components": [{"type": "Ruled"}]})J");
  const std::vector<std::string> problems = library.checkAll(world);
  // Counts the lines that hold the text, so a problem reported twice fails the test just as a
  // missing one does.
  auto has = [](const std::vector<std::string>& lines, const std::string& text) {
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  // The staged file is searched whether its objects start active or not.
  EXPECT_EQ(has(problems, "object 'Spawner', component 'Ruled', field 'count': must not be negative"), 1)
      << ::testing::PrintToString(problems);
  // Once, for Lonely. The two Ruled components in the scene find Boss.
  EXPECT_EQ(has(problems, "needs a GameController"), 1) << ::testing::PrintToString(problems);
  EXPECT_EQ(has(problems, "Lonely"), 1);
  EXPECT_EQ(has(library.checkWarnings(), "object 'Quiet', component 'Ruled', field 'count': spawns nothing"), 1)
      << ::testing::PrintToString(library.checkWarnings());
  // Warnings are kept apart from the problems that checkAll returns.
  EXPECT_EQ(has(problems, "spawns nothing"), 0);
}

// One faulty scene. The name becomes part of the test's name, so it has to be unique and made of
// letters, digits or underscores. The expected text may be any part of the log line.
struct BadCase {
  const char* name;
  const char* json;
  const char* expected;
};

class BadContent : public Content, public ::testing::WithParamInterface<BadCase> {};

// Loads a good scene first, so there is something to lose. A load that succeeds resets the time
// scale to 1, so the 0 set here shows whether a rejected file got as far as changing the world.
TEST_P(BadContent, IsRejectedNamingWhereAndTheWorldIsUnchanged) {
  ASSERT_TRUE(world.loadSceneNow("B"));
  library.addSceneText("Bad", GetParam().json);
  world.time.timeScale = 0.f;
  EXPECT_FALSE(world.loadSceneNow("Bad"));
  EXPECT_EQ(world.time.timeScale, 0.f);
  EXPECT_TRUE(world.log.contains(GetParam().expected)) << world.log.lines().back().text;
  EXPECT_EQ(world.sceneName(), "B");
  EXPECT_NE(world.findByName("Other"), nullptr);
}

// Columns count from 1: in "Malformed" the second comma of the second line is character 16. In
// "DanglingInList" element 0 is the object itself and resolves, so the error is about element 1.
// 1e39 fits a double but not a float, whose largest value is about 3.4e38, so it is refused where
// the field is set and the message names the field. 1e400 does not fit a double either and fails
// while the JSON is read, so the message names just the scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadContent,
    ::testing::Values(
        BadCase{"UnknownComponent", R"J({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})J",
                "object 'X', component 'Nope': unknown component type"},
        BadCase{
            "UnknownField",
            R"J({"objects": [{"name": "X", "children": [{"name": "Y", "components": [{"type": "Recorder", "fields": {"valu": 1}}]}]}]})J",
            "object 'X/Y', component 'Recorder', field 'valu': unknown field"},
        BadCase{"WrongType",
                R"J({"objects": [{"name": "X", "components": [{"type": "Recorder", "fields": {"value": "three"}}]}]})J",
                "field 'value': expected an integer, got a string"},
        BadCase{
            "Dangling",
            R"J({"objects": [{"name": "X", "components": [{"type": "Recorder", "fields": {"target": "Gone/Away"}}]}]})J",
            "field 'target': dangling reference: no object at path 'Gone/Away'"},
        BadCase{
            "DanglingInList",
            R"J({"objects": [{"name": "X", "components": [{"type": "Recorder", "fields": {"targets": ["X", "Y"]}}]}]})J",
            "field 'targets': element 1: dangling reference"},
        BadCase{"ReadOnly",
                R"J({"objects": [{"name": "X", "components": [{"type": "Recorder", "fields": {"frames": 3}}]}]})J",
                "field 'frames': run-time state"},
        BadCase{"Malformed", "{\"objects\": [\n  {\"name\": \"X\",,}\n]}", "malformed JSON at line 2, column 16"},
        BadCase{"UnknownTag", R"J({"objects": [{"name": "X", "tag": "Hero"}]})J",
                "field 'tag': tag 'Hero' is not in project.json"},
        BadCase{"UnknownLayer", R"J({"objects": [{"name": "X", "layer": "Sky"}]})J",
                "layer 'Sky' is not in project.json"},
        BadCase{"MisspeltSetting", R"J({"objects": [{"name": "X", "postion": [1, 2]}]})J",
                "field 'postion': unknown object setting"},
        BadCase{"MissingTemplate", R"J({"objects": [{"template": "Nope"}]})J", "no template named 'Nope'"},
        // Numbers past a float's range would load as infinity and reach the physics.
        BadCase{"PositionPastFloatRange", R"J({"objects": [{"name": "X", "position": [1e39, 0, 0]}]})J",
                "field 'transform': element 0: number 1e+39 is out of range"},
        BadCase{"ScalePastFloatRange", R"J({"objects": [{"name": "X", "scale": -1e39}]})J",
                "field 'transform': number -1e+39 is out of range"},
        BadCase{"RotationPastFloatRange", R"J({"objects": [{"name": "X", "rotation": 1e300}]})J",
                "field 'transform': number 1e+300 is out of range"},
        BadCase{"FloatFieldPastFloatRange",
                R"J({"objects": [{"name": "X", "components": [{"type": "Recorder", "fields": {"amount": 3.5e38}}]}]})J",
                "field 'amount': number 3.5e+38 is out of range"},
        BadCase{"NumberPastDoubleRange", R"J({"objects": [{"name": "X", "position": [1e400, 0, 0]}]})J",
                "<scene Bad>: number past a double's range: '1e400'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
