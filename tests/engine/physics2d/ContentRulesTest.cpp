// The physics rules `velorra check` applies to staged files: what a run would report as a
// collider touching nothing or a body without a collider is found before anything runs.
#include "PhysicsFixture.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/ContentLibrary.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"

namespace {

struct RuleCase {
  const char* name;
  // The objects of a template's root "children" list (the root is a plain object).
  const char* children;
  // A piece of the one expected problem, or empty when the file is fine.
  const char* problem;
};

class PhysicsContentRules : public PhysicsFixture, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(PhysicsContentRules, CheckFindsWhatARunWouldReport) {
  world.types.add<engine::Rigidbody2D>();
  world.types.add<engine::BoxCollider2D>();
  world.types.add<engine::CircleCollider2D>();
  world.types.add<engine::EdgeCollider2D>();
  engine::ContentLibrary library{"/nonexistent"};
  library.addTemplateText("T", std::string(R"J({"name": "T", "children": [)J") + GetParam().children + "]}");
  const std::vector<std::string> problems = library.checkAll(world);
  if (std::string(GetParam().problem).empty()) {
    EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
    return;
  }
  ASSERT_EQ(problems.size(), 1u) << ::testing::PrintToString(problems);
  EXPECT_NE(problems[0].find(GetParam().problem), std::string::npos) << problems[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsContentRules,
    ::testing::Values(
        RuleCase{"BodyWithColliderOnIt",
                 R"J({"name": "Crate", "components": [{"type": "Rigidbody2D"},
                     {"type": "BoxCollider2D", "fields": {"size": [1, 1]}}]})J",
                 ""},
        RuleCase{"BodyWithColliderOnAChild",
                 R"J({"name": "Crate", "components": [{"type": "Rigidbody2D"}],
                     "children": [{"name": "Hull", "components": [{"type": "CircleCollider2D"}]}]})J",
                 ""},
        RuleCase{"BodyWhoseOnlyColliderHasABodyOfItsOwn",
                 R"J({"name": "Crate", "components": [{"type": "Rigidbody2D"}],
                     "children": [{"name": "Wheel", "components": [{"type": "Rigidbody2D"},
                       {"type": "CircleCollider2D"}]}]})J",
                 "object 'T/Crate', component 'Rigidbody2D': no collider on the object or its children"},
        RuleCase{"SecondBodyOnOneObject",
                 R"J({"name": "Rocket", "components": [{"type": "Rigidbody2D"}, {"type": "Rigidbody2D"},
                     {"type": "BoxCollider2D"}]})J",
                 "a second Rigidbody2D on one object"},
        RuleCase{
            "BoxPastTheLargestExtent",
            R"J({"name": "Wall", "components": [{"type": "BoxCollider2D", "fields": {"size": [1, 2147483648]}}]})J",
            "field 'size': its outline reaches past 1e5 from its body"},
        // Far from its body through the parent's scale, not its own size.
        RuleCase{"ChildScaledPastTheExtent",
                 R"J({"name": "Giant", "scale": [1e5, 1e5, 1], "components": [{"type": "Rigidbody2D"}],
                     "children": [{"name": "Arm", "position": [3, 0, 0],
                       "components": [{"type": "BoxCollider2D"}]}]})J",
                 "object 'T/Giant/Arm', component 'BoxCollider2D', field 'size': its outline reaches past"},
        RuleCase{"BoxWithoutExtent",
                 R"J({"name": "Walker", "components": [{"type": "BoxCollider2D", "fields": {"size": [1e-40, 1]}}]})J",
                 "field 'size': its outline has no extent"},
        RuleCase{"CircleOfZeroScale",
                 R"J({"name": "Coin", "scale": [0, 0, 1], "components": [{"type": "CircleCollider2D"}]})J",
                 "field 'radius': its outline has no extent"},
        RuleCase{"EdgeOfOnePoint",
                 R"J({"name": "Rail", "components": [{"type": "EdgeCollider2D", "fields": {"points": [[0, 0]]}}]})J",
                 "field 'points': its outline has no extent"},
        // Placed far away in the world, but small on its own body: fine.
        RuleCase{"FarFromTheOriginOnItsOwnBody",
                 R"J({"name": "Far", "position": [90000, 0, 0], "components": [{"type": "BoxCollider2D"}]})J", ""}),
    [](const ::testing::TestParamInfo<RuleCase>& info) { return std::string(info.param.name); });

}  // namespace
