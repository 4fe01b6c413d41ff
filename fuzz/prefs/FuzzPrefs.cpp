// A damaged store from the fuzzer. The input is prefs.json, or, split at the first NUL byte,
// prefs.json and its last good copy. The store opens (never failing on content), and what it
// writes back reads back the same: recovery never loses what it recovered.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log/Log.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/PreferenceStore.h"
#include "fuzz/FuzzSession.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the fuzzer's bytes unaltered, and the stream closes on return, so the file is
// complete before a store opens it.
void write(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "fuzz prefs: %s\n", what);
  std::abort();
}

// Order counts as well as content. Floats are compared by their bits, so 0 and -0 differ, where ==
// would call them equal.
bool sameEntries(const std::vector<engine::PreferenceStore::Entry>& a,
                 const std::vector<engine::PreferenceStore::Entry>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].key != b[i].key || a[i].type != b[i].type || a[i].intValue != b[i].intValue ||
        std::memcmp(&a[i].floatValue, &b[i].floatValue, sizeof(float)) != 0)
      return false;
  return true;
}

}  // namespace

// Opens a store on the input, writes it back, then opens a second store on the same folder and
// compares the two.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  // For `{}`, NUL, `{` the main file gets `{}` and the copy `{`; further NULs stay in the copy.
  // Without a NUL, `split` is npos, so the main file gets the whole input and no copy is written.
  const std::size_t split = input.find('\0');
  const fs::path folder = fs::path(fuzzScratchFolder()) / "store";
  // Cleared for each input, so nothing stored by an earlier one can influence this result.
  fs::remove_all(folder);
  fs::create_directories(folder);
  write(folder / engine::PreferenceStore::fileName(), input.substr(0, split));
  if (split != std::string::npos) write(folder / engine::PreferenceStore::lastGoodFileName(), input.substr(split + 1));

  engine::PreferenceFile::Contents contents;
  std::string error;
  // Runs the decoder directly as well; its result is ignored, since refusing damaged text is a
  // valid outcome.
  engine::PreferenceFile::decode(input.substr(0, split), &contents, &error);

  std::vector<engine::PreferenceStore::Entry> kept;
  {
    engine::Log log;
    log.echo = false;
    engine::PreferenceStore store(log);
    if (!store.open(folder.string(), &error)) fail("a damaged file made open() fail");
    for (const auto& e : store.entries())
      if (e.type == engine::PreferenceStore::ValueType::Float && !std::isfinite(e.floatValue))
        fail("a value that is not finite loaded");
    // Gives the round trip an entry to carry even when nothing was recovered.
    store.setInt("fuzzWritten", 1);
    if (!store.close()) fail("the recovered store could not be written");
    kept = store.entries();
  }
  // A new log, because errors reported while opening the damaged input are expected; this one must
  // stay free of errors, as it sees only the rewritten store.
  engine::Log log;
  log.echo = false;
  engine::PreferenceStore again(log);
  if (!again.open(folder.string(), &error)) fail("the written store does not open");
  if (!sameEntries(again.entries(), kept)) fail("the written store does not read back the same");
  if (log.errorCount() != 0) fail("the written store reads as damaged");
  return 0;
}
