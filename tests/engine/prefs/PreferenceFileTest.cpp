/*
 * Pins down the text format of stored preferences: what encode() writes, and what decode()
 * accepts, drops or refuses. There are three outcomes to keep apart. Text that is no store makes
 * decode() return false with an error and no entries; a single bad entry is dropped while its
 * neighbours load; a checksum mismatch still loads everything. In the last two cases decode()
 * returns true and only intact() tells the caller that something was wrong. Tests that compare
 * entries by index rely on decode() returning them in byte order of their keys.
 */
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

// Copies the representation, so that -0.f and 0.f, which compare equal with ==, can be told apart.
uint32_t bitsOf(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

// `written` encoded and decoded again into `read`: the text decodes, intact, with every entry.
void roundTrip(const std::vector<PreferenceStore::Entry>& written, std::vector<PreferenceStore::Entry>* read) {
  // A failed ASSERT returns from this helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE
  // to stop as well. Only the number of entries is compared here; keys, types and values are left
  // to the caller.
  PreferenceFile::Contents contents;
  std::string error;
  ASSERT_TRUE(PreferenceFile::decode(PreferenceFile::encode(written), &contents, &error)) << error;
  EXPECT_TRUE(contents.intact());
  ASSERT_EQ(contents.entries.size(), written.size());
  *read = contents.entries;
}

}  // namespace

TEST(PreferenceFile, WritesReadableJsonWithTypesVersionAndChecksum) {
  std::string text = PreferenceFile::encode({floatEntry("Money", 12.5f), intEntry("currentLevel", 3)});
  // Stops right after the brace that closes "values", because the checksum member continues from
  // there with a comma. Without that member the file would read `values` followed by "\n}\n", and
  // that is the text the CRC covers.
  const std::string values =
      "{\n"
      "  \"format\": 1,\n"
      "  \"values\": {\n"
      "    \"Money\": {\"type\": \"float\", \"value\": 12.5},\n"
      "    \"currentLevel\": {\"type\": \"int\", \"value\": 3}\n"
      "  }";
  // The checksum is the CRC-32 of the file as it reads without one.
  EXPECT_EQ(text, values + ",\n  \"checksum\": \"crc32:15bc2353\"\n}\n");
  PreferenceFile::Contents contents;
  std::string error;
  ASSERT_TRUE(PreferenceFile::decode(text, &contents, &error)) << error;
  EXPECT_TRUE(contents.hasChecksum);
  EXPECT_TRUE(contents.intact());
  std::vector<PreferenceStore::Entry> read;
  // An empty store is valid too: it encodes, decodes and stays intact with no entries.
  ASSERT_NO_FATAL_FAILURE(roundTrip({}, &read));
}

// A flipped bit that still parses changes a value, a key or a type: the checksum no longer
// matches. Spacing is not covered, and a file without a checksum (older builds) is intact.
TEST(PreferenceFile, ChecksumFindsChangedValuesNotSpacing) {
  const std::string text = PreferenceFile::encode({floatEntry("Money", 12.5f), intEntry("currentLevel", 3)});
  // Replaces the first occurrence only. `from` must occur in `text`: otherwise find() gives npos
  // and replace() throws std::out_of_range.
  auto changed = [&](const std::string& from, const std::string& to) {
    std::string out = text;
    out.replace(out.find(from), from.size(), to);
    return out;
  };
  struct Case {
    std::string text;
    bool intact;
  };
  // A checksum that is present but malformed, such as "crc32" without digits or the number 7,
  // counts as a mismatch, while a missing one does not. Changing int to float leaves the value 3
  // readable, so only the checksum can reveal it.
  const Case cases[] = {
      {changed("12.5", "13.5"), false},
      {changed("\"value\": 3", "\"value\": 2"), false},
      {changed("Money", "Monez"), false},
      {changed("\"type\": \"int\", \"value\": 3", "\"type\": \"float\", \"value\": 3"), false},
      {changed("crc32:15bc2353", "crc32:15bc2352"), false},
      {changed("crc32:15bc2353", "crc32"), false},
      {changed("\"crc32:15bc2353\"", "7"), false},
      {changed("    \"Money\"", "\"Money\""), true},
      {changed(",\n  \"checksum\": \"crc32:15bc2353\"", ""), true},
  };
  for (const Case& c : cases) {
    PreferenceFile::Contents contents;
    std::string error;
    ASSERT_TRUE(PreferenceFile::decode(c.text, &contents, &error)) << c.text << error;
    EXPECT_EQ(contents.intact(), c.intact) << c.text;
    EXPECT_EQ(contents.entries.size(), 2u) << c.text;
  }
}

// Every float must read back bit for bit, including those whose shortest digits sit close to
// the midpoint between two floats (where going through double would round twice).
TEST(PreferenceFile, FloatsRoundTripExactly) {
  std::vector<PreferenceStore::Entry> written;
  // 0x7f800000 is the bit pattern of infinity, so the loop stays within zero, the denormals and
  // the finite floats. The odd step keeps changing the low mantissa bits as well as the exponent.
  // It gives 32648 patterns, each stored with both signs.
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
  // Needed because the loop below pairs entries by index and the order of insertion is not byte
  // order: "k131042" is added after "k65521" but sorts before it.
  std::sort(written.begin(), written.end(), [](const auto& a, const auto& b) { return a.key < b.key; });

  std::vector<PreferenceStore::Entry> read;
  ASSERT_NO_FATAL_FAILURE(roundTrip(written, &read));
  for (size_t i = 0; i < read.size(); ++i) {
    ASSERT_EQ(read[i].key, written[i].key);
    ASSERT_EQ(read[i].type, PreferenceStore::ValueType::Float);
    ASSERT_EQ(bitsOf(read[i].floatValue), bitsOf(written[i].floatValue)) << read[i].key;
  }
}

// The keys cover the empty string, UTF-8 sequences of two, three and four bytes, an embedded NUL,
// and quotes, backslashes and control characters. The NUL key passes its length of 10, as a plain
// literal would end at "nul". The first literal is split after \x9f because the following "e"
// would otherwise be read as another hex digit.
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
  ASSERT_NO_FATAL_FAILURE(roundTrip(written, &read));
  for (size_t i = 0; i < read.size(); ++i) {
    EXPECT_EQ(read[i].key, written[i].key);
    EXPECT_EQ(read[i].intValue, written[i].intValue);
  }
}

TEST(PreferenceFile, HandEditedNumbersAreAccepted) {
  PreferenceFile::Contents contents;
  std::string error;
  ASSERT_TRUE(PreferenceFile::decode(
      R"({"format":1,"values":{"f":{"type":"float","value":3},"i":{"type":"int","value":-7,"note":"x"}}})", &contents,
      &error))
      << error;
  EXPECT_TRUE(contents.intact()) << "no checksum: a file of an older build, or edited by hand";
  const std::vector<PreferenceStore::Entry>& read = contents.entries;
  ASSERT_EQ(read.size(), 2u);
  // A float may be written without a decimal point, and the unknown member "note" in the other
  // entry does no harm.
  EXPECT_EQ(read[0].floatValue, 3.f);
  EXPECT_EQ(read[1].intValue, -7);
}

TEST(PreferenceFile, RefusesTextThatIsNoStore) {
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
      {R"({"format":[[[1]]],"values":{}})", "format an array is not supported"},
      {R"({"format":1})", "\"values\" must be an object"},
      {R"({"format":1,"values":[]})", "\"values\" must be an object"},
      {R"({"format":1,"values":{"a":{"type":"float","value":1e39}}})", "1e39"},
      {"{\"format\":1,\"values\":{\"\xff\":{\"type\":\"int\",\"value\":1}}}", "invalid"},
  };
  for (const Case& c : cases) {
    PreferenceFile::Contents contents;
    std::string error;
    EXPECT_FALSE(PreferenceFile::decode(c.text, &contents, &error)) << c.text;
    EXPECT_NE(error.find(c.expected), std::string::npos)
        << "text: " << c.text << "\nerror: " << error << "\nexpected: " << c.expected;
    EXPECT_TRUE(contents.entries.empty());
  }
}

// An entry that does not fit is dropped alone, with a line naming its key and field; the
// entries around it still load.
TEST(PreferenceFile, DropsEntriesThatDoNotFitOneByOne) {
  struct Case {
    const char* entry;
    const char* expected;  // part of the dropped line
  };
  // The two range cases lie one step outside int32_t, whose limits are 2147483647 and -2147483648.
  // A fraction is not rounded for an int, nor is a string converted for a float.
  const Case cases[] = {
      {R"("a":5)", "value \"a\": expected an object"},
      {R"("a":{"type":"bool","value":1})", "value \"a\": \"type\" must be"},
      {R"("a":{"value":1})", "value \"a\": \"type\" must be"},
      {R"("a":{"type":"int"})", "value \"a\": \"value\" is missing"},
      {R"("a":{"type":"int","value":2147483648})", "outside the 32-bit range"},
      {R"("a":{"type":"int","value":-2147483649})", "outside the 32-bit range"},
      {R"("a":{"type":"int","value":1.5})", "expected a whole number"},
      {R"("a":{"type":"int","value":[[[[1]]]]})", "expected a whole number for an int, found an array"},
      {R"("a":{"type":"float","value":"2"})", "expected a number for a float"},
  };
  for (const Case& c : cases) {
    // The bad entry sits between two good ones, so the test also shows that reading goes on after
    // a drop.
    const std::string text = std::string(R"({"format":1,"values":{"Money":{"type":"float","value":7},)") + c.entry +
                             R"(,"z":{"type":"int","value":3}}})";
    PreferenceFile::Contents contents;
    std::string error;
    ASSERT_TRUE(PreferenceFile::decode(text, &contents, &error)) << text << "\n" << error;
    // The text has no checksum, so the dropped entry alone makes intact() false.
    EXPECT_FALSE(contents.intact()) << text;
    ASSERT_EQ(contents.dropped.size(), 1u) << text;
    EXPECT_NE(contents.dropped[0].find(c.expected), std::string::npos)
        << "text: " << text << "\ndropped: " << contents.dropped[0] << "\nexpected: " << c.expected;
    ASSERT_EQ(contents.entries.size(), 2u) << text;
    EXPECT_EQ(contents.entries[0].key, "Money");
    EXPECT_EQ(contents.entries[1].intValue, 3);
  }
}

TEST(PreferenceFile, ValidatesUtf8) {
  struct Case {
    std::string text;
    bool valid;
  };
  // Overlong forms spend more bytes than the character needs: c0 af carries the bits of 0x2f,
  // which fits in one byte. The payload of ed a0 80 is 0xd800, the first surrogate, and that of f4
  // 90 80 80 is 0x110000, one past the last code point.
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
