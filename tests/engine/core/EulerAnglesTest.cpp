/*
 * Checks the conversion between Euler angles in degrees and quaternions against a rotation built
 * separately from three axis turns. Ordinary angles must come back as the same angles in 0 to 360,
 * while with x at 90 or -90 only the rotation has to survive the round trip.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneObject.h"

namespace {

// The rotation of the angles z first, then x, then y.
glm::quat zThenXThenY(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// fmod keeps the sign of its input, hence the added turn and second fmod: -30 becomes 330, and 360
// becomes 0.
float wrapped(float degrees) { return std::fmod(std::fmod(degrees, 360.f) + 360.f, 360.f); }

TEST(EulerAngles, RotateZThenXThenYAndReadBackTheSameAngles) {
  const glm::vec3 cases[] = {{0, 0, 90}, {10, 20, 30}, {45, 0, 0}, {0, 135, 0}, {-30, 200, -45}, {80, -170, 5}};
  for (const glm::vec3& a : cases) {
    SCOPED_TRACE(testing::Message() << a.x << ", " << a.y << ", " << a.z);
    const glm::quat q = engine::quatFromEuler(a);
    // q and -q are the same rotation, so the sign of the dot product is ignored.
    EXPECT_NEAR(std::fabs(glm::dot(q, zThenXThenY(a))), 1.f, 1e-5f);
    const glm::vec3 back = engine::eulerFromQuat(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.f);
      EXPECT_LT(back[i], 360.f);
      const float diff = std::fabs(back[i] - wrapped(a[i]));
      // Measures around the circle, so 359.9995 against 0 counts as 0.0005 apart.
      EXPECT_LT(std::fmin(diff, 360.f - diff), 1e-3f) << "axis " << i;
    }
  }
}

TEST(EulerAngles, StraightUpOrDownKeepsTheRotation) {
  for (const glm::vec3& a : {glm::vec3(90, 30, 0), glm::vec3(-90, 0, 40)}) {
    const glm::quat q = engine::quatFromEuler(a);
    // With x at 90 or -90 the y and z turns share one axis, so different angle pairs give the same
    // rotation and the angles cannot be compared.
    EXPECT_NEAR(std::fabs(glm::dot(engine::quatFromEuler(engine::eulerFromQuat(q)), q)), 1.f, 1e-4f);
  }
}

}  // namespace
