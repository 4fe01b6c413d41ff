/*
 * Queries the broad phase with the box of each fixture child on the enabled kinematic bodies and
 * keeps the pairs that qualify as triggers. update() collects them in found_, merges that list
 * against pairs_ from the call before to append entries and exits, then swaps the two. remove()
 * takes a collider's pairs out early. Pairs hold plain collider pointers, so remove() has to run
 * while the collider still exists.
 */
#include "engine/physics2d/KinematicTriggers.h"

#include <algorithm>

#include <box2d/box2d.h>

#include "engine/core/ProjectSettings.h"
#include "engine/physics2d/Box2DConversions.h"
#include "engine/physics2d/Collider2D.h"

namespace engine {

namespace {

bool shapesOverlap(b2Fixture* f, b2Fixture* g) {
  const b2Shape* a = f->GetShape();
  const b2Shape* b = g->GetShape();
  for (int32 i = 0; i < a->GetChildCount(); ++i)
    for (int32 j = 0; j < b->GetChildCount(); ++j)
      if (b2TestOverlap(a, i, b, j, f->GetBody()->GetTransform(), g->GetBody()->GetTransform())) return true;
  return false;
}

}  // namespace

void KinematicTriggers::update(b2World& simulation, const ProjectSettings& project, std::vector<Change>& out) {
  found_.clear();
  struct Candidates final : b2QueryCallback {
    b2Fixture* mover = nullptr;
    const ProjectSettings* project = nullptr;
    std::vector<Pair>* found = nullptr;
    bool ReportFixture(b2Fixture* g) override {
      b2Body* other = g->GetBody();
      // Pairs with a dynamic body are Box2D's own.
      if (other == mover->GetBody() || other->GetType() == b2_dynamicBody) return true;
      if (!mover->IsSensor() && !g->IsSensor()) return true;
      Collider2D* a = colliderOf(mover);
      Collider2D* b = colliderOf(g);
      if (!a || !b || !project->layersCollide(a->physicsLayer(), b->physicsLayer())) return true;
      if (!shapesOverlap(mover, g)) return true;
      // Lower serial first gives one form from either side: 7 finding 3 and 3 finding 7 both store
      // (3, 7), so unique() can drop one.
      if (b->serial() < a->serial()) std::swap(a, b);
      found->push_back({a->serial(), b->serial(), a, b});
      return true;
    }
  } candidates;
  candidates.project = &project;
  candidates.found = &found_;
  for (b2Body* body = simulation.GetBodyList(); body; body = body->GetNext()) {
    if (body->GetType() != b2_kinematicBody || !body->IsEnabled()) continue;
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext()) {
      candidates.mover = f;
      for (int32 i = 0; i < f->GetShape()->GetChildCount(); ++i) simulation.QueryAABB(&candidates, f->GetAABB(i));
    }
  }
  // Chains report once per segment and kinematic pairs once from each side.
  std::sort(found_.begin(), found_.end());
  found_.erase(std::unique(found_.begin(), found_.end()), found_.end());

  // Both lists are sorted: one merge gives the entries and exits in pair order.
  auto was = pairs_.begin();
  auto now = found_.begin();
  while (was != pairs_.end() || now != found_.end()) {
    // With (1,2) (3,4) before and (1,2) (2,5) now, the equal pair moves both on, (2,5) is entered
    // and (3,4) exited.
    if (now == found_.end() || (was != pairs_.end() && *was < *now)) {
      out.push_back({was->a, was->b, false});
      ++was;
    } else if (was == pairs_.end() || *now < *was) {
      out.push_back({now->a, now->b, true});
      ++now;
    } else {
      ++was;
      ++now;
    }
  }
  pairs_.swap(found_);
}

void KinematicTriggers::remove(const Collider2D& collider, std::vector<Change>& out) {
  auto gone = [&](const Pair& p) { return p.a == &collider || p.b == &collider; };
  for (const Pair& p : pairs_)
    if (gone(p)) out.push_back({p.a, p.b, false});
  // remove_if keeps the order of what stays, so pairs_ is still sorted for the next merge.
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
}

}  // namespace engine
