#pragma once
#include <stdexcept>
#include <string>

namespace engine {

// Raised by engine calls when scene content the code relies on is missing (an empty reference,
// a list index out of range, a child path that does not exist). The engine catches it around
// every callback and logs it with the component and object path.
class MissingContent : public std::runtime_error {
 public:
  explicit MissingContent(const std::string& what) : std::runtime_error(what) {}
};

// A content file that does not fit: names the file, the object path, the component and the field.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string objectPath, std::string component, std::string field, std::string message);
  const std::string file, objectPath, component, field, message;
};

// Raised while reading one field value; the loader adds where it happened. Inside a record or
// a list of records, `path` is where below the field it happened ("[2].x"); what() leads with it.
class FieldError : public std::runtime_error {
 public:
  explicit FieldError(const std::string& message) : FieldError("", message) {}
  FieldError(const std::string& path, const std::string& message)
      : std::runtime_error(path.empty() ? message : "at '" + path + "': " + message), path(path), message(message) {}
  // The same error one level further out: `outer` ("[2]", ".waypoint") goes before the path.
  FieldError within(const std::string& outer) const { return FieldError(outer + path, message); }
  const std::string path, message;
};

// The message for content that names something which exists but does not load (a template, a
// clip): its own error was logged just before, so this one only follows from it.
std::string doesNotLoad(const std::string& what);
// Whether an error line is such a follow-on (checks report only the first cause).
bool followsEarlierError(const std::string& line);

// Element `index` of `list`, or MissingContent naming `what` when out of range.
template <class List>
auto& at(List& list, long long index, const char* what) {
  if (index < 0 || static_cast<unsigned long long>(index) >= list.size())
    throw MissingContent(std::string("index ") + std::to_string(index) + " out of range of '" + what + "' (size " +
                         std::to_string(list.size()) + ")");
  return list[static_cast<std::size_t>(index)];
}

}  // namespace engine
