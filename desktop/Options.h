// The sorvel program's settings: command-line options over environment variables over defaults.
//
//   --help             print the options and settings, then exit 0
//   --headless         run without a window
//   --seconds N        run N seconds of game time at a fixed 1/30 s step, as fast as possible,
//                      then exit 0 (N a number from 0 to kMaxSeconds)
//   --assets DIR       asset root; else SORVEL_ASSETS; else the built demo pack
//   --writable DIR     writable directory, created when missing and checked to take files; else
//                      SORVEL_WRITABLE; else $XDG_DATA_HOME/sorvel or ~/.local/share/sorvel
//   --no-java          run without the embedded Java VM
//   --frames N         stop after N frames (N a whole number above 0)
//   --shots DIR        write frames as numbered PNGs into DIR (from the current directory;
//                      created when missing and checked to take files): the first frame, then
//                      one every --shot-every S seconds of game time (default 1)
//   --story FILE       after the start-up, play the scenario file FILE (an asset path such as
//                      scenario/opening.plist) in a scenario player scene
//   --level-up         after the start-up, raise the boy one friendship level and play the
//                      level-up chain: level story, talk, stage, result, home
//   SORVEL_LOG         lowest level written to stderr: debug, info (default), warn, error
//   SORVEL_PROMO_URL   the cross-promotion server's base URL (http or https), checked here
//                      although only the feed reads it
#pragma once

#include <optional>
#include <string>

#include "engine/Log.h"

// About 31 years of game time: far beyond any run, and its frame count fits in any counter.
constexpr double kMaxSeconds = 1e9;

// What --help prints.
extern const char* const kUsage;

struct Options {
    bool help = false;  // the rest is not read
    bool headless = false;
    eng::LogLevel logLevel = eng::LogLevel::Info;
    std::optional<double> seconds;
    std::string assets;
    std::string writable;
    bool assetsGiven = false;  // from an option or the environment, not the default
    bool java = true;
    std::optional<long long> frames;
    std::string shotsDir;  // empty: no shots
    double shotEvery = 1.0;
    std::string story;  // empty: the game as it starts
    bool levelUp = false;
};

// Reads the options and the environment, checks the directories and creates the writable one.
// Returns an empty string on success, or a one-line error that names the setting at fault.
std::string loadOptions(int argc, const char* const* argv, Options& out);
