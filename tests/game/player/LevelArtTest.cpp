// What you see is what you stand on: in the Game scene every platform, wall and obstacle of the
// opening ground and of every map section is drawn exactly over its collider.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include "app/GameSession.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

namespace fs = std::filesystem;

namespace {

struct Rect {
  glm::vec2 lo, hi;
};

TEST(LevelArt, PlatformAndWallSpritesMatchTheirColliders) {
  fs::path prefs = fs::temp_directory_path() / ("velorra-level-art-" + std::to_string(::getpid()));
  fs::remove_all(prefs);
  {
    GameSession session;
    GameSession::Options o;
    o.contentRoot = VELORRA_SOURCE_CONTENT;
    o.prefsFolder = prefs.string();
    o.echoLog = false;
    std::string error;
    ASSERT_TRUE(session.open(o, &error)) << error;
    ASSERT_TRUE(session.openGraphics({}, &error)) << error;
    ASSERT_TRUE(session.start("Game"));
    // Every map section at once (the map sequence shows one at a time), so all their pieces count.
    session.world().forEachObject([](engine::SceneObject& obj) {
      if (obj.tag == "LargeMap" || obj.tag == "SmallMap") obj.setActive(true);
    });
    session.frame(1.0 / 60.0);
    engine::SpriteLibrary& sprites = session.graphics()->renderer().sprites();

    // Level pieces: a solid box that stands still and carries a sprite on the same object.
    std::map<std::string, std::pair<Rect, Rect>> pieces;  // name: drawn, collider
    session.world().forEachObject([&](engine::SceneObject& obj) {
      auto* box = obj.getComponent<engine::BoxCollider2D>();
      auto* sprite = obj.getComponent<engine::SpriteRenderer>();
      if (!box || !sprite || box->isTrigger || obj.getComponentInParent<engine::Rigidbody2D>() || !box->fixture())
        return;
      // The drawn rectangle by the renderer's rule: the sprite's size times the object's scale,
      // placed by its pivot (level pieces are not rotated).
      const engine::Sprite& art = sprites.sprite(sprite->sprite.name);
      EXPECT_FALSE(art.isPlaceholder) << obj.path();
      glm::vec2 extent = art.size * glm::abs(glm::vec2(obj.lossyScale()));
      glm::vec2 lo = glm::vec2(obj.position()) - extent * art.pivot;
      b2AABB box2d = box->fixture()->GetAABB(0);
      // Box2D keeps a skin of b2_polygonRadius around polygons.
      glm::vec2 skin(b2_polygonRadius);
      pieces[obj.path()] = {{lo, lo + extent},
                            {glm::vec2(box2d.lowerBound.x, box2d.lowerBound.y) + skin,
                             glm::vec2(box2d.upperBound.x, box2d.upperBound.y) - skin}};
    });
    for (const char* name :
         {"Level/Ground A", "Level/Snake Ledge", "Level/Wall Left", "Level/Wall Right", "Sections/LargeMap1/Ground 1",
          "Sections/LargeMap3/Crate 3", "Sections/SmallMap2/Barrel 1", "Sections/SmallMap3/Ledge 2"})
      EXPECT_TRUE(pieces.count(name)) << name;
    for (const auto& [path, rects] : pieces) {
      const auto& [drawn, collider] = rects;
      EXPECT_NEAR(drawn.lo.x, collider.lo.x, 0.01f) << path;
      EXPECT_NEAR(drawn.lo.y, collider.lo.y, 0.01f) << path;
      EXPECT_NEAR(drawn.hi.x, collider.hi.x, 0.01f) << path;
      EXPECT_NEAR(drawn.hi.y, collider.hi.y, 0.01f) << path;
    }
    // The walls rise from the bottom of the ground beside its ends, not through and below it.
    ASSERT_TRUE(pieces.count("Level/Ground A") && pieces.count("Level/Wall Left"));
    const Rect& ground = pieces["Level/Ground A"].first;
    const Rect& wall = pieces["Level/Wall Left"].first;
    EXPECT_NEAR(wall.lo.y, ground.lo.y, 0.01f);
    EXPECT_NEAR(wall.hi.x, ground.lo.x, 0.01f);
    EXPECT_NEAR(wall.hi.y, ground.hi.y + 4.f, 0.01f);
    session.close();
  }
  fs::remove_all(prefs);
}

}  // namespace
