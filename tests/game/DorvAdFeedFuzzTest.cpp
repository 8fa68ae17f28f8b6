// A brief seeded fuzz run of the cross-promotion feed reader: random feeds built from the feed's
// own keys with values of every type, then mutated byte by byte. Nothing may crash, throw or
// hang, and the review version may only rise. Under the sanitizers this also catches memory
// faults.
#include <gtest/gtest.h>
#include <picojson.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "DataManager.h"
#include "DorvAdManager.h"
#include "LogCapture.h"

namespace {

// Makes one feed text per call of next(): a random JSON tree is built and serialized first and
// damaged as text afterwards, so both odd but valid feeds and broken ones occur. The seed alone
// determines the sequence for a given standard library, so a failure can be repeated.
class FeedFuzzer {
public:
    explicit FeedFuzzer(uint32_t seed) : rng_(seed) {}

    std::string next() {
        std::string text = feed().serialize();
        // Up to 300 unclosed brackets in front force the parser to nest deeply before it meets the
        // feed.
        if (chance(3, 10))
            text = std::string(pick(1, 300), pick(0, 1) ? '[' : '{') + text;
        // About half the feeds get no byte changes, so that the code behind the parser is reached
        // as well.
        const int mutations = chance(1, 2) ? pick(1, 4) : 0;
        for (int i = 0; i < mutations; ++i)
            mutate(text);
        return text;
    }

private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    // True in n of d cases: chance(3, 10) draws 1 to 10 and accepts 1, 2 and 3.
    bool chance(int n, int d) { return pick(1, d) <= n; }
    template <typename T>
    const T& oneOf(const std::vector<T>& items) {
        // The list must not be empty, since the range would then run from 0 to -1.
        return items[static_cast<size_t>(pick(0, static_cast<int>(items.size()) - 1))];
    }

    picojson::value number() {
        // Besides fractions and negative numbers, these lie on and just beyond the limits of a
        // 32-bit int, or far outside it, where an unchecked cast from double is undefined.
        static const std::vector<double> numbers = {0,
                                                    -1,
                                                    1,
                                                    2.9,
                                                    -2.9,
                                                    7,
                                                    1e300,
                                                    -1e300,
                                                    1e-300,
                                                    2147483647,
                                                    2147483648.0,
                                                    -2147483648.0,
                                                    -2147483649.0,
                                                    4294967296.0,
                                                    9007199254740993.0};
        return picojson::value(oneOf(numbers));
    }

    picojson::value text() {
        // Includes an empty text, one with a NUL in the middle, which needs its length given,
        // bytes that are not UTF-8, and a file name longer than the usual limit of 255 bytes.
        static const std::vector<std::string> texts = {"",
                                                       "x",
                                                       "http://127.0.0.1:1/a.png",
                                                       "a.png",
                                                       "..",
                                                       "a\\b.png",
                                                       "新作",
                                                       std::string("nul\0inside", 10),
                                                       "\xff\xfe",
                                                       std::string(300, 'n') + ".png"};
        return picojson::value(oneOf(texts));
    }

    picojson::value any(int depth) {
        // Depth 0 draws only from the first four cases, which hold no other values, so the
        // recursion always ends.
        switch (pick(0, depth > 0 ? 6 : 3)) {
            case 0:
                return number();
            case 1:
                return text();
            case 2:
                return picojson::value(chance(1, 2));
            case 3:
                return picojson::value();
            case 4:
            case 5: {
                picojson::array a;
                // The count is drawn once, at the start; counting down avoids a new draw at every
                // test of the condition.
                for (int i = pick(0, 3); i > 0; --i)
                    a.push_back(any(depth - 1));
                return picojson::value(a);
            }
            default:
                return object(depth - 1);
        }
    }

    picojson::value object(int depth) {
        static const std::vector<std::string> keys = {"imageurl1",     "imageurl",   "iosurl",
                                                      "iosurlschemes", "urlschemes", "text",
                                                      "yes",           "no",         "version"};
        picojson::object o;
        // A key drawn twice overwrites its earlier value, so the object may hold fewer entries
        // than the count.
        for (int i = pick(0, 5); i > 0; --i)
            o[oneOf(keys)] = chance(2, 3) ? (chance(1, 2) ? text() : number()) : any(depth);
        return picojson::value(o);
    }

    picojson::value entries() {
        picojson::array a;
        for (int i = pick(0, 4); i > 0; --i)
            a.push_back(chance(4, 5) ? object(2) : any(2));
        return picojson::value(a);
    }

    picojson::value feed() {
        picojson::object o;
        if (chance(1, 2))
            o["review_version"] = chance(3, 4) ? number() : any(2);
        if (chance(1, 2))
            o["ad_visible"] = chance(3, 4) ? number() : any(2);
        for (const char* key : {"dorvad", "dorvadbanner", "dorvadicon"}) {
            if (chance(2, 3))
                o[key] = chance(4, 5) ? entries() : any(2);
        }
        if (chance(2, 3))
            o["popup"] = chance(4, 5) ? object(2) : any(2);
        // One feed in ten drops the object just built and has a random value as its root, often
        // not an object at all.
        return chance(9, 10) ? picojson::value(o) : any(3);
    }

    void mutate(std::string& s) {
        // Pieces that are special to a JSON parser: structure characters, a cut-off escape, half
        // of a surrogate pair and a number too large for a double.
        static const std::vector<std::string> tokens = {
            "{",    "}",    "[",       "]",     ",", ":", "\"",
            "\\",   "\\u",  "\\ud800", "1e400", "-", ".", std::string(1, '\0'),
            "\xff", "null", "\n"};
        // May equal the size, meaning the very end. erase(), substr() and insert() accept that
        // position, but overwriting a character there is not allowed, hence the check in case 0.
        const size_t at = s.empty() ? 0 : static_cast<size_t>(pick(0, static_cast<int>(s.size())));
        switch (pick(0, 3)) {
            case 0:
                if (at < s.size())
                    s[at] = static_cast<char>(pick(0, 255));
                break;
            case 1:
                s.erase(at, static_cast<size_t>(pick(1, 16)));
                break;
            case 2:
                // Doubles a stretch of text: "[1,2]" at 1 with length 2 becomes "[1,1,2]".
                // substr() makes a copy first, so the string is not inserted into itself while it
                // changes.
                s.insert(at, s.substr(at, static_cast<size_t>(pick(1, 32))));
                break;
            default:
                s.insert(at, oneOf(tokens));
                break;
        }
    }

    std::mt19937 rng_;
};

TEST(DorvAdFeedFuzz, RandomAndMutatedFeedsNeverBreakTheReader) {
    testkit::LogCapture log;
    DorvAdManager* manager = DorvAdManager::getInstance();
    DataManager* data = DataManager::getInstance();
    FeedFuzzer fuzzer(20261230);
    // Starts from the manager's present state, as the instance is shared and may already hold a
    // popup.
    bool popupSeen = manager->popUp.valid;
    for (int i = 0; i < 10000; ++i) {
        const int reviewBefore = data->getReviewVersion();
        const std::string text = fuzzer.next();
        EXPECT_NO_THROW(manager->readFeed(text)) << text;
        EXPECT_GE(data->getReviewVersion(), reviewBefore) << text;
        popupSeen = popupSeen || manager->popUp.valid;
        // Once a popup has been valid, no later feed may make it invalid, however broken; before
        // the first one this holds trivially.
        EXPECT_EQ(manager->popUp.valid, popupSeen) << text;
        // Keeps the lists and the captured log from growing over all 10000 feeds. The popup and
        // the review version stay, since the checks compare them across feeds.
        if (i % 100 == 0) {
            manager->ads.clear();
            manager->banners.clear();
            manager->icons.clear();
            log.clear();
        }
    }
}

TEST(DorvAdFeedFuzz, EveryCutOfAFeedIsReadOrRefusedWhole) {
    testkit::LogCapture log;
    const std::string feed =
        R"({"review_version":3,"ad_visible":0,"dorvad":[{"imageurl1":"a.png","iosurl":"u"}],)"
        R"("dorvadbanner":[{"imageurl":"b.png"}],"dorvadicon":[{"imageurl":"c.png"}],)"
        R"("popup":{"text":"\u65b0\u4f5c","version":2}})";
    DorvAdManager* manager = DorvAdManager::getInstance();
    // Runs from the empty text to the feed without its last character. That character closes the
    // root object, so no cut is complete JSON, and even an ad that was read in full must not be
    // kept.
    for (size_t n = 0; n < feed.size(); ++n) {
        manager->ads.clear();
        manager->readFeed(feed.substr(0, n));
        EXPECT_TRUE(manager->ads.empty()) << n;
    }
    // One error for each cut, the empty one included, so none was passed over in silence.
    EXPECT_EQ(log.count("Assert failed: syntax error"), feed.size());
    manager->readFeed(feed);
    // The list was emptied before the last cut was read, so the one ad comes from the whole feed.
    // This also shows that the cuts were refused for being cut and not for their content.
    ASSERT_EQ(manager->ads.size(), 1u);
    EXPECT_EQ(manager->popUp.text, "新作");
}

}  // namespace
