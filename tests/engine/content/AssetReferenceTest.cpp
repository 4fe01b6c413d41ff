// Asset names in content (sprites, clips, controllers, fonts) are checked when a file loads, and
// a name defined twice is a content error.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/Animator.h"
#include "engine/content/ContentLibrary.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// A small image that loads without complaint. The index check opens the listed sprite files, so
// the good ones need real SVG content.
constexpr const char* kSquareSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10"/></svg>)";

// A content folder on disk with two sprites, a clip keyed on one of them and a controller.
class AssetReferences : public ::testing::Test {
 protected:
  // Builds a valid folder that each test then breaks in its own way. The chain runs from
  // controller Hero to clip Blink to sprites hero and wall, so a test can put a fault at any step
  // of it.
  void SetUp() override {
    // The process id and the test name keep tests that run at the same time out of each other's
    // folders; the removal below clears what an earlier run with the same id may have left.
    root = fs::temp_directory_path() / ("velorra-assets-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    write("sprites/sprites.json", R"J({"sprites": {"hero": {"file": "hero.svg"}, "wall": {"file": "wall.svg"}}})J");
    // other.svg is on disk but not in the manifest. It serves as the second file for 'hero' in the
    // test of duplicate names.
    for (const char* svg : {"sprites/hero.svg", "sprites/wall.svg", "sprites/other.svg"}) write(svg, kSquareSvg);
    write("animations/Blink.anim.json", R"J({"length": 1, "curves": [
      {"component": "SpriteRenderer", "field": "sprite", "keys": [[0, "hero"], [0.5, "wall"]]}]})J");
    write("animations/Hero.controller.json", R"J({"states": [{"name": "Idle", "clip": "Blink"}]})J");
    world.log.echo = false;
    // A scene can use only component types the world knows, so each type named in the JSON of
    // these tests is added here.
    world.types.add<SpriteRenderer>();
    world.types.add<ParticleSystem>();
    world.types.add<Image>();
    world.types.add<Button>();
    world.types.add<Text>();
    world.types.add<Animation>();
    world.types.add<Animator>();
  }
  // The animation library and the registration go before the folder they were opened on is
  // deleted.
  void TearDown() override {
    animations.reset();
    contentRegistration.reset();
    fs::remove_all(root);
  }
  // Replaces a file that is already there, which is how tests swap the manifest. The stream is a
  // temporary, so the text is flushed and closed by the end of the statement and a following
  // open() reads all of it.
  void write(const std::string& relative, const std::string& text) {
    fs::create_directories((root / relative).parent_path());
    std::ofstream(root / relative) << text;
  }
  // Opens the folder as the world's content, with the animation content beside it as in a run.
  ContentLibrary& open() {
    // The old animation library and registration are dropped before the content library they were
    // set up with is replaced. In another order the world would for a while be registered with a
    // destroyed provider. Each call also ends the life of the library the previous call returned,
    // so a reference kept from before must not be used again.
    animations.reset();
    contentRegistration.reset();
    library = std::make_unique<ContentLibrary>(root.string());
    contentRegistration = world.provide<ContentProvider>(*library);
    // Made last, once the world has its content provider.
    animations = std::make_unique<AnimationLibrary>(world, root.string());
    return *library;
  }
  static std::string sceneWith(const std::string& component) {
    // Plain text joining: the argument must be one complete JSON object. The object is called
    // "Thing" because the tests look for that name in the messages.
    return R"J({"objects": [{"name": "Thing", "components": [)J" + component + "]}]}";
  }

  fs::path root;
  // Members are destroyed from the bottom up, so the world outlives the libraries and the
  // registration that refer to it.
  World world;
  std::unique_ptr<ContentLibrary> library;
  ServiceRegistration contentRegistration;
  std::unique_ptr<AnimationLibrary> animations;
};

TEST_F(AssetReferences, KnownNamesLoadAndNullMeansNone) {
  ContentLibrary& content = open();
  // Covers a name in a single field, a name in a list, a null and a field left out. Each asset
  // named here exists in the folder from SetUp, apart from the font, which has no file there.
  content.addSceneText("S", R"J({"objects": [
    {"name": "A", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "hero"}},
                                 {"type": "Animation", "fields": {"clip": "Blink", "clips": ["Blink"]}},
                                 {"type": "Animator", "fields": {"controller": "Hero"}}]},
    {"name": "B", "components": [{"type": "Image", "fields": {"sprite": null}},
                                 {"type": "Button", "fields": {"pressedSprite": "wall"}},
                                 {"type": "Text", "fields": {"font": "sans-bold"}}]}]})J");
  ASSERT_TRUE(world.loadSceneNow("S")) << world.log.lines().back().text;
  EXPECT_EQ(world.findByName("A")->getComponent<SpriteRenderer>()->sprite, "hero");
  // A null in the file becomes an empty name in the component.
  EXPECT_TRUE(world.findByName("B")->getComponent<Image>()->sprite.empty());
  EXPECT_TRUE(world.findByName("B")->getComponent<Text>()->font.bold());
  const std::string dump = world.dump().dump();
  // The dump turns the empty name back into null, so "no sprite" reads the same in both
  // directions.
  EXPECT_NE(dump.find("\"sprite\":null"), std::string::npos) << dump;
  EXPECT_TRUE(content.indexProblems().empty());
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(AssetReferences, MisspeltNameIsOneErrorNamingTheFieldInLoadAndCheck) {
  struct Case {
    const char* component;
    const char* field;
    const char* message;
  };
  // One case for each kind of asset, then one with a JSON value of the wrong type. List elements
  // count from 0, so "Wink", the second clip, is element 1.
  const Case cases[] = {
      {R"J({"type": "SpriteRenderer", "fields": {"sprite": "heor"}})J", "sprite", "unknown sprite 'heor'"},
      {R"J({"type": "ParticleSystem", "fields": {"sprite": "dot"}})J", "sprite", "unknown sprite 'dot'"},
      {R"J({"type": "Button", "fields": {"disabledSprite": "wal"}})J", "disabledSprite", "unknown sprite 'wal'"},
      {R"J({"type": "Animation", "fields": {"clip": "Blnk"}})J", "clip", "unknown animation clip 'Blnk'"},
      {R"J({"type": "Animation", "fields": {"clips": ["Blink", "Wink"]}})J", "clips",
       "element 1: unknown animation clip 'Wink'"},
      {R"J({"type": "Animator", "fields": {"controller": "Heroo"}})J", "controller",
       "unknown animator controller 'Heroo'"},
      {R"J({"type": "Text", "fields": {"font": "serif"}})J", "font", "unknown font 'serif'"},
      {R"J({"type": "Image", "fields": {"sprite": 3}})J", "sprite", "expected a sprite name, got an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // The world and its log are shared by all the cases; without this the count of one error below
    // would include those of the cases before.
    world.log.clear();
    ContentLibrary& content = open();
    content.addSceneText("S", sceneWith(c.component));
    // The same text must appear in the load error and in the check, so both name the field in the
    // same way.
    const std::string where = "field '" + std::string(c.field) + "': " + c.message;
    EXPECT_FALSE(world.loadSceneNow("S"));
    ASSERT_EQ(world.log.errorCount(), 1u);
    EXPECT_NE(world.log.lines().back().text.find("object 'Thing'"), std::string::npos);
    EXPECT_NE(world.log.lines().back().text.find(where), std::string::npos) << world.log.lines().back().text;
    // The scene added above is still in the library, and the check finds the same fault there
    // without a load.
    std::vector<std::string> problems = content.checkAll(world);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(where), std::string::npos) << problems[0];
  }
}

TEST_F(AssetReferences, ClipKeysAndControllerStatesNameKnownAssets) {
  // Flash is well formed but keys a sprite that does not exist. Broken names Flash, which puts the
  // fault two steps away from the scene, while Lost names a clip that is not there at all.
  write("animations/Flash.anim.json",
        R"J({"length": 1, "curves": [{"component": "SpriteRenderer", "field": "sprite", "keys": [[0, "heroo"]]}]})J");
  write("animations/Broken.controller.json", R"J({"states": [{"name": "Idle", "clip": "Flash"}]})J");
  write("animations/Lost.controller.json", R"J({"states": [{"name": "Idle", "clip": "Nowhere"}]})J");
  struct Case {
    const char* component;
    const char* cause;
  };
  // All three faulty files stay on disk in every case, yet each case expects one problem. A fault
  // the scene does not reach, such as Flash in the Lost case, must add no line of its own.
  const Case cases[] = {
      {R"J({"type": "Animation", "fields": {"clip": "Flash"}})J", "field 'curves[0].keys[0]': unknown sprite 'heroo'"},
      {R"J({"type": "Animator", "fields": {"controller": "Broken"}})J",
       "field 'curves[0].keys[0]': unknown sprite 'heroo'"},
      {R"J({"type": "Animator", "fields": {"controller": "Lost"}})J",
       "field 'states[0].clip': unknown animation clip 'Nowhere'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    world.log.clear();
    ContentLibrary& content = open();
    content.addSceneText("S", sceneWith(c.component));
    EXPECT_FALSE(world.loadSceneNow("S"));
    // The load error has to carry the innermost cause, even when the scene names only the
    // controller above it.
    EXPECT_TRUE(world.log.contains(c.cause));
    // The check lists the cause, not the scene and controller that fail because of it.
    ContentLibrary& fresh = open();
    // The library was opened anew, so the check starts without anything the failed load left
    // behind. The scene has to be added again because it lived only in the old library.
    fresh.addSceneText("S", sceneWith(c.component));
    std::vector<std::string> problems = fresh.checkAll(world);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find(c.cause), std::string::npos) << problems[0];
  }
}

// A label of a megabyte took minutes to lay out; past the limit it is a content error.
TEST_F(AssetReferences, LabelTextLongerThanTheLimitIsAContentError) {
  // The longest text that fits and the shortest that does not. The limit counts bytes, and each
  // 'a' is one byte.
  for (std::size_t bytes : {LabelText::kMaxBytes, LabelText::kMaxBytes + 1}) {
    SCOPED_TRACE(bytes);
    world.log.clear();
    ContentLibrary& content = open();
    content.addSceneText("S",
                         sceneWith(R"J({"type": "Text", "fields": {"text": ")J" + std::string(bytes, 'a') + "\"}}"));
    const bool fits = bytes <= LabelText::kMaxBytes;
    EXPECT_EQ(world.loadSceneNow("S"), fits);
    if (!fits) {
      // The numbers are written out, so a change of kMaxBytes has to be made in this message too.
      EXPECT_TRUE(
          world.log.contains("object 'Thing', component 'Text', field 'text': a text of 10001 bytes, more than the "
                             "10000 a label may hold"));
    }
  }
}

TEST_F(AssetReferences, ParticleCountOutsideTheLimitIsAContentError) {
  struct Case {
    // Kept as text because it is pasted into the JSON as it stands.
    const char* count;
    const char* error;  // "" loads
  };
  // Both ends of the range and a far larger number. The value must be refused, not clamped, and
  // the message gives back the number from the file.
  const Case cases[] = {{"10000", ""},
                        {"10001", "field 'maxParticles': expected 0 to 10000 particles, got 10001"},
                        {"-1", "field 'maxParticles': expected 0 to 10000 particles, got -1"},
                        {"100000000", "field 'maxParticles': expected 0 to 10000 particles, got 100000000"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    world.log.clear();
    ContentLibrary& content = open();
    content.addSceneText(
        "S", sceneWith(std::string(R"J({"type": "ParticleSystem", "fields": {"maxParticles": )J") + c.count + "}}"));
    // An empty error means the scene must load.
    EXPECT_EQ(world.loadSceneNow("S"), *c.error == '\0');
    if (*c.error) {
      EXPECT_TRUE(world.log.contains(std::string("object 'Thing', component 'ParticleSystem', ") + c.error));
    }
  }
}

TEST_F(AssetReferences, NamesDefinedTwiceAreContentErrors) {
  // Templates and clips clash by name across folders: the two Rockets lie in sibling folders, the
  // second Blink in a subfolder of the first one's.
  write("templates/a/Rocket.json", R"J({"name": "Rocket"})J");
  write("templates/b/Rocket.json", R"J({"name": "Rocket"})J");
  write("animations/more/Blink.anim.json", R"J({"length": 1})J");
  // Replaces the manifest from SetUp with one that has the key "hero" twice. Reading it into a
  // plain map would keep one entry and hide the clash, so the index has to notice the repeat while
  // reading.
  write("sprites/sprites.json", R"J({"sprites": {"hero": {"file": "hero.svg"}, "wall": {"file": "wall.svg"},
                                                 "hero": {"file": "other.svg"}}})J");
  ContentLibrary& content = open();
  // Compared as a whole, so the order counts too: clip, sprite, template, and within a line the
  // paths in sorted order.
  const std::vector<std::string> expected = {
      "animation clip 'Blink' is defined more than once: " + (root / "animations/Blink.anim.json").string() + ", " +
          (root / "animations/more/Blink.anim.json").string(),
      "sprite 'hero' is listed 2 times in " + (root / "sprites/sprites.json").string(),
      "template 'Rocket' is defined more than once: " + (root / "templates/a/Rocket.json").string() + ", " +
          (root / "templates/b/Rocket.json").string(),
  };
  EXPECT_EQ(content.indexProblems(), expected);
  // Neither copy wins: loading the name, or a field naming it, fails.
  EXPECT_EQ(content.stageTemplate(world, "Rocket"), nullptr);
  EXPECT_TRUE(world.log.contains("template 'Rocket' rejected: template 'Rocket' is defined more than once"));
  // A field naming a clashing asset must fail the scene as an unknown name would. The two kinds
  // word it differently, hence the two texts accepted below.
  for (const char* component : {R"J({"type": "SpriteRenderer", "fields": {"sprite": "hero"}})J",
                                R"J({"type": "Animation", "fields": {"clip": "Blink"}})J"}) {
    SCOPED_TRACE(component);
    content.addSceneText("S", sceneWith(component));
    // Cleared after the scene is added and before the load, so the clash found below comes from
    // this load and not from the rejected template.
    world.log.clear();
    EXPECT_FALSE(world.loadSceneNow("S"));
    EXPECT_TRUE(world.log.contains("is defined more than once") || world.log.contains("is listed 2 times"));
  }
  // The check lists each clash once, then the scene that names one.
  content.addSceneText("S", sceneWith(R"J({"type": "SpriteRenderer", "fields": {"sprite": "wall"}})J"));
  std::vector<std::string> problems = content.checkAll(world);
  EXPECT_EQ(std::vector<std::string>(problems.begin(), problems.begin() + 3), expected);
  // The scene now names 'wall', which is listed once, and it replaced the earlier "S". So the
  // three clashes are all there is.
  EXPECT_EQ(problems.size(), 3u);
}

TEST_F(AssetReferences, UnreadableSpriteListIsAnIndexProblem) {
  // The value after "hero" is missing, so the file does not parse.
  write("sprites/sprites.json", "{\"sprites\": {\"hero\": }");
  ContentLibrary& content = open();
  ASSERT_EQ(content.indexProblems().size(), 1u);
  EXPECT_NE(content.indexProblems()[0].find("sprites.json: malformed JSON at line 1"), std::string::npos)
      << content.indexProblems()[0];
  // Valid JSON, but the entries are not wrapped in "sprites". This must be reported as well, not
  // taken for an empty list.
  write("sprites/sprites.json", R"J({"hero": {"file": "hero.svg"}})J");
  ContentLibrary& flat = open();
  ASSERT_EQ(flat.indexProblems().size(), 1u);
  EXPECT_NE(flat.indexProblems()[0].find("field 'sprites'"), std::string::npos);
  // Nothing is read from the flat form, so the name stays unknown although an entry for it is in
  // the file.
  EXPECT_EQ(flat.assetProblem(AssetKind::Sprite, "hero"), "unknown sprite 'hero'");
}

// A run shows these as checkers; the index finds them without drawing anything.
TEST_F(AssetReferences, SpritesThatDoNotLoadAreIndexProblems) {
  // Only the declared size is wrong here, and the file itself is tiny. The check has to refuse it
  // by the numbers in the header.
  write("sprites/huge.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="30000" height="30000"></svg>)");
  // Ends in the middle of the opening tag.
  write("sprites/cut.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" wid)");
  // 'gone' has no file on disk, and 'hero' is the one entry that loads. Problems come in name
  // order, cut, gone, huge, and not in the order of this list.
  write("sprites/sprites.json", R"J({"sprites": {"hero": {"file": "hero.svg"}, "huge": {"file": "huge.svg"},
                                                 "cut": {"file": "cut.svg"}, "gone": {"file": "gone.svg"}}})J");
  ContentLibrary& content = open();
  const std::string manifest = (root / "sprites/sprites.json").string();
  const std::vector<std::string> problems = content.checkAll(world);
  ASSERT_EQ(problems.size(), 3u) << ::testing::PrintToString(problems);
  // The line must begin with the manifest and the entry's field, so the author knows which entry
  // to mend; the SVG's own fault follows.
  EXPECT_EQ(problems[0].rfind(manifest + ", field 'sprites.cut.file': ", 0), 0u) << problems[0];
  EXPECT_NE(problems[0].find("not closed"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("field 'sprites.gone.file': " + (root / "sprites/gone.svg").string() + ": cannot open"),
            std::string::npos)
      << problems[1];
  EXPECT_NE(problems[2].find("field 'sprites.huge.file': "), std::string::npos) << problems[2];
  EXPECT_NE(problems[2].find("declares 30000 x 30000, more than the 8192 x 8192"), std::string::npos) << problems[2];
}

TEST_F(AssetReferences, InMemoryContentAddsNamesToTheIndex) {
  // Uses its own library on a folder that does not exist, so every known name comes from
  // addAssetName.
  ContentLibrary content("/nonexistent");
  EXPECT_EQ(content.assetProblem(AssetKind::Sprite, "coin"), "unknown sprite 'coin'");
  content.addAssetName(AssetKind::Sprite, "coin");
  // An empty string means there is no problem with the name.
  EXPECT_EQ(content.assetProblem(AssetKind::Sprite, "coin"), "");
  // Names are kept apart by kind: a sprite 'coin' does not make a controller 'coin' known.
  EXPECT_EQ(content.assetProblem(AssetKind::AnimatorController, "coin"), "unknown animator controller 'coin'");
}

}  // namespace
