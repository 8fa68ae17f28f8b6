// The states the save loop writes: state n changes entries all over "data.plist" (scalars, a
// boy's record with a name whose length grows with n), so a file that mixes two states or ends
// part-way shows.
#pragma once

#include <string>

#include "DataManager.h"
#include "engine/Value.h"

namespace saveloop {

inline std::string nameOf(int n) {
    return "存档" + std::string(static_cast<size_t>(n % 50), 'x') + std::to_string(n);
}

// Stores state n and saves it (the record update saves by itself).
inline void saveState(DataManager* data, int n) {
    data->setCoin(n);
    data->setStartGameDate(20240000 + n);
    data->setTotalLogin(n * 3);
    data->setToyNum(n % 16);
    Config::CharaData boy = data->getCharaData(1);
    boy.name = nameOf(n);
    boy.sing = n % 3001;
    boy.lessonTotal = n;
    data->charaCostumeUpdate(boy, 1);
}

// The state a saved file holds, or -1 when it is not one whole state.
inline int stateIn(const eng::ValueMap& saved) {
    const auto get = [&saved](const char* key) {
        const auto it = saved.find(key);
        return it == saved.end() ? eng::Value() : it->second;
    };
    const int n = get("_coin").asInt();
    const bool whole = saved.size() == 71 && get("_startGameDate").asInt() == 20240000 + n &&
                       get("_totalLogin").asInt() == n * 3 && get("_toyNum").asInt() == n % 16 &&
                       get("_charaName1").asString() == nameOf(n) &&
                       get("_charaSing1").asInt() == n % 3001 &&
                       get("_charaLessonTotal1").asInt() == n;
    return whole ? n : -1;
}

}  // namespace saveloop
