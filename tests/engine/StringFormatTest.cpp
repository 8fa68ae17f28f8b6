/*
 * Runs a table of texts through eng::loggable, checking that control bytes become '?' and that
 * long text is cut at a byte limit.
 */
#include "engine/StringFormat.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(StringFormat, LoggableTextShowsControlBytesAndIsCutOnACharacter) {
    struct Case {
        std::string text;
        size_t maxBytes;
        std::string shown;
    };
    // 新 takes three bytes in UTF-8, so "ab新" has five: a limit of 5 keeps it whole, while 3 falls
    // inside the character and leaves "ab...". The dots come on top of the limit.
    const Case cases[] = {
        {"plain http://h/a.png?x=1", 200, "plain http://h/a.png?x=1"},
        {"a\r\n[error] forged\t\x7f", 200, "a??[error] forged??"},
        {std::string("nul\0in", 6), 200, "nul?in"},
        {"新作 \xff", 200, "新作 \xff"},  // other bytes pass as they are
        {"abcdef", 3, "abc..."},
        {"ab新", 3, "ab..."},  // never half a character
        {"ab新", 5, "ab新"},
        {std::string(300, 'x'), eng::kMaxLoggedBytes, std::string(200, 'x') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(eng::loggable(c.text, c.maxBytes), c.shown);
    }
}

}  // namespace
