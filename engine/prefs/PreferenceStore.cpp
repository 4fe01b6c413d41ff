#include "engine/prefs/PreferenceStore.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/io/UserFolders.h"
#include "engine/prefs/BrowserStorage.h"
#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/StoreLock.h"

namespace engine {

namespace {

// Seconds tick() waits between writes while changes keep coming.
constexpr double writeInterval = 1.0;
// Seconds between attempts to open a folder that could not be used.
constexpr double openRetryInterval = 3.0;

// A printable form of a key that may not be valid UTF-8: hex bytes, cut after 32.
std::string keyBytes(const std::string& key) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < key.size() && i < 32; ++i) {
    auto byte = static_cast<unsigned char>(key[i]);
    if (!out.empty()) out += ' ';
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  if (key.size() > 32) out += " ...";
  return out;
}

}  // namespace

bool PreferenceStore::Value::operator==(const Value& other) const {
  if (type != other.type) return false;
  if (type == ValueType::Int) return intValue == other.intValue;
  // Bit equality: -0 differs from +0 and would not read back equal otherwise.
  return std::memcmp(&floatValue, &other.floatValue, sizeof floatValue) == 0;
}

PreferenceStore::PreferenceStore(Log& log) : log_(log) {}

PreferenceStore::~PreferenceStore() { close(); }

const char* PreferenceStore::fileName() { return "prefs.json"; }

const char* PreferenceStore::lastGoodFileName() { return "prefs.last-good.json"; }

bool PreferenceStore::open(const std::string& folder, std::string* error) {
  std::string localError;
  bool heldElsewhere = false;
  return openFolder(folder, error ? error : &localError, &heldElsewhere);
}

bool PreferenceStore::openOrKeepTrying(const std::string& folder, std::string* error) {
  std::string localError;
  if (!error) error = &localError;
  if (isOpen()) {
    *error = "the stored preferences are already open in " + folder_;
    return false;
  }
  bool heldElsewhere = false;
  if (openFolder(folder, error, &heldElsewhere)) return true;
  // Two copies writing one store would undo each other's progress: that stays a refusal.
  if (heldElsewhere) return false;
  openProblem_ = *error;
  lastOpenAttempt_ = lastTickTime_;
  if (folder.empty()) {
    // No home folder to save in: nothing to try again.
    log_.error("progress cannot be saved: " + openProblem_ + "; the game keeps it in memory");
  } else {
    retryFolder_ = folder;
    log_.error("progress cannot be saved: " + openProblem_ + "; the game keeps it in memory and tries again every " +
               std::to_string(int(openRetryInterval)) + " seconds");
  }
  error->clear();
  return true;
}

bool PreferenceStore::openFolder(const std::string& folder, std::string* error, bool* heldElsewhere) {
  *heldElsewhere = false;
  if (isOpen()) {
    *error = "the stored preferences are already open in " + folder_;
    return false;
  }
  if (folder.empty()) {
    *error = "no folder given for the stored preferences";
    return false;
  }
  std::error_code code;
  std::filesystem::create_directories(folder, code);
  if (code || !std::filesystem::is_directory(folder, code)) {
    *error = "cannot create the preferences folder " + folder + ": " +
             (code ? code.message() : std::string("a file of that name is in the way"));
    return false;
  }
  auto lock = std::make_unique<StoreLock>();
  if (!lock->acquire(folder, error, heldElsewhere)) return false;
  folder_ = folder;

  // Only the lock holder writes the temporary files, so one found now is from a run that died.
  for (const char* name : {fileName(), lastGoodFileName()}) {
    const std::string temporary = folder_ + "/" + PreferenceFile::temporaryName(name);
    if (::unlink(temporary.c_str()) == 0) {
      log_.info("removed " + temporary + ", an unfinished write from an earlier run");
    }
  }
  if (!load(error)) {
    folder_.clear();
    return false;
  }
  lock_ = std::move(lock);
  deletedBeforeOpen_.clear();
  clearedBeforeOpen_ = false;
  return true;
}

namespace {

// One file of the store as found on disk.
struct Generation {
  std::string path;
  PreferenceFile::ReadResult read = PreferenceFile::ReadResult::Missing;
  bool parsed = false;
  PreferenceFile::Contents contents;
  // Why it is not intact (empty when it is, or when it is missing).
  std::string problem;

  explicit Generation(std::string filePath) : path(std::move(filePath)) {
    std::string text;
    read = PreferenceFile::read(path, &text, &problem);
    if (read != PreferenceFile::ReadResult::Read) return;
    parsed = PreferenceFile::decode(text, &contents, &problem);
    if (!parsed || contents.intact()) return;
    if (!contents.dropped.empty()) {
      problem = contents.dropped.front();
      if (contents.dropped.size() > 1) problem += " and " + std::to_string(contents.dropped.size() - 1) + " more";
    } else {
      problem = "its checksum does not match its values";
    }
  }
  bool missing() const { return read == PreferenceFile::ReadResult::Missing; }
  bool intact() const { return parsed && contents.intact(); }
};

std::string countOf(size_t n) { return std::to_string(n) + (n == 1 ? " value" : " values"); }

}  // namespace

bool PreferenceStore::load(std::string* error) {
  Generation current(filePath());
  // Writing later would replace a file we could not read: stay memory-only instead.
  if (current.read == PreferenceFile::ReadResult::Failed) {
    *error = current.problem;
    return false;
  }
  if (current.intact()) {
    merge(std::move(current.contents.entries));
    return true;
  }
  Generation lastGood(folder_ + "/" + lastGoodFileName());
  if (current.missing() && lastGood.missing()) return true;

  // The newest generation that is whole, else the values that still read from the newest one
  // that parses (a value whose entry was damaged is dropped alone).
  const Generation* source = nullptr;
  std::string outcome;
  if (lastGood.intact()) {
    source = &lastGood;
    outcome = "loaded the " + countOf(lastGood.contents.entries.size()) + " of its last good copy " + lastGood.path;
  } else if (current.parsed) {
    source = &current;
    outcome = "no good copy was left, so the game loaded the " + countOf(current.contents.entries.size()) +
              " that still read from it";
  } else if (lastGood.parsed) {
    source = &lastGood;
    outcome = "no good copy was left, so the game loaded the " + countOf(lastGood.contents.entries.size()) +
              " that still read from " + lastGood.path;
  } else {
    outcome = "the game starts with default preferences";
  }

  // Damaged files are kept aside, never overwritten, so nothing in them is lost.
  std::string line;
  for (Generation* damaged : {&current, &lastGood}) {
    if (damaged->missing() || damaged->intact()) continue;
    std::string keptAs, moveError;
    if (!PreferenceFile::moveAside(damaged->path, &keptAs, &moveError)) {
      *error = "the stored preferences file " + damaged->path + " is broken (" + damaged->problem +
               ") and cannot be kept aside (" + moveError + ")";
      return false;
    }
    if (!line.empty()) line += "; ";
    line += "the stored preferences file " + damaged->path + " is broken (" + damaged->problem + "); it was kept as " +
            keptAs;
  }
  if (current.missing()) {
    line = (line.empty() ? "" : line + "; ") + "the stored preferences file " + current.path + " is missing";
  }
  line += " and " + outcome;
  if (current.missing() && lastGood.intact()) {
    log_.warning(line);
  } else {
    log_.error(line);
  }
  if (source) merge(source->contents.entries);
  // Write the recovered values back, so the store on disk is whole again.
  dirty_ = true;
  return true;
}

void PreferenceStore::merge(std::vector<Entry> loaded) {
  if (clearedBeforeOpen_) {
    dirty_ = true;
    return;
  }
  // Values set before open() are newer than the file's and stay.
  const size_t setBeforeOpen = values_.size();
  size_t alsoInFile = 0;
  bool differs = false;
  for (Entry& entry : loaded) {
    if (deletedBeforeOpen_.count(entry.key)) {
      differs = true;
      continue;
    }
    Value value{entry.type, entry.intValue, entry.floatValue};
    auto [it, inserted] = values_.emplace(std::move(entry.key), value);
    if (!inserted) {
      ++alsoInFile;
      if (!(it->second == value)) differs = true;
    }
  }
  if (alsoInFile != setBeforeOpen) differs = true;
  dirty_ = differs;
}

bool PreferenceStore::close() {
  bool ok = flush();
  lock_.reset();
  folder_.clear();
  retryFolder_.clear();
  openProblem_.clear();
  return ok;
}

bool PreferenceStore::isOpen() const { return lock_ != nullptr; }

const std::string& PreferenceStore::folder() const { return folder_; }

std::string PreferenceStore::filePath() const { return folder_.empty() ? std::string() : folder_ + "/" + fileName(); }

int32_t PreferenceStore::getInt(const std::string& key, int32_t defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == ValueType::Int ? it->second.intValue : defaultValue;
}

float PreferenceStore::getFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second.type == ValueType::Float ? it->second.floatValue : defaultValue;
}

void PreferenceStore::setInt(const std::string& key, int32_t v) { store(key, Value{ValueType::Int, v, 0.f}); }

void PreferenceStore::setFloat(const std::string& key, float v) {
  if (!std::isfinite(v)) {
    log_.error("refused to store " + std::string(std::isnan(v) ? "NaN" : "an infinite float") + " under key \"" +
               (PreferenceFile::isValidUtf8(key) ? key : keyBytes(key)) + "\": only finite floats can be stored");
    return;
  }
  store(key, Value{ValueType::Float, 0, v});
}

void PreferenceStore::store(const std::string& key, const Value& value) {
  auto it = values_.find(key);
  if (it != values_.end()) {
    // The hot path: games write the same value every frame.
    if (it->second == value) return;
    it->second = value;
    dirty_ = true;
    return;
  }
  if (!PreferenceFile::isValidUtf8(key)) {
    log_.error("refused to store a key that is not valid UTF-8 (bytes " + keyBytes(key) + ")");
    return;
  }
  values_.emplace(key, value);
  dirty_ = true;
}

bool PreferenceStore::hasKey(const std::string& key) const { return values_.count(key) != 0; }

void PreferenceStore::deleteKey(const std::string& key) {
  if (!isOpen() && !clearedBeforeOpen_ && PreferenceFile::isValidUtf8(key)) deletedBeforeOpen_.insert(key);
  if (values_.erase(key) != 0) dirty_ = true;
}

void PreferenceStore::deleteAll() {
  ++resetCount_;
  if (!isOpen()) {
    clearedBeforeOpen_ = true;
    deletedBeforeOpen_.clear();
  }
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

void PreferenceStore::tick(double realSeconds) {
  lastTickTime_ = realSeconds;
  if (!isOpen() && !retryFolder_.empty() && realSeconds - lastOpenAttempt_ >= openRetryInterval) retryOpen();
  if (!isOpen() || !dirty_) return;
  if (hasAttemptedWrite_ && realSeconds - lastWriteTime_ < writeInterval) return;
  write(false);
}

bool PreferenceStore::flush() {
  if (!isOpen() || !dirty_) return true;
  return write(true);
}

void PreferenceStore::retryOpen() {
  lastOpenAttempt_ = lastTickTime_;
  std::string error;
  bool heldElsewhere = false;
  if (!openFolder(retryFolder_, &error, &heldElsewhere)) {
    if (error != openProblem_) log_.error("progress still cannot be saved: " + error);
    openProblem_ = error;
    return;
  }
  log_.info("the stored preferences in " + retryFolder_ + " are open now: progress is saved again");
  retryFolder_.clear();
  openProblem_.clear();
}

std::string PreferenceStore::saveProblem() const { return isOpen() ? lastWriteError_ : openProblem_; }

bool PreferenceStore::write(bool reportRepeats) {
  // A failed attempt also counts, so a broken disk is retried once a second, not every frame.
  hasAttemptedWrite_ = true;
  lastWriteTime_ = lastTickTime_;
  std::string error;
  const std::string text = PreferenceFile::encode(entries());
  if (text.size() > PreferenceFile::maxFileBytes) {
    // A file the next start would refuse to read must not replace a good one.
    error = "the values take " + std::to_string(text.size()) + " bytes, more than the " +
            std::to_string(PreferenceFile::maxFileBytes) + " a store file may have";
  }
  if (!error.empty() || !PreferenceFile::writeAtomically(folder_, fileName(), text, &error)) {
    if (reportRepeats || error != lastWriteError_) log_.error("cannot save the preferences: " + error);
    lastWriteError_ = error;
    return false;
  }
  ++diskWrites_;
  dirty_ = false;
  // The store is whole on disk; its copy follows. When only the copy fails, the older copy
  // (still whole) stays, and the failure is reported like any other.
  if (!PreferenceFile::writeAtomically(folder_, lastGoodFileName(), text, &error)) {
    if (reportRepeats || error != lastWriteError_)
      log_.error("cannot save the last good copy of the preferences: " + error);
    lastWriteError_ = error;
    return true;
  }
  if (!lastWriteError_.empty()) {
    log_.info("saving the preferences to " + filePath() + " works again");
    lastWriteError_.clear();
  }
  return true;
}

bool PreferenceStore::isDirty() const { return dirty_; }

std::vector<PreferenceStore::Entry> PreferenceStore::entries() const {
  std::vector<Entry> out;
  out.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    out.push_back(Entry{key, value.type, value.intValue, value.floatValue});
  }
  return out;
}

uint64_t PreferenceStore::diskWrites() const { return diskWrites_; }

std::string PreferenceStore::defaultFolder(const std::string& appId) {
  // In a browser only the page's persistent storage outlives a reload.
  if (const char* browser = BrowserStorage::folder()) return std::string(browser) + "/" + appId;
  return UserFolders::data(appId);
}

}  // namespace engine
