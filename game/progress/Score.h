#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"

// Counts the run's skulls (every enemy killed adds one) and shows the count on the label of its
// own object. Enemies find it on the object named "Score".
class Score : public engine::Component {
 public:
  // The run's skulls.
  int ScoreAdd = 0;

  void onFrame() override;
  // Adds `count` skulls, held at the largest int rather than wrapping.
  void addSkulls(int count);
  // Adds 10000 skulls (bound to a button for testing runs).
  void IncreaseTeset();

  static void describe(engine::TypeInfo<Score>& t);
};
