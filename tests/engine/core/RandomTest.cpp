#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Random.h"

namespace {

TEST(RandomDraws, IntegersExcludeMaxFloatsIncludeBothEnds) {
  engine::Random r(7);
  bool sawMin = false, sawMaxMinusOne = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawMin |= v == 0;
    sawMaxMinusOne |= v == 2;
    float f = r.range(1.f, 2.f);
    ASSERT_GE(f, 1.f);
    ASSERT_LE(f, 2.f);
    glm::vec3 p = r.insideUnitSphere();
    ASSERT_LE(glm::dot(p, p), 1.f);
  }
  EXPECT_TRUE(sawMin && sawMaxMinusOne);
  EXPECT_EQ(r.range(5, 5), 5);
  EXPECT_EQ(r.pick(std::vector<int>{}), nullptr);
  r.seed(3);
  int a = r.range(0, 1000);
  r.seed(3);
  EXPECT_EQ(r.range(0, 1000), a);
}

// The draws of a seed are part of every seeded run: they must not depend on the C++ library.
TEST(RandomDraws, ASeedGivesTheSameDrawsOnEveryPlatform) {
  engine::Random r(1);
  std::array<int, 10> digits{};
  for (int& d : digits) d = r.range(0, 10);
  EXPECT_EQ(digits, (std::array<int, 10>{4, 9, 7, 9, 0, 1, 3, 9, 1, 2}));
  engine::Random f(1);
  EXPECT_FLOAT_EQ(f.value(), 0.41702199f);
}

// A point's coordinates take the generator's draws in one fixed order (z, y, x), whatever order
// the compiler evaluates function arguments in; points outside the sphere are drawn again.
TEST(RandomDraws, PointsInsideTheSphereTakeTheirDrawsInAFixedOrder) {
  for (uint32_t seed : {1u, 2u, 7u, 12345u}) {
    engine::Random draws(seed), points(seed);
    glm::vec3 expected;
    do {
      expected.z = draws.range(-1.f, 1.f);
      expected.y = draws.range(-1.f, 1.f);
      expected.x = draws.range(-1.f, 1.f);
    } while (glm::dot(expected, expected) > 1.f);
    const glm::vec3 p = points.insideUnitSphere();
    EXPECT_EQ(p.x, expected.x) << "seed " << seed;
    EXPECT_EQ(p.y, expected.y) << "seed " << seed;
    EXPECT_EQ(p.z, expected.z) << "seed " << seed;
    EXPECT_EQ(points.next(), draws.next()) << "seed " << seed;  // as many draws taken
  }
}

TEST(RandomDraws, WidestRangesStayInsideAndReachBothHalves) {
  struct Case {
    int min, max;
  };
  for (Case c : {Case{INT_MIN, INT_MAX}, Case{INT_MIN, INT_MIN + 1}, Case{INT_MAX - 1, INT_MAX}, Case{-1, 0},
                 Case{INT_MIN, 0}, Case{0, INT_MAX}}) {
    engine::Random r(11);
    const long long mid = (static_cast<long long>(c.min) + c.max) / 2;
    bool low = false, high = false;
    for (int i = 0; i < 200; ++i) {
      const int v = r.range(c.min, c.max);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.max);
      (v <= mid ? low : high) = true;
    }
    EXPECT_TRUE(low && (high || static_cast<long long>(c.max) - c.min == 1)) << c.min << ".." << c.max;
  }
  engine::Random r(11);
  EXPECT_EQ(r.range(3, -3), 3);  // an empty range gives its start
}

// A span that does not divide 2^32 evenly must still give every value the same share.
TEST(RandomDraws, UnevenSpansAreUnbiased) {
  engine::Random r(5);
  const int span = 3 << 29;  // 2^32 / span is 2.67: a plain modulo would favour the low two thirds
  std::array<int, 3> thirds{};
  const int draws = 30000;
  for (int i = 0; i < draws; ++i) ++thirds[static_cast<std::size_t>(r.range(0, span) / (1 << 29))];
  for (int t : thirds) EXPECT_NEAR(t, draws / 3, draws / 30);
}

}  // namespace
