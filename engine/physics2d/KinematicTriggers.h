#pragma once
#include <cstdint>
#include <vector>

class b2World;

namespace engine {

class Collider2D;
struct ProjectSettings;

// Trigger entries and exits between colliders whose bodies are both static or kinematic. Box2D
// pairs shapes only when one body is dynamic, so a kinematic body (a moving platform, a carried
// pickup) would pass through static and kinematic triggers unnoticed; these pairs are found
// from the broad phase after each step instead. A pair counts when one of the two is a trigger,
// their layers collide and their shapes overlap; static with static never counts.
class KinematicTriggers {
 public:
  struct Change {
    Collider2D* a;  // the earlier registered of the two
    Collider2D* b;
    bool entered;  // false: exited
  };

  // Finds the overlapping pairs after a step and appends what changed since the last call to
  // `out`, ordered by the colliders' registration, so runs repeat exactly.
  void update(b2World& simulation, const ProjectSettings& project, std::vector<Change>& out);
  // Before a collider's fixture goes: appends exits for the pairs it is in and forgets them.
  void remove(const Collider2D& collider, std::vector<Change>& out);
  // Forgets every pair without exits (the scene is going).
  void clear() { pairs_.clear(); }

 private:
  struct Pair {
    uint64_t first, second;  // registration serials, first < second
    Collider2D* a;
    Collider2D* b;
    bool operator<(const Pair& o) const { return first != o.first ? first < o.first : second < o.second; }
    bool operator==(const Pair& o) const { return first == o.first && second == o.second; }
  };

  std::vector<Pair> pairs_;  // overlapping after the last update, sorted
  std::vector<Pair> found_;  // scratch for update
};

}  // namespace engine
