#include "engine/prefs/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "engine/prefs/PreferenceFile.h"
#include "engine/prefs/StoreLock.h"

namespace engine {

namespace {

// Seconds tick() waits between writes while changes keep coming.
constexpr double writeInterval = 1.0;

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

bool PreferenceStore::open(const std::string& folder, std::string* error) {
  std::string localError;
  if (!error) error = &localError;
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
  if (!lock->acquire(folder, error)) return false;
  folder_ = folder;

  // Only the lock holder writes the temporary file, so one found now is from a run that died.
  const std::string temporary = folder_ + "/" + PreferenceFile::temporaryName(fileName());
  if (::unlink(temporary.c_str()) == 0) {
    log_.info("removed " + temporary + ", an unfinished write from an earlier run");
  }
  if (!load(error)) {
    folder_.clear();
    return false;
  }
  lock_ = std::move(lock);
  return true;
}

bool PreferenceStore::load(std::string* error) {
  const std::string path = filePath();
  std::string text;
  switch (PreferenceFile::read(path, &text, error)) {
    case PreferenceFile::ReadResult::Missing:
      return true;
    case PreferenceFile::ReadResult::Failed:
      // Writing later would replace a file we could not read: stay memory-only instead.
      return false;
    case PreferenceFile::ReadResult::Read:
      break;
  }
  std::vector<Entry> loaded;
  std::string problem;
  if (!PreferenceFile::decode(text, &loaded, &problem)) {
    std::string keptAs;
    std::string moveError;
    if (!PreferenceFile::moveAside(path, &keptAs, &moveError)) {
      *error = "the stored preferences file " + path + " is broken (" + problem + ") and cannot be kept aside (" +
               moveError + ")";
      return false;
    }
    log_.error("the stored preferences file " + path + " is broken (" + problem + "); it was kept as " + keptAs +
               " and the game starts with default preferences");
    return true;
  }
  // Values set before open() are newer than the file's and stay.
  const size_t setBeforeOpen = values_.size();
  size_t alsoInFile = 0;
  bool differs = false;
  for (Entry& entry : loaded) {
    Value value{entry.type, entry.intValue, entry.floatValue};
    auto [it, inserted] = values_.emplace(std::move(entry.key), value);
    if (!inserted) {
      ++alsoInFile;
      if (!(it->second == value)) differs = true;
    }
  }
  if (alsoInFile != setBeforeOpen) differs = true;
  dirty_ = differs;
  return true;
}

bool PreferenceStore::close() {
  bool ok = flush();
  lock_.reset();
  folder_.clear();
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
  if (values_.erase(key) != 0) dirty_ = true;
}

void PreferenceStore::deleteAll() {
  if (values_.empty()) return;
  values_.clear();
  dirty_ = true;
}

void PreferenceStore::tick(double realSeconds) {
  lastTickTime_ = realSeconds;
  if (!isOpen() || !dirty_) return;
  if (hasAttemptedWrite_ && realSeconds - lastWriteTime_ < writeInterval) return;
  write(false);
}

bool PreferenceStore::flush() {
  if (!isOpen() || !dirty_) return true;
  return write(true);
}

bool PreferenceStore::write(bool reportRepeats) {
  // A failed attempt also counts, so a broken disk is retried once a second, not every frame.
  hasAttemptedWrite_ = true;
  lastWriteTime_ = lastTickTime_;
  std::string error;
  if (!PreferenceFile::writeAtomically(folder_, fileName(), PreferenceFile::encode(entries()), &error)) {
    std::string line = "cannot save the preferences: " + error;
    if (reportRepeats || line != lastWriteError_) log_.error(line);
    lastWriteError_ = line;
    return false;
  }
  if (!lastWriteError_.empty()) {
    log_.info("saving the preferences to " + filePath() + " works again");
    lastWriteError_.clear();
  }
  ++diskWrites_;
  dirty_ = false;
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
  // Relative XDG paths are to be ignored, by that variable's own rules.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/" + appId;
  std::string home;
  const char* homeVariable = std::getenv("HOME");
  if (homeVariable && homeVariable[0] != '\0') {
    home = homeVariable;
  } else {
    struct passwd entry;
    struct passwd* result = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &result) == 0 && result && result->pw_dir &&
        result->pw_dir[0] != '\0') {
      home = result->pw_dir;
    }
  }
  if (home.empty()) return std::string();
  return home + "/.local/share/" + appId;
}

}  // namespace engine
