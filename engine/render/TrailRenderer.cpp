/*
 * Keeps a time-ordered queue of the object's past positions: new points join at the back and
 * expired ones leave from the front. Expiry stops at the first point still young enough, so
 * record() needs game times that do not go backwards.
 */
#include "engine/render/TrailRenderer.h"

#include <glm/geometric.hpp>

#include "engine/core/SceneObject.h"

namespace engine {

void TrailRenderer::record(double now) {
  while (!points_.empty() && now - points_.front().born > time) points_.pop_front();
  glm::vec3 p = object().position();
  glm::vec2 here{p.x, p.y};
  // Distance is measured from the last stored point, so slow movement adds up: with 0.05, steps of
  // 0.03 store a point on the second step. An empty queue takes a point even when the object
  // stands still.
  if (points_.empty() || glm::distance(points_.back().position, here) >= minVertexDistance)
    points_.push_back({here, now});
}

void TrailRenderer::onActivate() {
  Drawable::onActivate();
  points_.clear();
}

void TrailRenderer::describe(TypeInfo<TrailRenderer>& t) {
  t.name("TrailRenderer")
      .field("time", &TrailRenderer::time)
      .field("startWidth", &TrailRenderer::startWidth)
      .field("endWidth", &TrailRenderer::endWidth)
      .field("startColor", &TrailRenderer::startColor)
      .field("endColor", &TrailRenderer::endColor)
      .field("minVertexDistance", &TrailRenderer::minVertexDistance)
      .field("sortingLayer", &TrailRenderer::sortingLayer)
      .field("orderInLayer", &TrailRenderer::orderInLayer)
      .op("Clear", &TrailRenderer::Clear);
}

}  // namespace engine
