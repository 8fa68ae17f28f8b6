// The scenario page reader: one file's pages, each key given its value when absent.
#include "Config.h"

#include <utility>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace Config {

namespace {

// The page's value for `key`, or null when the key is absent or holds nothing.
const eng::Value* present(const eng::ValueMap& page, const char* key) {
    auto it = page.find(key);
    return it == page.end() || it->second.isNull() ? nullptr : &it->second;
}

void readText(const eng::ValueMap& page, const char* key, std::string& field) {
    if (const eng::Value* v = present(page, key))
        field = v->asString();
}

}  // namespace

std::vector<ScenarioData> readScenarioPages(const std::string& path, int defaultChara) {
    eng::ValueVector elements = eng::FileUtils::getInstance().getValueVectorFromFile(path);
    std::vector<ScenarioData> pages;
    pages.reserve(elements.size());
    int no = 0;  // the branch of the page read last from this file
    for (size_t i = 0; i < elements.size(); ++i) {
        const eng::Value& element = elements[i];
        if (element.getType() != eng::Value::Type::Map)
            ENG_LOG_WARN("scenario %s: page %zu is not a dictionary, read as an empty page",
                         path.c_str(), i + 1);
        const eng::ValueMap& page = element.asValueMap();  // empty for a non-dictionary

        ScenarioData data;
        readText(page, "bgm", data.bgm);
        readText(page, "bg", data.bg);
        readText(page, "name", data.name);
        readText(page, "chara", data.chara);
        readText(page, "voice", data.voice);
        const eng::Value* charaNumber = present(page, "charaNumber");
        data.charaNumber = charaNumber ? charaNumber->asInt() : defaultChara + 1;
        if (const eng::Value* charaCos = present(page, "charaCos"))
            data.charaCos = charaCos->asInt();
        readText(page, "words", data.words);
        if (const eng::Value* select = present(page, "select"))
            data.select = select->asValueVector();
        if (const eng::Value* n = present(page, "no"))
            no = n->asInt();
        data.no = no;
        pages.push_back(std::move(data));
    }
    return pages;
}

}  // namespace Config
