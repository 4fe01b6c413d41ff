#include "engine/prefs/PreferenceFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>

using engine::PreferenceFile;
using engine::PreferenceStore;

namespace {

PreferenceStore::Entry intEntry(const std::string& key, int32_t v) {
  return {key, PreferenceStore::ValueType::Int, v, 0.f};
}
PreferenceStore::Entry floatEntry(const std::string& key, float v) {
  return {key, PreferenceStore::ValueType::Float, 0, v};
}

uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

}  // namespace

TEST(PreferenceFile, WritesReadableJsonWithTypesAndVersion) {
  std::string text = PreferenceFile::encode({floatEntry("Money", 12.5f), intEntry("currentLevel", 3)});
  EXPECT_EQ(text,
            "{\n"
            "  \"format\": 1,\n"
            "  \"values\": {\n"
            "    \"Money\": {\"type\": \"float\", \"value\": 12.5},\n"
            "    \"currentLevel\": {\"type\": \"int\", \"value\": 3}\n"
            "  }\n"
            "}\n");
  std::vector<PreferenceStore::Entry> entries;
  std::string error;
  ASSERT_TRUE(PreferenceFile::decode(PreferenceFile::encode({}), &entries, &error)) << error;
  EXPECT_TRUE(entries.empty());
}

// Every float must read back bit for bit, including those whose shortest digits sit close to
// the midpoint between two floats (where going through double would round twice).
TEST(PreferenceFile, FloatsRoundTripExactly) {
  std::vector<PreferenceStore::Entry> written;
  for (uint64_t bits = 0; bits < 0x7f800000u; bits += 65521) {
    uint32_t u = uint32_t(bits);
    float f;
    std::memcpy(&f, &u, sizeof f);
    written.push_back(floatEntry("k" + std::to_string(bits), f));
    written.push_back(floatEntry("n" + std::to_string(bits), -f));
  }
  written.push_back(floatEntry("max", std::numeric_limits<float>::max()));
  written.push_back(floatEntry("lowest", std::numeric_limits<float>::lowest()));
  written.push_back(floatEntry("denormMin", std::numeric_limits<float>::denorm_min()));
  written.push_back(floatEntry("minusZero", -0.f));
  std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

  std::vector<PreferenceStore::Entry> read;
  std::string error;
  ASSERT_TRUE(PreferenceFile::decode(PreferenceFile::encode(written), &read, &error)) << error;
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    ASSERT_EQ(read[i].key, written[i].key);
    ASSERT_EQ(read[i].type, PreferenceStore::ValueType::Float);
    ASSERT_EQ(bitsOf(read[i].floatValue), bitsOf(written[i].floatValue)) << read[i].key;
  }
}

TEST(PreferenceFile, KeysAreEscapedAndIntsKeepTheirRange) {
  // In byte order, as decode() returns them.
  const std::vector<PreferenceStore::Entry> written = {
      intEntry("", 1),
      intEntry("Gr\xc3\xb6\xc3\x9f"
               "e \xe6\x97\xa5\xe6\x9c\xac \xf0\x9f\x8e\x81",
               std::numeric_limits<int32_t>::max()),
      intEntry(std::string("nul\0inside", 10), 2),
      intEntry("quote\" back\\slash \n\t\x01", std::numeric_limits<int32_t>::min()),
  };
  std::vector<PreferenceStore::Entry> read;
  std::string error;
  ASSERT_TRUE(PreferenceFile::decode(PreferenceFile::encode(written), &read, &error)) << error;
  ASSERT_EQ(read.size(), written.size());
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].key, written[i].key);
    EXPECT_EQ(read[i].intValue, written[i].intValue);
  }
}

TEST(PreferenceFile, HandEditedNumbersAreAccepted) {
  std::vector<PreferenceStore::Entry> read;
  std::string error;
  ASSERT_TRUE(PreferenceFile::decode(
      R"({"format":1,"values":{"f":{"type":"float","value":3},"i":{"type":"int","value":-7,"note":"x"}}})", &read,
      &error))
      << error;
  ASSERT_EQ(read.size(), 2u);
  EXPECT_EQ(read[0].floatValue, 3.f);
  EXPECT_EQ(read[1].intValue, -7);
}

TEST(PreferenceFile, RefusesTextThatDoesNotFit) {
  struct Case {
    const char* text;
    const char* expected;  // part of the error
  };
  const Case cases[] = {
      {"", "line 1, column 1"},
      {"{\"format\": 1,\n \"values\": {,}}", "line 2, column 13"},
      {"{\"format\":1,\"values\":{}} trailing", "line 1, column 28"},
      {"[1, 2]", "expected an object at the top, found array"},
      {R"({"values":{}})", "\"format\" is missing"},
      {R"({"format":2,"values":{}})", "format 2 is not supported"},
      {R"({"format":"1","values":{}})", "format \"1\" is not supported"},
      {R"({"format":1})", "\"values\" must be an object"},
      {R"({"format":1,"values":[]})", "\"values\" must be an object"},
      {R"({"format":1,"values":{"a":5}})", "value \"a\": expected an object"},
      {R"({"format":1,"values":{"a":{"type":"bool","value":1}}})", "value \"a\": \"type\" must be"},
      {R"({"format":1,"values":{"a":{"value":1}}})", "value \"a\": \"type\" must be"},
      {R"({"format":1,"values":{"a":{"type":"int"}}})", "value \"a\": \"value\" is missing"},
      {R"({"format":1,"values":{"a":{"type":"int","value":2147483648}}})", "outside the 32-bit range"},
      {R"({"format":1,"values":{"a":{"type":"int","value":-2147483649}}})", "outside the 32-bit range"},
      {R"({"format":1,"values":{"a":{"type":"int","value":1.5}}})", "expected a whole number"},
      {R"({"format":1,"values":{"a":{"type":"float","value":"2"}}})", "expected a number for a float"},
      {R"({"format":1,"values":{"a":{"type":"float","value":1e39}}})", "1e39"},
      {"{\"format\":1,\"values\":{\"\xff\":{\"type\":\"int\",\"value\":1}}}", "invalid"},
  };
  for (const Case& c : cases) {
    std::vector<PreferenceStore::Entry> entries;
    std::string error;
    EXPECT_FALSE(PreferenceFile::decode(c.text, &entries, &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos)
        << "text: " << c.text << "\nerror: " << error << "\nexpected: " << c.expected;
    EXPECT_TRUE(entries.empty());
  }
}

TEST(PreferenceFile, ValidatesUtf8) {
  struct Case {
    std::string text;
    bool valid;
  };
  const Case cases[] = {
      {"", true},
      {"plain ascii", true},
      {"\xc3\xa9", true},            // é
      {"\xe2\x82\xac", true},        // €
      {"\xf0\x9f\x8e\x81", true},    // U+1F381
      {"\xf4\x8f\xbf\xbf", true},    // U+10FFFF
      {std::string("\0", 1), true},  // U+0000 is a character too
      {"\xff", false},
      {"\x80", false},              // lone continuation byte
      {"\xc3", false},              // cut short
      {"\xe2\x82", false},          // cut short
      {"\xc0\xaf", false},          // overlong '/'
      {"\xe0\x80\xaf", false},      // overlong '/'
      {"\xf0\x80\x80\xaf", false},  // overlong '/'
      {"\xed\xa0\x80", false},      // surrogate U+D800
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xc3\x28", false},          // bad continuation
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PreferenceFile::isValidUtf8(c.text), c.valid) << "case bytes: " << c.text.size();
  }
}
