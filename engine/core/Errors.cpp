/*
 * Composes the text of content errors and marks those that merely follow from an earlier one. The
 * mark is a fixed ending, which doesNotLoad appends and followsEarlierError looks for, so changing
 * the constant keeps both in step.
 */
#include "engine/core/Errors.h"

namespace engine {

// The base class is initialised before the members, so the text is composed while the parameters
// are still whole; the members move from them afterwards.
ContentError::ContentError(std::string file_, std::string objectPath_, std::string component_, std::string field_,
                           std::string message_)
    : std::runtime_error([&] {
        // Empty parts are left out: file "a", component "B", field "c" and message "d" without a
        // path give "a, component 'B', field 'c': d".
        std::string s = file_;
        if (!objectPath_.empty()) s += ": object '" + objectPath_ + "'";
        if (!component_.empty()) s += ", component '" + component_ + "'";
        if (!field_.empty()) s += ", field '" + field_ + "'";
        return s + ": " + message_;
      }()),
      file(std::move(file_)),
      objectPath(std::move(objectPath_)),
      component(std::move(component_)),
      field(std::move(field_)),
      message(std::move(message_)) {}

namespace {
const std::string kFollowOn = " does not load (see above)";
}

std::string doesNotLoad(const std::string& what) { return what + kFollowOn; }

bool followsEarlierError(const std::string& line) {
  // The size is tested first because the unsigned subtraction would wrap for a line shorter than
  // the ending.
  return line.size() >= kFollowOn.size() && line.compare(line.size() - kFollowOn.size(), kFollowOn.size(), kFollowOn) == 0;
}

}  // namespace engine
