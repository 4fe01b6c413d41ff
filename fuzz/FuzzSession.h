#pragma once

#include <string>

#include "app/GameSession.h"

// One headless session on the shipped content for a whole fuzzing process: opening it costs far
// more than one input, so every input runs in the same session, on a store of its own.
GameSession& fuzzSession();

// A fresh, empty folder under the temporary directory for this process (made once).
const std::string& fuzzScratchFolder();
