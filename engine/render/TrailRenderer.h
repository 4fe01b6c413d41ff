#pragma once
#include <deque>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/Color.h"
#include "engine/core/TypeInfo.h"
#include "engine/render/Drawable.h"

namespace engine {

// A ribbon left behind its moving object: points older than `time` seconds of game time fade
// out at the tail. The renderer records a point whenever the object moved far enough.
class TrailRenderer : public Drawable {
 public:
  TrailRenderer() : Drawable(Kind::Trail) {}

  // Seconds a point lives.
  float time = 0.5f;
  // Width in world units at the head and at the tail.
  float startWidth = 0.2f;
  float endWidth = 0.f;
  Color startColor{1.f, 1.f, 1.f, 1.f};
  Color endColor{1.f, 1.f, 1.f, 0.f};
  // A new point once the object moved this far from the last one.
  float minVertexDistance = 0.05f;
  std::string sortingLayer = "Default";
  int orderInLayer = 0;

  struct Point {
    glm::vec2 position;
    double born;  // game time, seconds
  };
  // Records the object's position at game time `now` and drops points older than `time`.
  void record(double now);
  // Forgets every point (pooled bullets are reused without a trail across the screen).
  void Clear() { points_.clear(); }
  const std::deque<Point>& points() const { return points_; }

  void onActivate() override;
  static void describe(TypeInfo<TrailRenderer>& t);

 private:
  std::deque<Point> points_;
};

}  // namespace engine
