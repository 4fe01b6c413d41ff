/*
 * Loads scenes from JSON text and checks how nested records inside a component are read, written
 * back and rejected. Each record type lists its fields in describe(), and Path holds records
 * singly, in lists, and in lists within records. The fixture wraps the fields of one Path in a
 * scene, loads it, and the tests then inspect the component, the world's dump or the logged error.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/content/ContentLibrary.h"
#include "engine/core/Record.h"
#include "engine/core/World.h"

namespace {

struct Point {
  float x = 0.f;
  float y = 0.f;
  // Ranged inside the record.
  float weight = 1.f;
  std::string label = "p";
  // Ties the names used in JSON to the members. The two extra numbers on weight are its inclusive
  // limits, so 11 is refused when a scene is loaded.
  static void describe(engine::RecordInfo<Point>& r) {
    r.field("x", &Point::x)
        .field("y", &Point::y)
        .field("weight", &Point::weight, 0.f, 10.f)
        .field("label", &Point::label);
  }
};

struct Leg {
  Point from;
  std::vector<Point> stops;
  static void describe(engine::RecordInfo<Leg>& r) { r.field("from", &Leg::from).field("stops", &Leg::stops); }
};

class Path : public engine::Component {
 public:
  Point start;
  std::vector<Point> points;
  std::vector<Leg> legs;
  static void describe(engine::TypeInfo<Path>& t) {
    t.name("Path").field("start", &Path::start).field("points", &Path::points).field("legs", &Path::legs);
  }
};

class Records : public ::testing::Test {
 protected:
  Records() {
    world.log.echo = false;
    world.types.add<Path>();
    registration = world.provide<engine::ContentProvider>(library);
  }
  // The argument is pasted in as raw JSON, so it must be a complete object, braces included.
  // Returns whether the scene loaded.
  bool load(const std::string& fields) {
    library.addSceneText("S",
                         R"({"objects": [{"name": "P", "components": [{"type": "Path", "fields": )" + fields + "}]}]}");
    return world.loadSceneNow("S");
  }
  Path& path() { return world.findByName("P")->requireComponent<Path>(); }

  engine::World world;
  engine::ContentLibrary library{"/nonexistent"};
  // Declared last so that it is destroyed first, while the world and the library it connects still
  // exist.
  engine::ServiceRegistration registration;
};

TEST_F(Records, ReadNamedFieldsKeepDefaultsForTheRestAndNest) {
  // The second point is an empty object: it still adds an element, made up entirely of the
  // defaults.
  ASSERT_TRUE(load(R"({"start": {"x": 2}, "points": [{"x": 1, "y": 2, "label": "a"}, {}],
                       "legs": [{"from": {"y": 3}, "stops": [{"weight": 4}]}]})"));
  Path& p = path();
  EXPECT_EQ(p.start.x, 2.f);
  EXPECT_EQ(p.start.weight, 1.f);
  ASSERT_EQ(p.points.size(), 2u);
  EXPECT_EQ(p.points[0].y, 2.f);
  EXPECT_EQ(p.points[0].label, "a");
  EXPECT_EQ(p.points[1].label, "p");
  ASSERT_EQ(p.legs.size(), 1u);
  EXPECT_EQ(p.legs[0].from.y, 3.f);
  ASSERT_EQ(p.legs[0].stops.size(), 1u);
  EXPECT_EQ(p.legs[0].stops[0].weight, 4.f);
}

TEST_F(Records, AreWrittenBackAsObjectsInTheDump) {
  ASSERT_TRUE(load(R"({"points": [{"x": 1.5, "y": -2}]})"));
  const nlohmann::json fields = world.dump()["objects"][0]["components"]["Path"];
  // The dump writes every described field, so weight and label appear although the scene left them
  // out.
  EXPECT_EQ(fields["points"], nlohmann::json::parse(R"([{"x": 1.5, "y": -2, "weight": 1, "label": "p"}])"));
  EXPECT_EQ(fields["start"]["label"], "p");
}

struct BadRecord {
  const char* name;
  const char* fields;
  const char* expected;
};

class BadRecords : public Records, public ::testing::WithParamInterface<BadRecord> {};

TEST_P(BadRecords, AreRejectedNamingTheFieldPath) {
  EXPECT_FALSE(load(GetParam().fields));
  // The search is for part of a line, which is why most cases give only the field path and the
  // reason.
  EXPECT_TRUE(world.log.contains(GetParam().expected)) << world.log.lines().back().text;
}

// A null counts as a wrong type, not as an absent field. 1e39 is valid JSON and fits a double, but
// it is beyond the largest float, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadRecords,
    ::testing::Values(
        BadRecord{"WrongTypeInList", R"({"points": [{}, {}, {"x": "far"}]})",
                  "object 'P', component 'Path', field 'points[2].x': expected a number, got a string"},
        BadRecord{"UnknownFieldInRecord", R"({"start": {"z": 1}})", "field 'start.z': unknown field"},
        BadRecord{"OutOfRangeInRecord", R"({"points": [{"weight": 11}]})",
                  "field 'points[0].weight': expected a number from 0 to 10"},
        BadRecord{"NotAnObject", R"({"points": [[1, 2]]})", "field 'points[0]': expected an object of named fields"},
        BadRecord{"NestedListOfRecords", R"({"legs": [{"stops": [{}, {"y": null}]}]})",
                  "field 'legs[0].stops[1].y': expected a number, got null"},
        BadRecord{"NotFinite", R"({"start": {"y": 1e39}})", "field 'start.y': number 1e+39 is out of range"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
