#pragma once

#include <functional>
#include <string>

namespace engine {

// Receives one line per audio problem (a missing clip, no sound device); empty: ignored.
using AudioReporter = std::function<void(const std::string& message)>;

}  // namespace engine
