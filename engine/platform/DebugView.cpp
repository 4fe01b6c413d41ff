/*
 * Draws diagnostics into one sprite batch that drawOverlay opens and ends: 2D collider outlines,
 * the camera's follow rectangles and a status line. World points pass through the renderer's
 * current view before they become lines, so outlines move with the camera while their width is set
 * in pixels. Frame times collect in a queue from one drawn frame to the next and give the frame
 * rate.
 */
#include "engine/platform/DebugView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics2d/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/text/TextRenderer.h"

namespace engine {

namespace {

// A line `thickness` pixels wide between two screen points, as two triangles.
void drawScreenLine(SpriteBatch& batch, glm::vec2 a, glm::vec2 b, float thickness, SDL_Color colour) {
  const glm::vec2 d = b - a;
  const float length = std::hypot(d.x, d.y);
  // Points this close give no usable direction, and the division below would be by almost zero.
  if (length < 1e-3f) return;
  // The perpendicular, half the thickness long: d = (10, 0) with thickness 2 gives (0, 1), so the
  // edges lie one pixel to either side.
  const glm::vec2 n = glm::vec2{-d.y, d.x} * (thickness * 0.5f / length);
  batch.drawScreenTriangle(a + n, a - n, b - n, colour);
  batch.drawScreenTriangle(a + n, b - n, b + n, colour);
}

void drawWorldPath(RenderSystem& r, const std::vector<glm::vec2>& points, bool closed, float thickness,
                   SDL_Color colour) {
  const View2D& view = r.view();
  // Written as i + 1 because size() - 1 would wrap round to a huge number for an empty list.
  for (size_t i = 0; i + 1 < points.size(); ++i)
    drawScreenLine(r.batch(), view.worldToScreen(points[i]), view.worldToScreen(points[i + 1]), thickness, colour);
  // With two points the closing line would only cover the first one again.
  if (closed && points.size() > 2)
    drawScreenLine(r.batch(), view.worldToScreen(points.back()), view.worldToScreen(points.front()), thickness, colour);
}

void drawWorldRect(RenderSystem& r, glm::vec2 min, glm::vec2 max, float thickness, SDL_Color colour) {
  // The corners go round the rectangle in turn; another order would draw its diagonals.
  drawWorldPath(r, {min, {max.x, min.y}, max, {min.x, max.y}}, true, thickness, colour);
}

// A 2D vector field of a component read through reflection; false when it is not there.
bool readVec2(const Component& c, const char* name, glm::vec2& out) {
  const FieldInfo* f = c.type().findField(name);
  if (!f || !f->write) return false;
  // The value arrives as JSON, so the component's C++ type is not needed here.
  const nlohmann::json v = f->write(c);
  // Elements after the second are ignored; on failure `out` keeps what it had.
  if (!v.is_array() || v.size() < 2 || !v[0].is_number() || !v[1].is_number()) return false;
  out = {v[0].get<float>(), v[1].get<float>()};
  return true;
}

bool readFloat(const Component& c, const char* name, float& out) {
  const FieldInfo* f = c.type().findField(name);
  if (!f || !f->write) return false;
  const nlohmann::json v = f->write(c);
  if (!v.is_number()) return false;
  out = v.get<float>();
  return true;
}

}  // namespace

DebugView::DebugView(RenderSystem& renderer, TextRenderer& text) : text_(text) { renderer.addOverlay(this); }

void DebugView::drawOverlay(RenderSystem& r, int width, int height) {
  if (!enabled) return;
  // Lines and text scale with the screen height, like the interface.
  const float scale = std::max(0.5f, float(height) / 720.f);
  // 720 rows give 2 pixels and 1440 give 4; the lower bound on the scale keeps lines at least 1
  // pixel wide.
  const float thickness = 2.f * scale;
  r.batch().begin(r.view());

  int colliders = 0;
  // Without a 2D physics service the count stays 0 and the rest is still drawn.
  if (const PhysicsWorld2D* physics = r.world().service<PhysicsWorld2D>()) {
    for (const PhysicsWorld2D::Outline& o : physics->outlines()) {
      ++colliders;
      const SDL_Color colour = o.isTrigger ? kTriggerColour : kSolidColour;
      const ColliderShape2D& s = o.shape;
      if (s.kind == ColliderShape2D::Kind::Circle) {
        std::vector<glm::vec2> ring;
        for (int i = 0; i < 24; ++i) {
          // 24 points 15 degrees apart, the last at 345; closing the path joins it to the first.
          const float a = float(i) * 6.2831853f / 24.f;
          ring.push_back(s.center + s.radius * glm::vec2{std::cos(a), std::sin(a)});
        }
        drawWorldPath(r, ring, true, thickness, colour);
      } else {
        // Only polygons are closed; the ends of other shapes stay apart.
        drawWorldPath(r, s.points, s.kind == ColliderShape2D::Kind::Polygon, thickness, colour);
      }
    }
  }
  drawFollowSettings(r, thickness);

  int objects = 0;
  r.world().forEachObject([&](SceneObject&) { ++objects; });
  const double now = r.world().time.realtimeSinceStartup;
  frameTimes_.push_back(now);
  while (frameTimes_.size() > 61) frameTimes_.pop_front();
  const double span = frameTimes_.back() - frameTimes_.front();
  // 61 stamps enclose 60 frames: spread over 1.2 seconds they give 50 fps. The first frame has a
  // single stamp and a span of 0, hence the test.
  const double fps = span > 0.0 ? double(frameTimes_.size() - 1) / span : 0.0;
  char line[128];
  std::snprintf(line, sizeof line, "%.1f fps   %d objects   %d colliders", fps, objects, colliders);
  status_ = line;
  drawStatus(r, scale);
  r.batch().end(r.target().renderer());
  (void)width;
}

void DebugView::drawFollowSettings(RenderSystem& r, float thickness) {
  Camera* camera = Camera::main(r.world());
  if (!camera) return;
  for (const auto& c : camera->object().components()) {
    if (c->type().name() != "CameraFollow" || !c->enabled()) continue;
    glm::vec2 min, max;
    if (readVec2(*c, "minXAndY", min) && readVec2(*c, "maxXAndY", max))
      drawWorldRect(r, min, max, thickness, kBoundsColour);
    float xMargin = 0.f, yMargin = 0.f;
    if (readFloat(*c, "xMargin", xMargin) && readFloat(*c, "yMargin", yMargin)) {
      const glm::vec3 p = camera->object().position();
      const glm::vec2 centre{p.x, p.y};
      // The margins are half sizes: 2 and 1 around (5, 5) give a rectangle from (3, 4) to (7, 6).
      drawWorldRect(r, centre - glm::vec2{xMargin, yMargin}, centre + glm::vec2{xMargin, yMargin}, thickness,
                    kDeadZoneColour);
    }
    // Only the first enabled match is drawn.
    return;
  }
}

void DebugView::drawStatus(RenderSystem& r, float scale) {
  TextStyle style;
  style.pixelSize = std::max(8, int(std::lround(22.f * scale)));
  style.bold = true;
  auto rendered = text_.render(status_, style);
  // No text means no band either.
  if (!rendered) return;
  // Centred at the top, clear of the corner HUD, on a dark band for contrast.
  const float pad = 6.f * scale;
  const float w = float(rendered->width), h = float(rendered->height);
  const float x = (float(r.view().pixelWidth) - w) * 0.5f, y = 8.f * scale;
  // Drawn before the text, which has to lie on top. The band reaches a full pad beyond the text at
  // the sides and half a pad above and below.
  r.batch().drawScreenTexture(nullptr, {x - pad, y - pad * 0.5f, w + 2.f * pad, h + pad}, SDL_Color{0, 0, 0, 170});
  r.batch().drawScreenTexture(rendered->texture.get(), {x, y, w, h});
}

}  // namespace engine
