/*
 * Fills an Options in layers: environment variables are read first, arguments overwrite them, and
 * built-in defaults fill the paths that are still empty. The parsing helpers return false and
 * leave their output alone on bad text, while loadOptions and the directory helpers return an
 * empty string for success or one error line. Directories are checked only after the whole command
 * line has been read, so a path from a variable that an option replaced is never tested on disk.
 */
#include "Options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "DorvAdManager.h"

namespace fs = std::filesystem;

// Written by hand and tied to nothing in the parser: a new option needs an entry here, a branch in
// loadOptions and, if it takes a value, a place in the list of names there. The 1e9 repeats
// kMaxSeconds.
const char* const kUsage =
    "usage: sorvel [options]\n"
    "  --help             print this, then exit\n"
    "  --headless         run without a window\n"
    "  --seconds N        run N seconds of game time (0 to 1e9) at a fixed 1/30 s step, then exit\n"
    "  --frames N         stop after N frames (a whole number above 0)\n"
    "  --assets DIR       the asset root (default: the demo pack the build generates)\n"
    "  --writable DIR     the writable directory, created when missing\n"
    "  --shots DIR        write frames as numbered PNGs into DIR\n"
    "  --shot-every S     seconds of game time between shots (default 1)\n"
    "  --no-java          run without the embedded Java VM\n"
    "  --story FILE       play the scenario file FILE after the start-up\n"
    "  --level-up         after the start-up, raise the boy one friendship level and play the\n"
    "                     level-up chain\n"
    "settings (an option wins over its variable):\n"
    "  SORVEL_ASSETS      as --assets\n"
    "  SORVEL_WRITABLE    as --writable (default $XDG_DATA_HOME/sorvel or\n"
    "                     ~/.local/share/sorvel)\n"
    "  SORVEL_LOG         lowest level written to stderr: debug, info (default), warn, error\n"
    "  SORVEL_PROMO_URL   the cross-promotion server's base URL, http:// or https:// with host\n"
    "                     and optional port; unset, the feed is never requested\n";

namespace {

// An unset variable and one set to nothing both come back as "", so callers treat them alike.
std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A number of seconds: from 0 to kMaxSeconds, nothing after it.
bool parseSeconds(const std::string& text, double& out) {
    // strtod reads nothing from "" and leaves end on the terminator, so without this test an empty
    // value would pass as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // "12s" stops at the s, and "1e999" overflows to infinity. NaN needs the finite test, as it
    // compares false with both bounds.
    if (*end != '\0' || !std::isfinite(value) || value < 0.0 || value > kMaxSeconds)
        return false;
    out = value;
    return true;
}

bool parseLogLevel(const std::string& text, eng::LogLevel& out) {
    static const std::pair<const char*, eng::LogLevel> kLevels[] = {
        {"debug", eng::LogLevel::Debug},
        {"info", eng::LogLevel::Info},
        {"warn", eng::LogLevel::Warn},
        {"error", eng::LogLevel::Error},
    };
    for (const auto& [name, level] : kLevels) {
        // The match is exact, case included: "Info" is refused.
        if (text == name) {
            out = level;
            return true;
        }
    }
    return false;
}

// Whether files can be made in `dir`: a directory can exist and still refuse them.
std::string writableError(const std::string& dir) {
    // mkstemp replaces the X's inside this string, so it must be writable, and unlink then gets
    // the real name. The name is a new one, so no existing file is touched.
    std::string probe = dir + "/.sorvel-probe-XXXXXX";
    const int fd = ::mkstemp(probe.data());
    if (fd < 0)
        return std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return "";
}

// Creates `dir` when missing and checks that it takes files: an error line naming `setting`.
std::string usableDirectory(const std::string& setting, const std::string& dir) {
    std::error_code ec;
    // The error is dropped because the next test decides: what counts is that a directory stands
    // there in the end. A plain file at that path fails it.
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec))
        return setting + ": cannot create the directory " + dir;
    const std::string refused = writableError(dir);
    if (!refused.empty())
        return setting + ": cannot write into " + dir + ": " + refused;
    return "";
}

std::string defaultWritable() {
    const std::string xdg = fromEnvironment("XDG_DATA_HOME");
    if (!xdg.empty())
        return xdg + "/sorvel";
    const std::string home = fromEnvironment("HOME");
    if (!home.empty())
        return home + "/.local/share/sorvel";
    return "";
}

}  // namespace

std::string loadOptions(int argc, const char* const* argv, Options& out) {
    // These two follow the source of each path, so that a later directory error names the option
    // or the variable that supplied it.
    std::string assetsSetting = "SORVEL_ASSETS";
    std::string writableSetting = "SORVEL_WRITABLE";
    out.assets = fromEnvironment("SORVEL_ASSETS");
    out.writable = fromEnvironment("SORVEL_WRITABLE");
    const std::string log = fromEnvironment("SORVEL_LOG");
    if (!log.empty() && !parseLogLevel(log, out.logLevel))
        return "SORVEL_LOG: not one of debug, info, warn, error: \"" + log + "\"";
    // Read only when the feed is requested, which may be never: checked here all the same.
    const std::string promo = fromEnvironment("SORVEL_PROMO_URL");
    if (!promo.empty() && !DorvAdManager::isServerUrl(promo))
        return "SORVEL_PROMO_URL: not an http or https base URL: \"" + promo + "\"";

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            out.help = true;
            // Returns before the directory checks, so asking for help creates nothing on disk.
            return "";
        }
        if (arg == "--headless") {
            out.headless = true;
            continue;
        }
        if (arg == "--no-java") {
            out.java = false;
            continue;
        }
        if (arg == "--level-up") {
            out.levelUp = true;
            continue;
        }
        if (arg != "--seconds" && arg != "--assets" && arg != "--writable" && arg != "--frames" &&
            arg != "--shots" && arg != "--shot-every" && arg != "--story")
            return "unknown option: " + arg;
        if (i + 1 >= argc)
            return arg + " needs a value";
        // Whatever follows is the value, even if it starts with a dash: "--seconds -5" reaches
        // parseSeconds, which refuses -5.
        const std::string value = argv[++i];
        if (arg == "--seconds") {
            double seconds = 0.0;
            if (!parseSeconds(value, seconds))
                return "--seconds: not a number of seconds from 0 to 1e9: \"" + value + "\"";
            out.seconds = seconds;
        } else if (arg == "--frames") {
            char* end = nullptr;
            // strtoll sets errno only on failure, so a stale ERANGE would reject a good number.
            errno = 0;
            const long long frames = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || errno == ERANGE || frames <= 0)
                return "--frames: not a whole number above 0: \"" + value + "\"";
            out.frames = frames;
        } else if (arg == "--shots") {
            // From the current directory, as for any program; the game's own files go from the
            // writable one.
            std::error_code ec;
            // An empty value stays empty, which means no shots and cancels an earlier --shots.
            out.shotsDir = value.empty() ? value : fs::absolute(value, ec).string();
            if (ec)
                return "--shots: " + value + ": " + ec.message();
        } else if (arg == "--shot-every") {
            double every = 0.0;
            // parseSeconds accepts 0, which suits a run length but not the interval between shots.
            if (!parseSeconds(value, every) || every <= 0.0)
                return "--shot-every: not a number of seconds above 0: \"" + value + "\"";
            out.shotEvery = every;
        } else if (arg == "--story") {
            if (value.empty())
                return "--story: needs a scenario file";
            out.story = value;
        } else if (arg == "--assets") {
            out.assets = value;
            assetsSetting = "--assets";
        } else {
            out.writable = value;
            writableSetting = "--writable";
        }
    }

    // An empty path counts as not given, so --assets "" overrides the variable and selects the
    // default, which is not checked here.
    out.assetsGiven = !out.assets.empty();
    if (!out.assetsGiven) {
        out.assets = SORVEL_DEFAULT_ASSETS;
    } else {
        std::error_code ec;
        if (!fs::is_directory(out.assets, ec))
            return assetsSetting + ": not a directory: " + out.assets;
    }

    if (out.writable.empty()) {
        out.writable = defaultWritable();
        if (out.writable.empty())
            return "SORVEL_WRITABLE: not set, and neither XDG_DATA_HOME nor HOME to put it in";
    }
    const std::string writable = usableDirectory(writableSetting, out.writable);
    // Covers two cases: the error of the writable directory, or "" when no shots are wanted. The
    // shots directory is created only once the writable one has passed.
    if (!writable.empty() || out.shotsDir.empty())
        return writable;
    return usableDirectory("--shots", out.shotsDir);
}
