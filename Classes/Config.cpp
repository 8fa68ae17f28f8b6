// The scenario page reader: one file's pages, each key given its value when absent.
#include "Config.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace Config {

namespace {

// The page's value for `key`, or null when the key is absent or holds nothing.
const eng::Value* present(const eng::ValueMap& page, const char* key) {
    // The pointer aims into the page's own map, so it stays good only while that map lives
    // unchanged.
    auto it = page.find(key);
    return it == page.end() || it->second.isNull() ? nullptr : &it->second;
}

// The integer reading of a stored value; false when it holds none (a container, a word, a
// number beyond 32 bits).
bool integerOf(const eng::Value& value, int& out) {
    switch (value.getType()) {
        case eng::Value::Type::Integer: {
            const int64_t v = value.asInt64();
            // The range is checked on 64 bits, before the cast could cut the number down to a
            // different one.
            if (v < INT_MIN || v > INT_MAX)
                return false;
            out = static_cast<int>(v);
            return true;
        }
        case eng::Value::Type::Real: {
            // The fraction goes before the range check, so 2.9 reads as 2 and -0.5 as 0.
            const double v = std::trunc(value.asDouble());
            // NaN passes both range comparisons, so the finite test has to stand beside them;
            // casting it to int is undefined.
            if (!std::isfinite(v) || v < INT_MIN || v > INT_MAX)
                return false;
            out = static_cast<int>(v);
            return true;
        }
        case eng::Value::Type::Bool:
            out = value.asBool() ? 1 : 0;
            return true;
        case eng::Value::Type::String: {
            const std::string s = value.asString();
            // Without this test strtoll would convert nothing, stop at the terminator and pass ""
            // off as 0.
            if (s.empty())
                return false;
            char* end = nullptr;
            // strtoll sets errno on overflow but never clears it, so a value left by an earlier
            // call would refuse a good number.
            errno = 0;
            const long long v = std::strtoll(s.c_str(), &end, 10);
            // The whole text has to be the number: "12" reads as 12, while "12a" and "3.5" are
            // refused.
            if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX)
                return false;
            out = static_cast<int>(v);
            return true;
        }
        default:
            return false;
    }
}

void readText(const eng::ValueMap& page, const char* key, std::string& field) {
    if (const eng::Value* v = present(page, key))
        field = v->asString();
}

}  // namespace

bool readInt(const eng::ValueMap& map, const std::string& key, int& field,
             const std::string& file) {
    const eng::Value* value = present(map, key.c_str());
    if (!value)
        return false;
    // integerOf writes its result only when it succeeds, which is why the field still holds its
    // old value here and in the warning.
    if (!integerOf(*value, field)) {
        ENG_LOG_WARN("%s: \"%s\" holds no integer; keeping %d", file.c_str(), key.c_str(), field);
        return false;
    }
    return true;
}

std::string textOf(const eng::ValueMap& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

std::vector<ScenarioData> readScenarioPages(const std::string& path, int defaultChara) {
    eng::ValueVector elements = eng::FileUtils::getInstance().getValueVectorFromFile(path);
    std::vector<ScenarioData> pages;
    pages.reserve(elements.size());
    // Declared outside the loop so that it carries over: pages holding 1, nothing and 2 get the
    // branches 1, 1 and 2.
    int no = 0;  // the branch of the page read last from this file
    for (size_t i = 0; i < elements.size(); ++i) {
        const eng::Value& element = elements[i];
        if (element.getType() != eng::Value::Type::Map)
            ENG_LOG_DEBUG("scenario %s: page %zu is not a dictionary, read as an empty page",
                          path.c_str(), i + 1);
        const eng::ValueMap& page = element.asValueMap();  // empty for a non-dictionary

        ScenarioData data;
        readText(page, "bgm", data.bgm);
        readText(page, "bg", data.bg);
        readText(page, "name", data.name);
        readText(page, "chara", data.chara);
        readText(page, "voice", data.voice);
        // Set before the read, so an absent or unreadable number leaves it standing; a default boy
        // of 1 gives 2.
        data.charaNumber = defaultChara + 1;
        readInt(page, "charaNumber", data.charaNumber, path);
        readInt(page, "charaCos", data.charaCos, path);
        readText(page, "words", data.words);
        if (const eng::Value* select = present(page, "select"))
            data.select = select->asValueVector();
        // Read into the running number, not into the page, so an unreadable value also keeps the
        // branch before it.
        readInt(page, "no", no, path);
        data.no = no;
        pages.push_back(std::move(data));
    }
    return pages;
}

}  // namespace Config
