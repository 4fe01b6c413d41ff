/*
 * Plays out what can become of a falling delivery: its pickup is collected, lands and leaves the
 * carrier, or expires. The fixture registers the deliveries as JSON templates, and the tests spawn
 * them by template name beside the health bar and bomb indicator that the base fixture has made.
 * Collection tests bring the hero and a weightless delivery together, while landing tests lay the
 * floor first and let the delivery drop. Effects appear as frames run, so the checks on health,
 * spawner flags and remaining objects come after frames().
 */
#include "PickupFixture.h"

#include "game/pickups/BombPickup.h"
#include "game/pickups/GiftPcikup.h"
#include "game/pickups/HealthPickup.h"
#include "game/pickups/HealthPickupAlone.h"
#include "game/pickups/HealthPickupX.h"
#include "game/pickups/HeartSpawner.h"
#include "game/pickups/PickupSpawner.h"
#include "game/pickups/VPcikup.h"

namespace {

// A delivery: a falling carrier with an animator and the pickup `kind` under it, whose trigger
// sits below a solid footing of the same size.
std::string carried(const std::string& kind, const std::string& fields) {
  // Neither box is given an offset, so the 0.8 trigger reaches 0.1 past the 0.6 footing on every
  // side. The text in `fields` is pasted in as it stands and has to be a complete JSON object.
  return R"J({"name": "Drop", "components": [
      {"type": "Rigidbody2D", "fields": {"fixedRotation": true, "gravityScale": 1}},
      {"type": "Animator"}],
    "children": [{"name": "Item", "layer": "Pickups", "components": [
      {"type": "BoxCollider2D", "fields": {"size": [0.6, 0.6]}},
      {"type": "BoxCollider2D", "fields": {"size": [0.8, 0.8], "isTrigger": true}},
      {"type": ")J" +
         kind + R"J(", "fields": )J" + fields + "}]}]}";
}

}  // namespace

class Pickups : public PickupFixture {
 protected:
  Pickups() {
    // The first argument is the name to spawn by. The objects themselves are called Drop and Item
    // whichever template is used, so the tests search for those two names.
    library.addTemplateText("HeartX", carried("HealthPickupX", R"J({"healthBonus": 25})J"));
    library.addTemplateText("Heart", carried("HealthPickup", R"J({"healthBonus": 25, "collect": "pickup"})J"));
    library.addTemplateText("HeartAlone", carried("HealthPickupAlone", R"J({"healthBonus": 25})J"));
    library.addTemplateText("Crate", carried("BombPickup", R"J({"pickupClip": "pickup"})J"));
    library.addTemplateText("Gift", carried("GiftPcikup", R"J({"pickupEffect": ["Gem"]})J"));
    library.addTemplateText("VGift", carried("VPcikup", R"J({"pickupEffect": ["Gem"]})J"));
    library.addTemplateText("EmptyGift", carried("GiftPcikup", R"J({"pickupEffect": []})J"));
  }
  engine::SceneObject* drop(const std::string& templ, float x, float y) {
    return world.spawn({templ}, {x, y, 0.f}, glm::quat(1, 0, 0, 0));
  }
  // The delivery floats (no gravity) until the test lets it fall.
  engine::SceneObject* hanging(const std::string& templ, float x, float y) {
    engine::SceneObject* d = drop(templ, x, y);
    // Set before a frame has run, so the delivery stays where it was spawned.
    d->getComponent<engine::Rigidbody2D>()->setGravityScale(0.f);
    return d;
  }
};

TEST_F(Pickups, HeartsHealWithinTheLimitsAndRedrawTheBar) {
  struct Case {
    float start, bonus, expected;
  };
  // 95 + 25 = 120 is capped at 100, 50 + 25 gives 75, and 10 - 40 = -30 is held at 0.
  for (const Case& c : {Case{95.f, 25.f, 100.f}, Case{50.f, 25.f, 75.f}, Case{10.f, -40.f, 0.f}}) {
    SCOPED_TRACE(c.start);
    engine::SceneObject* h = heroWithHealth(0.f, 5.f, c.start);
    engine::SceneObject* d = hanging("HeartX", 0.f, 5.f);
    d->find("Item")->getComponent<HealthPickupX>()->healthBonus = c.bonus;
    frames(2);
    EXPECT_FLOAT_EQ(h->getComponent<PlayerHealth>()->health, c.expected);
    // The bar is scaled by 0.01 per point of health, so 75 health gives 0.75.
    EXPECT_FLOAT_EQ(healthBar->object().localScale().x, c.expected * 0.01f);
    EXPECT_TRUE(named("Drop").empty());  // collection removes the whole delivery
    world.destroy(h);
    frame();
  }
}

TEST_F(Pickups, EachHeartKindTellsItsOwnSpawner) {
  auto* heartSpawner = world.createObject("HeartRespawner [1]")->addComponent<HeartSpawner>();
  engine::SceneObject* manager = world.createObject("pickupManager");
  manager->setActive(false);
  auto* crateSpawner = manager->addComponent<PickupSpawner>();
  // Keeps the spawner's own first order waiting through the whole test, so the routine count below
  // stays steady.
  crateSpawner->pickupDeliveryTime = 100.f;
  on(manager);
  // Full health matters: at low health the armed heart spawner would place an order and lower H
  // before it is checked.
  engine::SceneObject* h = heroWithHealth(0.f, 5.f, 100.f);
  frame();

  // A heart in play re-arms the heart spawner, and again when collected.
  hanging("Heart", 10.f, 5.f);
  frames(2);
  EXPECT_TRUE(heartSpawner->H);
  // Lowered by hand so that the next rise has to come from the collection, not from the arrival.
  heartSpawner->H = false;
  h->setPosition({10.f, 5.f, 0.f});
  frames(2);
  EXPECT_TRUE(heartSpawner->H);
  EXPECT_EQ(audio->pointPlayCount(), 1);

  // The lone heart orders a crate on the crate spawner (a routine there, outliving the heart).
  heartSpawner->H = false;
  // Counted after the crate spawner has started its own order, so the lone heart accounts for
  // exactly one more.
  const std::size_t routines = world.scheduler().liveRoutines();
  hanging("HeartAlone", 10.f, 5.f);
  frames(2);
  EXPECT_FALSE(heartSpawner->H);
  EXPECT_TRUE(named("Drop").empty());
  EXPECT_EQ(world.scheduler().liveRoutines(), routines + 1);

  // The plain one tells nobody.
  hanging("HeartX", 10.f, 5.f);
  frames(2);
  EXPECT_FALSE(heartSpawner->H);
  EXPECT_EQ(world.scheduler().liveRoutines(), routines + 1);
}

TEST_F(Pickups, AHeartWithoutAHeartSpawnerSkipsTheReArm) {
  engine::SceneObject* h = heroWithHealth(0.f, 5.f, 50.f);
  hanging("Heart", 0.f, 5.f);
  frames(2);
  EXPECT_FLOAT_EQ(h->getComponent<PlayerHealth>()->health, 75.f);
  EXPECT_EQ(world.log.errorCount(), 0u);
}

TEST_F(Pickups, LandingFiresLandOnceDetachesAndFallsAlone) {
  floor();
  engine::SceneObject* d = drop("Crate", 5.f, 3.f);
  // Fetched while the item is still a child, because a landed item can no longer be found through
  // its carrier.
  engine::SceneObject* item = d->find("Item");
  frames(60);
  auto* pickup = item->getComponent<BombPickup>();
  ASSERT_TRUE(pickup->isLanded());
  EXPECT_EQ(item->parent(), nullptr);
  EXPECT_EQ(d->getComponent<engine::Animator>()->triggerCount("Land"), 1);
  // The template gives the item no body, so this one was added at landing. Landing twice would add
  // another, which the same check further down rules out.
  EXPECT_EQ(item->getComponents<engine::Rigidbody2D>().size(), 1u);
  EXPECT_NEAR(item->position().y, 0.3f, 0.05f);  // resting on the floor on its footing
  // Lifted and dropped again: a second ground contact changes nothing.
  item->setPosition({5.f, 2.f, 0.f});
  frames(60);
  EXPECT_EQ(d->getComponent<engine::Animator>()->triggerCount("Land"), 1);
  EXPECT_EQ(item->getComponents<engine::Rigidbody2D>().size(), 1u);
}

TEST_F(Pickups, AHeartWithoutCarrierAnimationLandsWithoutTheTrigger) {
  floor();
  engine::SceneObject* d = drop("HeartAlone", 5.f, 3.f);
  frames(60);
  EXPECT_TRUE(d->find("Item") == nullptr);
  // The carrier does have an animator, so 0 means that this kind leaves the trigger alone, not
  // that there was nothing to fire it on.
  EXPECT_EQ(d->getComponent<engine::Animator>()->triggerCount("Land"), 0);
  ASSERT_EQ(named("Item").size(), 1u);
  EXPECT_TRUE(named("Item")[0]->getComponent<HealthPickupAlone>()->isLanded());
}

TEST_F(Pickups, UncollectedPickupsExpireAfterTheirLifetime) {
  struct Case {
    std::string templ;
    float lifetime;
  };
  floor();
  for (const Case& c : {Case{"Heart", 19.f}, Case{"Crate", 15.f}, Case{"Gift", 11.f}, Case{"VGift", 11.f}}) {
    SCOPED_TRACE(c.templ);
    // A Ref can be tested after its object is gone, which a plain pointer cannot. This one falls
    // and lands, the other stays carried.
    engine::Ref<engine::SceneObject> landing(drop(c.templ, 5.f, 2.f));
    engine::SceneObject* item = landing->find("Item");
    // Still carried at its end: the whole delivery goes.
    engine::Ref<engine::SceneObject> carried(hanging(c.templ, 20.f, 10.f));
    // Stops 0.1 s short of the lifetime: for 19 s that is 18.9 / 0.02 = 945 frames. Rounding keeps
    // a quotient just under a whole number from losing a frame.
    const int before = static_cast<int>(std::lround((c.lifetime - 0.1f) / 0.02f));
    frames(before);
    ASSERT_EQ(named("Item").size(), 2u);
    EXPECT_EQ(item->parent(), nullptr);
    // Ten frames are 0.2 s, which takes both pickups from 0.1 s before their end to 0.1 s after
    // it.
    frames(10);
    EXPECT_TRUE(named("Item").empty());
    EXPECT_FALSE(carried);
    // The landed carrier stays until its own landing animation removes it.
    EXPECT_TRUE(landing);
    world.destroy(landing.get());
    frame();
  }
}

TEST_F(Pickups, CratesAddOneBombEachAndShowTheIndicator) {
  engine::SceneObject* h = heroWithHealth(0.f, 5.f, 100.f);
  auto* lay = h->getComponent<LayBombs>();
  lay->bombCount = 1;
  hanging("Crate", 0.f, 5.f);
  frames(2);
  hanging("Crate", 0.f, 5.f);
  frames(2);
  // One bomb to start with and one from each of the two crates.
  EXPECT_EQ(lay->bombCount, 3);
  EXPECT_TRUE(bombHUD->activeSelf());
  EXPECT_EQ(audio->pointPlayCount(), 2);
}

TEST_F(Pickups, GiftsReleaseTheirRewardWhereTheySayAndAnEmptyListNothing) {
  heroWithHealth(4.f, 5.f, 100.f);
  // Just above the hero's head: only the trigger reaches it.
  hanging("Gift", 4.f, 5.85f);
  frames(2);
  ASSERT_EQ(named("Gem").size(), 1u);
  EXPECT_NEAR(named("Gem")[0]->position().x, 4.f, 1e-4f);
  EXPECT_NEAR(named("Gem")[0]->position().y, 5.85f, 1e-4f);
  // named() skips objects waiting to be destroyed, so the next gem count starts from zero without
  // an extra frame.
  world.destroy(named("Gem")[0]);
  // The other kind places it at its fixed point, wherever the gift was caught.
  hanging("VGift", 4.f, 5.f);
  frames(2);
  ASSERT_EQ(named("Gem").size(), 1u);
  EXPECT_EQ(named("Gem")[0]->position(), glm::vec3(0.7f, -2.25f, 0.f));
  world.destroy(named("Gem")[0]);
  hanging("EmptyGift", 4.f, 5.f);
  frames(2);
  EXPECT_TRUE(named("Gem").empty());
  // The empty gift is still used up: it goes with its carrier although it released nothing.
  EXPECT_TRUE(named("Drop").empty());
  EXPECT_EQ(world.log.errorCount(), 0u);
}
