// The deliveries of the level as their real templates make them, on the real ledges and ground.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "../LevelLab.h"
#include "app/GameSession.h"
#include "engine/core/Ref.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "game/pickups/Pickup.h"

namespace fs = std::filesystem;

namespace {

// The ground with a ledge above its middle; the hero stands far off, so nothing is collected.
constexpr const char* kLab = R"J({"objects": [
  {"template": "CameraMain", "name": "CameraMain", "position": [0, 2, -10]},
  {"name": "HealthBar", "tag": "HealthBar", "components": [{"type": "SpriteRenderer", "fields": {"sprite": "health_bar_fill"}}]},
  {"template": "Platform", "name": "Ground", "position": [0, -0.5, 0], "scale": [40, 1, 1]},
  {"template": "SnakeLedge", "name": "Ledge", "position": [0, 2.5, 0]},
  {"template": "Hero", "name": "Hero", "position": [-15, 0.6, 0]}
]})J";

class LevelPickups : public LevelLab {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(startLab("level-pickups", kLab)); }
};

}  // namespace

// A carrier that comes down on a ledge opens there: the pickup lands, leaves its carrier and
// rests on the ledge, where the hero can reach it, instead of hanging until it expires.
TEST_F(LevelPickups, EveryCarrierOpensOnALedge) {
  for (const char* templ : {"HeartDrop", "BombCrateDrop", "Gift", "GiftV"}) {
    SCOPED_TRACE(templ);
    // Handles that go empty when the carrier removes itself or the pickup expires.
    engine::Ref<engine::SceneObject> delivery;
    delivery.reset(spawn(templ, {0.f, 6.f}));
    ASSERT_NE(delivery.get(), nullptr);
    engine::Ref<Pickup> pickup;
    pickup.reset(delivery->getComponentInChildren<Pickup>());
    ASSERT_NE(pickup.get(), nullptr);
    frames(8 * 60);
    ASSERT_NE(pickup.get(), nullptr) << "expired before it landed";
    EXPECT_TRUE(pickup->isLanded());
    engine::SceneObject& item = pickup->object();
    EXPECT_EQ(item.parent(), nullptr);
    EXPECT_GT(item.position().y, 2.75f);  // on the ledge's top, not fallen through to the ground
    EXPECT_LT(item.position().y, 3.6f);
    session.world().destroy(&item);
    if (engine::SceneObject* carrier = delivery.get()) session.world().destroy(carrier);
    frames(1);
  }
  EXPECT_EQ(session.world().log.errorCount(), 0u);
}

// Whatever the hero stands on in the sections (the ground, lifts and ledges) is "ground" to a
// landing pickup.
TEST_F(LevelPickups, EverySurfaceOfTheSectionsIsGround) {
  engine::World& world = session.world();
  const int groundLayer = world.project.layerIndex("Ground");
  const int ledgeLayer = world.project.layerIndex("Snake");
  int ledges = 0;
  for (const auto& file : fs::directory_iterator(fs::path(VELORRA_SOURCE_CONTENT) / "templates" / "level")) {
    const std::string name = file.path().stem().string();
    if (file.path().extension() != ".json" || (name.rfind("LargeMap", 0) != 0 && name.rfind("SmallMap", 0) != 0))
      continue;
    SCOPED_TRACE(name);
    engine::SceneObject* section = spawn(name, {0.f, 0.f});
    ASSERT_NE(section, nullptr);
    std::vector<engine::SceneObject*> stack{section};
    while (!stack.empty()) {
      engine::SceneObject* o = stack.back();
      stack.pop_back();
      for (const auto& child : o->children()) stack.push_back(child.get());
      const auto* box = o->getComponent<engine::BoxCollider2D>();
      if (!box || box->isTrigger || (o->layer != groundLayer && o->layer != ledgeLayer)) continue;
      if (o->layer == ledgeLayer) ++ledges;
      EXPECT_EQ(o->tag, "ground") << o->path();
    }
    world.destroy(section);
    frames(1);
  }
  EXPECT_GT(ledges, 0);
}
