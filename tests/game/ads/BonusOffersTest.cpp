/*
 * Checks how an activator brings up offers one at a time and how an offer switches itself off and
 * asks for the next. The DeActiveWaitAds on an offer waits out its time, hides the offer and calls
 * Pressed() on the activator, which draws an index and brings that offer after the spawn time. A
 * test sets the times through build(), makes those it does not study very long, switches the
 * activator on and counts the offers as frames pass.
 */
#include <vector>

#include "AdsFixture.h"
#include "engine/core/ContentCheck.h"
#include "game/ads/BonusRewardeActivated.h"
#include "game/menus/DeActiveWaitAds.h"

namespace {

// An activator over `count` offers, each carrying a DeActiveWaitAds back to it (unless told
// not to); frames of 0.1 s.
class BonusOffers : public AdsFixture {
 protected:
  BonusRewardeActivated* build(int count, float delay, float deActive, float spawn, float offerLife,
                               bool withWaits = true) {
    engine::SceneObject* host = make("Bonus", 0, 0);
    activator = host->addComponent<BonusRewardeActivated>();
    // The same value at both ends of a range takes the chance out of it, so the times can be
    // checked closely.
    activator->MinDelay = activator->MaxDelay = delay;
    activator->MinTime = activator->MaxTime = spawn;
    activator->DeActivetime = deActive;
    for (int i = 0; i < count; ++i) {
      engine::SceneObject* o = make("Offer" + std::to_string(i), 0, 0);
      if (withWaits) {
        auto* wait = o->addComponent<DeActiveWaitAds>();
        wait->DeActivetime = offerLife;
        wait->Adsscript = engine::Ref<BonusRewardeActivated>(activator);
      }
      offers.push_back(o);
      activator->BounsAds.emplace_back(o);
    }
    return activator;
  }
  int offersOn() const {
    int n = 0;
    for (auto* o : offers) n += o->activeSelf();
    return n;
  }
  // Game time (from the first frame at 0.1 s) at which the number of offers on becomes `n`.
  double whenOffersOn(int n, int limit = 400) {
    for (int i = 0; i < limit; ++i) {
      step(1);
      if (offersOn() == n) return world.time.time;
    }
    // Not reached within the limit: -1 is far from any expected time, so the caller's check fails.
    return -1.0;
  }

  BonusRewardeActivated* activator = nullptr;
  std::vector<engine::SceneObject*> offers;
};

TEST_F(BonusOffers, FirstOfferComesAfterTheDelayAndGoesAtTheSwitchOffTime) {
  // The waits start in the first frame, at 0.1 s, which turns 2 and 10 into 2.1 and 10.1. The
  // offer's own 100 s plays no part.
  build(3, 2.f, 10.f, 5.f, 100.f);
  on(&activator->object());
  EXPECT_NEAR(whenOffersOn(1), 2.1, 1e-4);
  EXPECT_TRUE(offers[std::size_t(activator->currentOffer())]->activeSelf());
  EXPECT_NEAR(whenOffersOn(0), 10.1, 1e-4);
}

TEST_F(BonusOffers, SwitchOffBeforeTheFirstOfferLeavesThatOfferOn) {
  build(2, 3.f, 1.f, 5.f, 100.f);
  on(&activator->object());
  // These 5 s cover the switch-off at about 1 s and the offer at about 3 s, so a switch-off that
  // came again after the offer would be noticed.
  step(50);
  EXPECT_EQ(offersOn(), 1);
}

TEST_F(BonusOffers, OffersFollowOneAnotherOneAtATime) {
  // Each offer stays 1 s, then the next comes 2 s after it went.
  build(3, 0.5f, 1000.f, 2.f, 1.f);
  on(&activator->object());
  int most = 0, appearances = 0, previous = 0;
  for (int i = 0; i < 300; ++i) {
    step(1);
    const int now = offersOn();
    most = std::max(most, now);
    appearances += now > previous;
    previous = now;
  }
  EXPECT_EQ(most, 1);
  // One every 3 s over 30 s (1 s on, 2 s off), the first at 0.5 s.
  EXPECT_GE(appearances, 9);
  // 30 s over a cycle of 3 s gives 10; one either way allows for waits that end on a frame
  // boundary.
  EXPECT_LE(appearances, 11);
}

TEST_F(BonusOffers, PressesWhileTheNextOfferWaitsAreIgnored) {
  // Delays of 1000 s keep the first timed offer away, so whatever appears comes from the presses.
  build(3, 1000.f, 1000.f, 5.f, 1000.f, false);
  on(&activator->object());
  step(1);
  activator->Pressed();
  const int drawn = activator->currentOffer();
  step(10);
  activator->Pressed();
  activator->Pressed();
  EXPECT_EQ(activator->currentOffer(), drawn) << "no new draw while one is pending";
  step(60);
  EXPECT_EQ(offersOn(), 1);
  EXPECT_TRUE(offers[std::size_t(drawn)]->activeSelf());
}

TEST_F(BonusOffers, APressBringsTheNewlyDrawnOfferAfterSpawnTime) {
  build(3, 1000.f, 1000.f, 5.f, 1000.f, false);
  on(&activator->object());
  step(1);
  const double pressedAt = world.time.time;
  activator->Pressed();
  const int drawn = activator->currentOffer();
  // The wait may end up to one 0.1 s frame late, hence the tolerance.
  EXPECT_NEAR(whenOffersOn(1) - pressedAt, 5.0, 0.1 + 1e-4);
  EXPECT_TRUE(offers[std::size_t(drawn)]->activeSelf());
  EXPECT_FALSE(activator->nextOfferPending());
}

TEST_F(BonusOffers, EmptyListDoesNothing) {
  build(0, 0.f, 0.f, 0.f, 0.f);
  on(&activator->object());
  step(5);
  activator->Pressed();
  activator->Spawn();
  step(5);
  EXPECT_FALSE(activator->nextOfferPending());
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(BonusOffers, PausedNothingAdvancesAndOneCallFollowsTheResume) {
  // The spawn time of 1000 s keeps the next offer waiting, so the call made when the 1 s offer
  // ends can be seen in nextOfferPending().
  build(1, 0.5f, 1000.f, 1000.f, 1.f);
  on(&activator->object());
  EXPECT_NEAR(whenOffersOn(1), 0.6, 1e-4);
  world.time.timeScale = 0.f;
  step(200);
  EXPECT_EQ(offersOn(), 1) << "no wait runs down while paused";
  EXPECT_FALSE(activator->nextOfferPending());
  world.time.timeScale = 1.f;
  step(20);
  EXPECT_EQ(offersOn(), 0);
  EXPECT_TRUE(activator->nextOfferPending()) << "the offer called Pressed once";
}

TEST_F(BonusOffers, OfferWaitRepeatsOnEveryActivationAndWithoutActivatorOnlyHides) {
  engine::SceneObject* offer = make("Offer", 0, 0);
  auto* wait = offer->addComponent<DeActiveWaitAds>();
  wait->DeActivetime = 1.f;
  for (int round = 0; round < 2; ++round) {
    on(offer);
    // The offer is still on after 0.9 s of its 1 s and off by 1.2 s; round two passes only if the
    // wait starts afresh.
    step(9);
    EXPECT_TRUE(offer->activeSelf()) << round;
    step(3);
    EXPECT_FALSE(offer->activeSelf()) << round;
  }
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(BonusOffers, CheckWantsEveryOfferToSwitchItselfOffBackHere) {
  build(2, 1.f, 1.f, 1.f, 1.f);
  // Only the second offer loses its way back, so the single error has to name index 1.
  offers[1]->getComponent<DeActiveWaitAds>()->Adsscript = {};
  engine::ContentCheck check("Game.json", {&activator->object(), offers[0], offers[1]});
  check.run();
  ASSERT_EQ(check.errors().size(), 1u);
  EXPECT_NE(check.errors()[0].find("BounsAds[1]"), std::string::npos) << check.errors()[0];
  EXPECT_NE(check.errors()[0].find("DeActiveWaitAds"), std::string::npos);
}

}  // namespace
