/*
 * Checks the advert components against a scripted service, so the test itself chooses whether an
 * advert finishes, is skipped, fails or is never ready. The usual path is a script, a component
 * that asks the service to show, some calls of step() in which the result comes back, and then a
 * look at its effects: the stored Money, markers switched on by action lists, log lines and
 * showsStarted(). The service gives its results only as frames run, so a test has to step before
 * it expects one.
 */
#include <stdexcept>
#include <vector>

#include "AdsFixture.h"
#include "engine/ads/LocalAdService.h"
#include "game/ads/AdsClicker.h"
#include "game/ads/AdsPickUpReward.h"
#include "game/ads/AdsSimple.h"
#include "game/ads/PUPZenoAds.h"
#include "game/ads/PUPZenoAdsRewarded.h"

namespace {

using engine::AdResult;
using engine::ScriptedAdService;

TEST(ScriptedAdScript, ReadsStepsAndNamesTheBadOne) {
  struct Case {
    const char* script;
    std::size_t steps;
    bool lastNever;
    AdResult lastResult;
    int lastFrames;
  };
  // Only the last step of each script is compared: "failed,finished:0,never" counts 3 steps and is
  // judged by its never. A step without a number has 0 frames.
  for (const Case& c : std::vector<Case>{{"finished", 1, false, AdResult::Finished, 0},
                                         {"skipped:30,failed", 2, false, AdResult::Failed, 0},
                                         {"failed,finished:0,never", 3, true, AdResult::Finished, 0},
                                         {"skipped:1000000", 1, false, AdResult::Skipped, 1000000}}) {
    const auto steps = ScriptedAdService::parse(c.script);
    ASSERT_EQ(steps.size(), c.steps) << c.script;
    EXPECT_EQ(steps.back().neverReady, c.lastNever) << c.script;
    if (!c.lastNever) {
      EXPECT_EQ(steps.back().result, c.lastResult) << c.script;
    }
    EXPECT_EQ(steps.back().frames, c.lastFrames) << c.script;
  }
  // Among the broken rules are an unknown word, a step left empty by a trailing comma, a missing
  // or negative number, a count on never and a number too big for an int.
  for (const char* bad :
       {"", "finish", "finished,", "skipped:", "skipped:-1", "skipped:1x", "never:3", "finished:99999999999"}) {
    try {
      // Only std::invalid_argument will do. The std::out_of_range that std::stoi throws for too
      // big a number would escape the catch and fail the test.
      ScriptedAdService::parse(bad);
      ADD_FAILURE() << "accepted '" << bad << "'";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find("advert step"), std::string::npos) << bad;
    }
  }
}

// The first show takes skipped:2, so its result is still absent after one frame and there after
// three. The refused second show gets Failed on the next frame and is not counted by
// showsStarted().
TEST_F(AdsFixture, ServiceResultsComeOnceBetweenFramesOneShowingAtATime) {
  ads.setScript("skipped:2,finished");
  std::vector<AdResult> first, second;
  ASSERT_TRUE(ads.isReady("rewardedVideo"));
  ads.show("rewardedVideo", [&](AdResult r) { first.push_back(r); });
  EXPECT_TRUE(first.empty()) << "never from inside show";
  EXPECT_FALSE(ads.isReady()) << "one showing at a time";
  ads.show({}, [&](AdResult r) { second.push_back(r); });
  step(1);
  EXPECT_EQ(second, std::vector<AdResult>{AdResult::Failed}) << "a show while one is on fails";
  EXPECT_TRUE(first.empty());
  step(2);
  EXPECT_EQ(first, std::vector<AdResult>{AdResult::Skipped});
  step(5);
  EXPECT_EQ(first.size(), 1u);
  EXPECT_TRUE(ads.isReady());
  EXPECT_EQ(ads.showsStarted(), 1);
}

TEST_F(AdsFixture, ServiceBeforeInitialisationOrNeverReadyShowsNothing) {
  ScriptedAdService fresh(world.log);
  EXPECT_FALSE(fresh.isReady());
  fresh.initialize("a", true);
  fresh.initialize("b", false);
  EXPECT_EQ(fresh.gameId(), "a") << "the first initialisation wins";
  EXPECT_TRUE(fresh.testMode());
  // The fixture has initialised this service, so here the script alone makes isReady() false.
  ads.setScript("never");
  EXPECT_FALSE(ads.isReady("rewardedVideo"));
}

// MoneyIncrease 50 on a balance of 10.
TEST_F(AdsFixture, RewardedAdvertPaysOnlyWhenFinished) {
  struct Case {
    const char* script;
    float money;
    bool rewardFired, errorFired;
    bool errorLine;
  };
  for (const Case& c : std::vector<Case>{{"finished", 60.f, true, false, false},
                                         {"skipped", 10.f, false, false, false},
                                         {"failed", 10.f, false, true, true}}) {
    ads.setScript(c.script);
    prefs.setFloat("Money", 10.f);
    // Made switched off, so a marker found on later proves that its action list ran.
    engine::SceneObject* reward = make("Reward", 0, 0);
    engine::SceneObject* error = make("Error", 0, 0);
    engine::SceneObject* button = make("Button", 0, 0);
    auto* ad = button->addComponent<PUPZenoAdsRewarded>();
    ad->MoneyIncrease = 50;
    ad->rewardActions = {switchOn(reward)};
    ad->ShowErorScreen = {switchOn(error)};
    on(button);
    // All three cases write to the same log, so errors are counted from here.
    const auto errorsBefore = world.log.errorCount();
    ad->ShowRewardedAd();
    step(2);
    EXPECT_FLOAT_EQ(prefs.getFloat("Money"), c.money) << c.script;
    EXPECT_EQ(reward->activeSelf(), c.rewardFired) << c.script;
    EXPECT_EQ(error->activeSelf(), c.errorFired) << c.script;
    EXPECT_EQ(world.log.errorCount() - errorsBefore, c.errorLine ? 1u : 0u) << c.script;
    for (engine::SceneObject* o : {reward, error, button}) world.destroy(o);
    step(1);
  }
  EXPECT_TRUE(logged("The ad was successfully shown."));
  EXPECT_TRUE(logged("The ad was skipped before reaching the end."));
  EXPECT_TRUE(logged("The ad failed to be shown."));
}

TEST_F(AdsFixture, RewardedAdvertNotReadyDoesNothing) {
  ads.setScript("never");
  prefs.setFloat("Money", 10.f);
  engine::SceneObject* error = make("Error", 0, 0);
  auto* ad = on(make("Button", 0, 0))->addComponent<PUPZenoAdsRewarded>();
  ad->MoneyIncrease = 50;
  // Unlike a failed show, an advert that is not ready must not run these actions.
  ad->ShowErorScreen = {switchOn(error)};
  ad->ShowRewardedAd();
  step(3);
  EXPECT_EQ(ads.showsStarted(), 0);
  EXPECT_FALSE(ad->showing());
  EXPECT_FALSE(error->activeSelf());
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 10.f);
}

TEST_F(AdsFixture, RewardedAdvertDoublePressAndStrayResultsPayOnce) {
  ads.setScript("finished:3");
  prefs.setFloat("Money", 0.f);
  auto* ad = on(make("Button", 0, 0))->addComponent<PUPZenoAdsRewarded>();
  ad->MoneyIncrease = 5;
  ad->ShowRewardedAd();
  ad->ShowRewardedAd();
  EXPECT_EQ(ads.showsStarted(), 1) << "a press while one shows does nothing";
  ad->HandleShowResult(AdResult::Finished);  // a stray result before the real one
  step(5);
  ad->HandleShowResult(AdResult::Finished);  // a repeated one after it
  // One real result and two stray ones at 5 each would give 15; a balance of 5 shows that just one
  // of them paid.
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 5.f);
  ad->ShowRewardedAd();
  step(5);
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 10.f) << "a later press shows again";
}

TEST_F(AdsFixture, RewardedResultAfterTheComponentIsGonePaysAndCallsNothingOfIt) {
  ads.setScript("finished:3");
  prefs.setFloat("Money", 1.f);
  engine::SceneObject* reward = make("Reward", 0, 0);
  engine::SceneObject* button = on(make("Button", 0, 0));
  auto* ad = button->addComponent<PUPZenoAdsRewarded>();
  ad->MoneyIncrease = 7;
  ad->rewardActions = {switchOn(reward)};
  ad->ShowRewardedAd();
  // The component goes while its advert is still on. The payment, 1 + 7 = 8, must arrive all the
  // same, so it cannot depend on the component, while the action list must not run.
  world.destroy(button);
  step(6);
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 8.f);
  EXPECT_FALSE(reward->activeSelf());
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(AdsFixture, PickUpRewardPlacesOneCopyAtItsPlace) {
  ads.setScript("finished");
  prefs.setFloat("Money", 3.f);
  engine::SceneObject* marker = make("Marker", 0, 0);
  // The button stands at (5, 5), so a gem placed relative to it could not be mistaken for one at
  // the fixed (0, 40, 0).
  auto* ad = on(make("Button", 5, 5))->addComponent<AdsPickUpReward>();
  ad->Reward = engine::TemplateRef{"Gem"};
  ad->rewardActions = {switchOn(marker)};
  ad->ShowRewardedAd();
  step(2);
  ASSERT_EQ(countNamed("Gem"), 1);
  engine::SceneObject* gem = world.findByName("Gem");
  EXPECT_EQ(gem->position(), glm::vec3(0.f, 40.f, 0.f));
  EXPECT_EQ(gem->parent(), nullptr);
  EXPECT_TRUE(marker->activeSelf());
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 3.f) << "no coins";
}

// The last advert time belongs to the class and outlives a test's world, so it is reset on both
// sides: before, against what earlier tests left, and after, for those that follow.
class OrdinaryAdverts : public AdsFixture {
 protected:
  OrdinaryAdverts() { PUPZenoAds::resetForLaunch(); }
  ~OrdinaryAdverts() override { PUPZenoAds::resetForLaunch(); }
  // A new copy, as a scene load makes one.
  void load(float minutes = 5.f) {
    engine::SceneObject* o = make("Ads", 0, 0);
    o->addComponent<PUPZenoAds>()->minutes = minutes;
    on(o);
  }
};

// With minutes at 5 the interval is 300 s, and the advert at 301 s starts it anew. The load at
// 551.2 s comes 250.2 s later and shows nothing; the one at 611.2 s comes 310.2 s later and shows
// the second.
TEST_F(OrdinaryAdverts, OnLoadAtMostOncePerIntervalForTheWholeClass) {
  step(1, 200.0);
  load();
  EXPECT_EQ(ads.showsStarted(), 0) << "200 s after launch";
  step(1, 101.0);
  load();
  EXPECT_EQ(ads.showsStarted(), 1) << "301 s after launch";
  step(2);
  load();  // another copy, as another scene has
  step(1, 250.0);
  load();
  EXPECT_EQ(ads.showsStarted(), 1) << "within 300 s of the last one";
  step(1, 60.0);
  load();
  EXPECT_EQ(ads.showsStarted(), 2);
}

TEST_F(OrdinaryAdverts, MinutesZeroShowsOnEveryLoadWhenReady) {
  step(1, 1.0);
  for (int i = 0; i < 3; ++i) {
    load(0.f);
    step(1);
  }
  EXPECT_EQ(ads.showsStarted(), 3);
  ads.setScript("never");
  step(1);
  // The clock has moved on since the last show, so a load that wrote the time without showing
  // would be caught.
  const double before = PUPZenoAds::lastAdTime();
  load(0.f);
  EXPECT_EQ(PUPZenoAds::lastAdTime(), before) << "nothing ready: the time is unchanged";
}

TEST_F(AdsFixture, ClickerShowsOnEveryTwentyFifthPressAndInitialisesOnce) {
  ScriptedAdService fresh(world.log);
  // Ends the fixture's registration first; with the next line alone, the second service would be
  // provided while the first was still registered.
  adsRegistration = {};
  adsRegistration = world.provide<engine::AdService>(fresh);
  world.project.adsAndroidGameId = "android-id";
  const std::size_t linesBefore = world.log.lines().size();
  auto* clicker = on(make("A", 0, 0))->addComponent<AdsClicker>();
  on(make("B", 0, 0))->addComponent<AdsClicker>();
  step(1);
  EXPECT_TRUE(fresh.initialized());
  EXPECT_EQ(fresh.gameId(), "android-id");
  EXPECT_FALSE(fresh.testMode());
  // Counted from linesBefore, so anything the fixture's own initialisation logged is left out; two
  // clickers must give one line.
  int infoLines = 0;
  for (std::size_t i = linesBefore; i < world.log.lines().size(); ++i)
    infoLines += world.log.lines()[i].text.rfind("adverts: initialised", 0) == 0;
  EXPECT_EQ(infoLines, 1);
  for (int press = 1; press <= 24; ++press) clicker->AdsButtonClick();
  EXPECT_EQ(prefs.getInt("T"), 24);
  EXPECT_EQ(fresh.showsStarted(), 0);
  clicker->AdsButtonClick();
  EXPECT_EQ(prefs.getInt("T"), 0);
  EXPECT_EQ(fresh.showsStarted(), 1);
  clicker->AdsButtonClick();
  EXPECT_EQ(prefs.getInt("T"), 1);
  // The counter is reset whether or not an advert was ready; a stored count out of range restarts.
  fresh.setScript("never");
  // One short of the 25th press, so the next one resets the counter with nothing to show.
  prefs.setInt("T", 24);
  clicker->AdsButtonClick();
  EXPECT_EQ(prefs.getInt("T"), 0);
  // Merely adding one would give -2; starting again from 0 gives 1.
  prefs.setInt("T", -3);
  clicker->AdsButtonClick();
  EXPECT_EQ(prefs.getInt("T"), 1);
  // fresh is a local and dies before the fixture, so its registration has to go first.
  adsRegistration = {};
}

TEST_F(AdsFixture, SimpleHarnessTestsTheReadinessOfWhatItShowsAndOnlyLogs) {
  ads.setScript("finished:1000,finished");
  prefs.setFloat("Money", 0.f);
  auto* harness = on(make("Harness", 0, 0))->addComponent<AdsSimple>();
  step(1);  // its first frame shows the default placement, which stays on
  EXPECT_EQ(ads.showsStarted(), 1);
  harness->AdsButton();
  EXPECT_EQ(ads.showsStarted(), 1) << "rewardedVideo is not ready while one shows";
  step(1010);
  EXPECT_GT(ads.showsStarted(), 2) << "then it shows whenever one is ready";
  // Switched off, it stops taking each ready advert in its own frames, which leaves one for the
  // button.
  harness->setEnabled(false);
  step(1);
  harness->AdsButton();
  step(1);
  EXPECT_TRUE(logged("player gain 5+ gems"));
  EXPECT_FLOAT_EQ(prefs.getFloat("Money"), 0.f) << "it grants nothing";
}

TEST(LocalAdverts, SkipButtonSitsInsideTheScreen) {
  // Widths of 4:3, 16:9 and 21:9 screens that are 720 high, the height checked below.
  for (float width : {960.f, 1280.f, 1680.f}) {
    const SDL_FRect b = engine::LocalAdService::skipButton(width);
    EXPECT_GT(b.x, width / 2.f);
    EXPECT_LE(b.x + b.w, width);
    EXPECT_LE(b.y + b.h, 720.f);
  }
}

}  // namespace
