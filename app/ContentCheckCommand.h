#pragma once

#include <string>
#include <vector>

class GameSession;

// `velorra check`: loads everything a run may load (project settings when the session opened,
// scenes, every template, sprites, animation clips and controllers, sound files, the font
// faces) without running anything, and prints each problem once. Returns the exit code.
int runContentCheck(GameSession& session);

// The problems of the sound files of `folder`: every .sfx recipe parsed and rendered, every
// other sound file decoded, as a run would on first use.
std::vector<std::string> checkSoundFolder(const std::string& folder);

// The font faces text is drawn with that cannot be found or opened, for the game whose content
// folder is `contentRoot`.
std::vector<std::string> checkFonts(const std::string& contentRoot);
