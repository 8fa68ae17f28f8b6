// The text the benchmarks lay out: a talk-window line in the demo face.
#pragma once

#include <string>

namespace bench {

// The file the demo pack copies as "fonts/lanobePOP.otf".
inline constexpr const char* kFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// Three lines of Chinese with a name and punctuation.
inline const std::string kTalkLine = "哥哥，今天也要\n一起努力练习哦！\n我会加油的，Sorvel！";

}  // namespace bench
