#include "Options.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A number of seconds: finite, not negative, nothing after it.
bool parseSeconds(const std::string& text, double& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (*end != '\0' || !std::isfinite(value) || value < 0.0)
        return false;
    out = value;
    return true;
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
    std::string assetsSetting = "SORVEL_ASSETS";
    std::string writableSetting = "SORVEL_WRITABLE";
    out.assets = fromEnvironment("SORVEL_ASSETS");
    out.writable = fromEnvironment("SORVEL_WRITABLE");

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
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
        const std::string value = argv[++i];
        if (arg == "--seconds") {
            double seconds = 0.0;
            if (!parseSeconds(value, seconds))
                return "--seconds: not a number of seconds (0 or more): \"" + value + "\"";
            out.seconds = seconds;
        } else if (arg == "--frames") {
            char* end = nullptr;
            const long long frames = std::strtoll(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0' || frames <= 0)
                return "--frames: not a whole number above 0: \"" + value + "\"";
            out.frames = frames;
        } else if (arg == "--shots") {
            out.shotsDir = value;
        } else if (arg == "--shot-every") {
            double every = 0.0;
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
    std::error_code ec;
    fs::create_directories(out.writable, ec);
    if (!fs::is_directory(out.writable, ec))
        return writableSetting + ": cannot create the directory " + out.writable;
    if (!out.shotsDir.empty()) {
        fs::create_directories(out.shotsDir, ec);
        if (!fs::is_directory(out.shotsDir, ec))
            return "--shots: cannot create the directory " + out.shotsDir;
    }
    return "";
}
