/*
 * Checks what the 2D physics world answers when asked about segments, points and circles, how
 * layer masks and the trigger switch narrow those answers, and which shapes it reports for
 * drawing. The queries are made straight after objects are switched on, with no step in between,
 * so they depend on colliders being registered at activation. The last two tests do run steps, one
 * to let bad content fall and settle, the other before outlines are read.
 */
#include "PhysicsFixture.h"

#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"

#include <glm/common.hpp>
#include <limits>

using Queries = PhysicsFixture;

TEST_F(Queries, LinecastFindsTheNearestColliderOnTheMaskedLayers) {
  ground();  // top at y = 0, layer Ground
  engine::SceneObject* snake = make("Snake", 0, 2);
  snake->layer = world.project.layerIndex("Snake");
  box(snake, {4, 0.5f});
  on(snake);
  uint32_t groundMask = physics->layerMask("Ground");
  uint32_t snakeMask = physics->layerMask("Snake");
  // The Snake box spans y 1.75 to 2.25 and lies across this segment, so a hit on Ground shows that
  // the mask is applied before the nearest is chosen.
  engine::RaycastHit2D hit = physics->linecast({0, 5}, {0, -1}, groundMask);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit.collider->object().name, "Ground");
  EXPECT_NEAR(hit.point.y, 0.f, 1e-4f);
  EXPECT_NEAR(hit.normal.y, 1.f, 1e-4f);
  EXPECT_EQ(physics->linecast({0, 5}, {0, -1}, groundMask | snakeMask).collider->object().name, "Snake");
  EXPECT_FALSE(physics->linecast({0, 5}, {0, 3}, groundMask | snakeMask));
  // Without a mask argument both layers are searched, and the hits come ordered from the start of
  // the segment: the snake at 2.25 before the ground at 0.
  std::vector<engine::RaycastHit2D> all = physics->linecastAll({0, 5}, {0, -1});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider->object().name, "Snake");
  // A segment starting inside a collider hits it.
  EXPECT_EQ(physics->linecast({0, -0.2f}, {0, -0.4f}, groundMask).collider->object().name, "Ground");
  // A segment of no length is a point test, not a failure.
  EXPECT_TRUE(physics->linecast({0, -0.2f}, {0, -0.2f}, groundMask));
  EXPECT_FALSE(physics->linecast({0, 3}, {0, 3}, groundMask));
}

// The early-out check agrees with the full cast on every kind of segment.
TEST_F(Queries, LinecastHitsWhereLinecastFindsACollider) {
  ground();  // top at y = 0, layer Ground
  engine::SceneObject* trigger = make("Trigger", 5, 1);
  box(trigger, {1, 1}, true);
  on(trigger);
  const uint32_t groundMask = physics->layerMask("Ground");
  // With mask ~0u every layer is eligible, so in the last case the miss comes from the NaN
  // coordinate and not from filtering.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    glm::vec2 from, to;
    uint32_t mask;
    bool hits;
  } cases[] = {
      {"crosses the ground", {0, 5}, {0, -1}, groundMask, true},
      {"stops short of it", {0, 5}, {0, 1}, groundMask, false},
      {"starts inside it", {0, -0.2f}, {0, -0.4f}, groundMask, true},
      {"no length, inside", {0, -0.2f}, {0, -0.2f}, groundMask, true},
      {"no length, outside", {0, 3}, {0, 3}, groundMask, false},
      {"another layer only", {0, 5}, {0, -1}, physics->layerMask("Snake"), false},
      {"a trigger on the default layer", {3, 1}, {7, 1}, 1u, true},
      {"not finite", {nan, 5}, {0, -1}, ~0u, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(physics->linecastHits(c.from, c.to, c.mask), c.hits) << c.what;
    // Both queries are held to the same expected value, so a disagreement between them fails the
    // case; the case name tells which segment it was.
    EXPECT_EQ(!physics->linecastAll(c.from, c.to, c.mask).empty(), c.hits) << c.what;
  }
  physics->queriesHitTriggers = false;
  EXPECT_FALSE(physics->linecastHits({3, 1}, {7, 1}, 1u));
}

TEST_F(Queries, OverlapsReturnCollidersInRegistrationOrder) {
  std::vector<engine::Collider2D*> made;
  for (int i = 0; i < 6; ++i) {
    // The centres repeat x = 0, 0.1, 0.2 and the half width is 0.5, so the point (0.1, 0) lies in
    // all six. Sorting by distance would put Box1 first, which tells that order apart from
    // registration order.
    engine::SceneObject* o = make("Box" + std::to_string(i), static_cast<float>(i % 3) * 0.1f, 0);
    made.push_back(box(o, {1, 1}));
    on(o);
  }
  std::vector<engine::Collider2D*> hits = physics->overlapPointAll({0.1f, 0.f});
  EXPECT_EQ(hits, made);
  EXPECT_EQ(physics->overlapPoint({0.1f, 0.f}), made[0]);
  // Removing and re-adding the first keeps its place.
  made[0]->object().setActive(false);
  EXPECT_EQ(physics->overlapPoint({0.1f, 0.f}), made[1]);
  made[0]->object().setActive(true);
  EXPECT_EQ(physics->overlapPointAll({0.1f, 0.f}), made);
}

TEST_F(Queries, MasksAndTriggersFilterOverlaps) {
  engine::SceneObject* a = make("OnDefault", 0, 0);
  auto* ca = box(a, {1, 1});
  on(a);
  engine::SceneObject* b = make("OnEnemies", 0, 0);
  b->layer = world.project.layerIndex("Enemies");
  auto* cb = box(b, {1, 1}, true);
  on(b);
  // Mask 1u is bit 0, the Default layer. Both boxes cover the point, so the mask alone decides
  // which one is returned.
  EXPECT_EQ(physics->overlapPointAll({0, 0}, 1u), std::vector<engine::Collider2D*>{ca});
  EXPECT_EQ(physics->overlapPointAll({0, 0}, physics->layerMask("Enemies")), std::vector<engine::Collider2D*>{cb});
  physics->queriesHitTriggers = false;
  EXPECT_TRUE(physics->overlapPointAll({0, 0}, physics->layerMask("Enemies")).empty());
}

TEST_F(Queries, CircleOverlapTouchesEveryShapeKind) {
  engine::SceneObject* poly = make("Poly", 3, 0);
  auto* p = poly->addComponent<engine::PolygonCollider2D>();
  p->points = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.f, 0.5f}};
  on(poly);
  engine::SceneObject* edge = make("Edge", 0, 2.5f);
  auto* e = edge->addComponent<engine::EdgeCollider2D>();
  e->points = {{-1, 0}, {0, 0.2f}, {1, 0}};
  on(edge);
  engine::SceneObject* far = make("Far", 20, 20);
  box(far, {1, 1});
  on(far);
  // The triangle's nearest corner (2.5, -0.5) is about 2.55 away and the edge line about 2.65, so
  // radius 3 touches both and radius 2 neither. The far box is out of reach, and the results again
  // follow the order of switching on.
  std::vector<engine::Collider2D*> hits = physics->overlapCircleAll({0, 0}, 3.f);
  EXPECT_EQ(hits, (std::vector<engine::Collider2D*>{p, e}));
  EXPECT_EQ(physics->overlapCircle({0, 0}, 2.f), nullptr);
  EXPECT_TRUE(physics->overlapCircleAll({0, 0}, -1.f).empty());
}

TEST_F(Queries, UnknownLayerNameIsOneErrorAndAnEmptyMask) {
  EXPECT_EQ(physics->layerMask("Lava"), 0u);
  // An unknown name adds no bits while the known one keeps its own. This is the second request for
  // Lava, yet the count below stays at one.
  EXPECT_EQ(physics->layerMask(std::vector<std::string>{"Lava", "Ground"}), physics->layerMask("Ground"));
  EXPECT_EQ(world.log.errorCount(), 1u);
  EXPECT_TRUE(world.log.contains("layer 'Lava' is not one of the project's layers"));
  EXPECT_FALSE(physics->linecast({0, 1}, {0, -1}, physics->layerMask("Lava")));
}

TEST_F(Queries, BadContentGivesOneErrorEachAndTheGameGoesOn) {
  ground();
  engine::SceneObject* stray = make("Stray", 0, 2);
  stray->layer = 40;
  box(stray, {1, 1});
  body(stray);
  on(stray);
  engine::SceneObject* bare = make("Bare", 5, 2);
  body(bare);
  on(bare);
  engine::SceneObject* flat = make("Flat", 10, 2);
  flat->setLocalScale({0.f, 1.f, 1.f});
  box(flat, {1, 1});
  on(flat);
  steps(100);
  // One error per object after 100 steps: the reports are not repeated as the steps go by.
  EXPECT_EQ(world.log.errorCount(), 3u);
  EXPECT_TRUE(world.log.contains("'Stray': layer 40 is not one of the project's layers"));
  EXPECT_TRUE(world.log.contains("Rigidbody2D on 'Bare' has no collider"));
  EXPECT_TRUE(world.log.contains("BoxCollider2D on 'Flat'"));
  EXPECT_NEAR(stray->position().y, 0.5f, 0.05f);  // collides as the default layer
  EXPECT_LT(bare->position().y, -10.f);           // falls, touching nothing
}

// The outlines for drawing are what the simulation holds: world corners of a scaled, offset box
// on a moving body, a circle's world centre and radius, and the trigger flag.
TEST_F(Queries, OutlinesAreTheSimulatedShapesInWorldUnits) {
  engine::SceneObject* crate = make("Crate", 3, 1);
  crate->setLocalScale({2.f, 1.f, 1.f});
  auto* b = box(crate, {1, 1});
  b->offset = {0.5f, 0.f};
  body(crate)->gravityScale = 0.f;
  on(crate);
  engine::SceneObject* zone = make("Zone", -4, 2);
  auto* circle = zone->addComponent<engine::CircleCollider2D>();
  circle->radius = 1.5f;
  circle->isTrigger = true;
  on(zone);
  steps(1);

  const auto outlines = physics->outlines();
  ASSERT_EQ(outlines.size(), 2u);
  for (const auto& o : outlines) {
    // Matched by collider pointer, so the test does not rely on the order of the outlines.
    if (o.collider == b) {
      EXPECT_FALSE(o.isTrigger);
      ASSERT_EQ(o.shape.kind, engine::ColliderShape2D::Kind::Polygon);
      ASSERT_EQ(o.shape.points.size(), 4u);
      // Starting from opposite extremes, the first point replaces both; the bounds come out the
      // same whichever corner the polygon starts from.
      glm::vec2 lo{1e9f}, hi{-1e9f};
      for (glm::vec2 p : o.shape.points) lo = glm::min(lo, p), hi = glm::max(hi, p);
      EXPECT_NEAR(lo.x, 3.f, 1e-4f);  // centre 3 + 0.5 x 2, half width 1 x 2 / 2
      EXPECT_NEAR(hi.x, 5.f, 1e-4f);
      EXPECT_NEAR(lo.y, 0.5f, 1e-4f);
      EXPECT_NEAR(hi.y, 1.5f, 1e-4f);
    } else {
      EXPECT_EQ(o.collider, circle);
      EXPECT_TRUE(o.isTrigger);
      ASSERT_EQ(o.shape.kind, engine::ColliderShape2D::Kind::Circle);
      EXPECT_NEAR(o.shape.center.x, -4.f, 1e-4f);
      EXPECT_NEAR(o.shape.center.y, 2.f, 1e-4f);
      EXPECT_NEAR(o.shape.radius, 1.5f, 1e-4f);
    }
  }
}
