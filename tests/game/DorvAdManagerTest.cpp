// DorvAdManager against a real HTTP server on 127.0.0.1: the feed, the image cache, the names it
// refuses, the checks and the popup version rule.
#include "DorvAdManager.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DataFixture.h"
#include "FileSizeLimit.h"
#include "Pictures.h"
#include "TestHttpServer.h"
#include "engine/FileUtils.h"
#include "engine/Image.h"
#include "engine/MainThreadQueue.h"
#include "engine/Random.h"

namespace {

namespace fs = std::filesystem;
using Reply = testkit::TestHttpServer::Reply;

// respond() installs its body on this route and builds the failure text it waits for from the same
// path, so it has to stay the path that requestInfo() asks for.
const char* const kInfo = "/vandrel/info.php";

// Points the manager at a local server and lets tests drive it frame by frame. The manager is a
// shared instance whose lists the tests read and fill directly. Answers are handled while frames
// are stepped, so a test that requests something must step frames before it looks at the result.
class DorvAdManagerTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        // The port is known only once the server member exists, so the variable is set here, ahead
        // of any request. The last argument replaces a value inherited from the environment.
        setenv("SORVEL_PROMO_URL", server.url("/").c_str(), 1);
        // A known starting point: any review version above 0 is higher, ad_visible 0 counts as a
        // change, and a popup of version 1 is already newer.
        data()->setReviewVersion(0);
        data()->setAdVisible(1);
        data()->setPopUpVersion(0);
    }
    // The variable belongs to the whole process, and the server it names goes away with this
    // fixture.
    void TearDown() override { unsetenv("SORVEL_PROMO_URL"); }

    DorvAdManager* manager() { return DorvAdManager::getInstance(); }

    // Responses append to the three lists, and a popup keeps members that a later one leaves out,
    // so a table of independent cases has to clear both between rounds.
    void forgetFeed() {
        manager()->ads.clear();
        manager()->banners.clear();
        manager()->icons.clear();
        manager()->popUp = PopUp();
    }

    // Steps frames until `done` holds, each once an answer is queued or 20 ms have passed; false
    // after `limit` of real time.
    bool stepUntil(const std::function<bool()>& done,
                   std::chrono::seconds limit = std::chrono::seconds(10)) {
        // A steady clock keeps the limit right even if the system time is changed during the run.
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the deadline, so one that already holds steps no frame,
        // and one that comes true in the last step still counts as success.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            // The result is ignored on purpose: conditions on files or on the server's request
            // count can change without an answer being queued, so a frame is stepped either way.
            eng::MainThreadQueue::waitForPending(std::chrono::milliseconds(20));
            harness.stepFrames(1);
        }
        return true;
    }

    // Serves `body` as the feed, requests it and waits until the answer has been handled.
    bool respond(const std::string& body, int status = 200) {
        server.setRoute(kInfo, Reply{status, body});
        // A 2xx status with a body of up to 1048576 bytes is expected to be handled as a feed,
        // anything else to be logged as failed. The two outcomes log different lines, and waiting
        // for the wrong one would run into the time limit.
        const bool ok = status / 100 == 2 && body.size() <= (1u << 20);
        const std::string mark = ok ? "feed of " : "http: GET " + server.url(kInfo) + " failed";
        // The log may already hold this line from an earlier response, so the wait is for the
        // count to rise above its value before the request.
        const size_t before = harness.countLogged(mark);
        manager()->requestInfo();
        return stepUntil([&] { return harness.countLogged(mark) > before; });
    }

    // The name is appended as it is, so cacheDirectory() has to end in a separator. A query stays
    // part of the name, as in "b.jpg?v=2".
    std::string cached(const std::string& name) const {
        return DorvAdManager::cacheDirectory() + name;
    }

    // Constructed before SetUp() runs and destroyed after TearDown(), so its address is valid for
    // the whole of a test.
    testkit::TestHttpServer server;
};

// The bytes of a picture file written at `scratch`, which then goes.
std::string takeBytes(const std::string& scratch) {
    std::vector<unsigned char> bytes;
    eng::FileUtils::getInstance().readBytes(scratch, bytes);
    // The image cache test lists the writable directory and expects nothing but the cache folder
    // there, so the scratch file must not stay behind.
    fs::remove(scratch);
    return std::string(bytes.begin(), bytes.end());
}

// The colour is half transparent so that a test can tell whether alpha survives being cached.
std::string pngBytes(const std::string& scratch, int w, int h) {
    testkit::writeSolidPicture(scratch, w, h, eng::Color4B(250, 20, 120, 128));
    return takeBytes(scratch);
}

// An 8 x 8 JPEG; `padding` bytes of comment segments after its start make it that much heavier.
std::string jpegBytes(const std::string& scratch, size_t padding = 0) {
    eng::Image image;
    image.initWithRawData(nullptr, 8, 8);
    image.saveToFile(scratch);
    std::string jpeg = takeBytes(scratch);
    std::string comments;
    // A segment is a two-byte marker, a two-byte length and filler, so 4 bytes is the smallest
    // possible and a remainder of 1 to 3 bytes is dropped. The length field counts itself but not
    // the marker, which caps a segment at 65537 bytes. A padding of 4128768 gives 62 full segments
    // and one of 65474.
    for (size_t left = padding; left >= 4;) {
        const size_t segment = std::min<size_t>(left, 0xFFFF + 2);
        const size_t length = segment - 2;
        comments += "\xFF\xFE";
        // JPEG stores lengths with the high byte first.
        comments += static_cast<char>(length >> 8);
        comments += static_cast<char>(length & 0xFF);
        comments += std::string(length - 2, 'c');
        left -= segment;
    }
    // Offset 2 is just behind the FF D8 start marker. Decoders skip comment segments, so the
    // picture stays 8 x 8 whatever its weight.
    return jpeg.insert(2, comments);
}

// i-th entry of a feed list: {"<key>":"<url>"}, with a comma before all but the first.
std::string entry(size_t i, const char* key, const std::string& url) {
    return std::string(i ? "," : "") + "{\"" + key + "\":\"" + url + "\"}";
}

// Counts the entries of /proc/self/fd, which include the descriptor that the listing itself holds
// open. The value serves as a base for a limit, so one too many does no harm.
size_t openDescriptors() {
    return static_cast<size_t>(
        std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST_F(DorvAdManagerTest, FeedKeysApplyByTheirTypes) {
    const std::string img = server.url("/none.png");  // answers 404: nothing gets cached
    // The two "before" values are put into the data manager first, then the body is served, and
    // check looks at the state once the answer has been handled.
    struct Case {
        const char* what;
        std::string body;
        int reviewBefore, adVisibleBefore;
        std::function<void(DorvAdManager&, DataManager&)> check;
    };
    // The review version only rises, while the ad switch takes any value. 2147483647.5 fits
    // because the fraction is cut off before it matters for the range. The last body is given its
    // length of 20 explicitly (16 bytes of JSON, a NUL and three braces), since a plain literal
    // would end at the NUL and leave the braces out.
    const Case cases[] = {
        {"a lower review version is ignored", R"({"review_version":3})", 5, 1,
         [](DorvAdManager&, DataManager& d) { EXPECT_EQ(d.getReviewVersion(), 5); }},
        {"a higher review version is taken", R"({"review_version":7})", 5, 1,
         [](DorvAdManager&, DataManager& d) { EXPECT_EQ(d.getReviewVersion(), 7); }},
        {"numbers are truncated", R"({"review_version":2.9,"ad_visible":-1.7})", 0, 1,
         [](DorvAdManager&, DataManager& d) {
             // Truncation goes towards zero: 2.9 becomes 2, and -1.7 becomes -1 where rounding
             // down would give -2.
             EXPECT_EQ(d.getReviewVersion(), 2);
             EXPECT_EQ(d.getAdVisible(), -1);
         }},
        {"numbers outside 32 bits or a double change nothing",
         R"({"review_version":1e300,"ad_visible":1e400})", 4, 1,
         [](DorvAdManager&, DataManager& d) {
             // 1e300 is a finite double far beyond an int, and 1e400 does not even fit a double.
             // Converting such a value to int is undefined in C++, so both settings must keep
             // their old values.
             EXPECT_EQ(d.getReviewVersion(), 4);
             EXPECT_EQ(d.getAdVisible(), 1);
         }},
        {"the largest 32-bit number is taken", R"({"review_version":2147483647.5})", 4, 1,
         [](DorvAdManager&, DataManager& d) { EXPECT_EQ(d.getReviewVersion(), 2147483647); }},
        {"any different ad switch replaces it", R"({"ad_visible":0})", 0, 1,
         [](DorvAdManager&, DataManager& d) { EXPECT_EQ(d.getAdVisible(), 0); }},
        {"switches of another type are skipped", R"({"review_version":"9","ad_visible":[0]})", 1, 1,
         [](DorvAdManager&, DataManager& d) {
             // Neither the string "9" nor the array [0] is converted to a number, so both settings
             // keep what the case started with.
             EXPECT_EQ(d.getReviewVersion(), 1);
             EXPECT_EQ(d.getAdVisible(), 1);
         }},
        {"ads: members by name, wrong types left empty, non-objects skipped",
         R"({"dorvad":[{"imageurl1":")" + img + R"(","iosurl":"u","iosurlschemes":"s"},
                       {"iosurl":"v"},{"imageurl1":5,"imageurl":")" +
             img + R"("},7,"x",null]})",
         0, 1,
         [img](DorvAdManager& m, DataManager&) {
             // Six elements are listed and the three objects among them become ads, even those
             // lacking members. The assertion stops the case before the indexing below could run
             // past the end.
             ASSERT_EQ(m.ads.size(), 3u);
             EXPECT_EQ(m.ads[0].imageUrls, std::vector<std::string>{img});
             EXPECT_EQ(m.ads[0].url, "u");
             EXPECT_EQ(m.ads[0].urlSchemes, "s");
             EXPECT_TRUE(m.ads[1].imageUrls.empty());
             EXPECT_EQ(m.ads[1].url, "v");
             // This ad has a number under "imageurl1" and a good address under "imageurl". Ads
             // read the first key, so the good address is not picked up in its place.
             EXPECT_TRUE(m.ads[2].imageUrls.empty());
             EXPECT_EQ(m.ads[2].url, "");
         }},
        {"banners read \"imageurl\"",
         R"({"dorvadbanner":[{"imageurl":")" + img + R"(","imageurl1":"x","iosurl":"u",
                             "iosurlschemes":"s"}]})",
         0, 1,
         [img](DorvAdManager& m, DataManager&) {
             ASSERT_EQ(m.banners.size(), 1u);
             // The reverse of the ads: "imageurl" counts here and the "x" under "imageurl1" is
             // ignored.
             EXPECT_EQ(m.banners[0].imageUrls, std::vector<std::string>{img});
             EXPECT_EQ(m.banners[0].url, "u");
             EXPECT_EQ(m.banners[0].urlSchemes, "s");
         }},
        {"icons", R"({"dorvadicon":[{"imageurl":")" + img + R"(","iosurl":"u","iosurlschemes":"s"},
                                    {"imageurl":false}],"dorvad":{"iosurl":"not an array"}})",
         0, 1,
         [img](DorvAdManager& m, DataManager&) {
             // "dorvad" is an object in this body rather than an array, which yields no ads and
             // does not keep the icons beside it from being read.
             EXPECT_TRUE(m.ads.empty());
             ASSERT_EQ(m.icons.size(), 2u);
             EXPECT_EQ(m.icons[0].imageUrl, img);
             EXPECT_EQ(m.icons[0].url, "u");
             EXPECT_EQ(m.icons[0].urlSchemes, "s");
             // An image address of the wrong type leaves the member empty, but the icon itself
             // still takes its place in the list.
             EXPECT_EQ(m.icons[1].imageUrl, "");
         }},
        {"a popup object", R"({"popup":{"urlschemes":"s","iosurl":"u","text":"新作","yes":"はい",
                                        "no":"いいえ","version":4.8}})",
         0, 1,
         [](DorvAdManager& m, DataManager&) {
             const PopUp p = m.getPopUp();
             EXPECT_TRUE(p.valid);
             EXPECT_EQ(p.urlSchemes, "s");
             EXPECT_EQ(p.url, "u");
             EXPECT_EQ(p.text, "新作");
             EXPECT_EQ(p.yes, "はい");
             EXPECT_EQ(p.no, "いいえ");
             // 4.8 is truncated like the other numbers.
             EXPECT_EQ(p.version, 4);
         }},
        {"a popup without a version", R"({"popup":{"text":"t","version":"5"}})", 0, 1,
         [](DorvAdManager& m, DataManager&) {
             EXPECT_TRUE(m.popUp.valid);
             // The version "5" is a string and is skipped, so the default of 0 stays, while the
             // popup as a whole still counts as valid.
             EXPECT_EQ(m.popUp.version, 0);
         }},
        {"a popup that is an array", R"({"popup":[{"text":"t"}]})", 0, 1,
         [](DorvAdManager& m, DataManager&) { EXPECT_FALSE(m.popUp.valid); }},
        {"the text ends at the first NUL", std::string("{\"ad_visible\":0}\0{{{", 20), 0, 1,
         [](DorvAdManager&, DataManager& d) { EXPECT_EQ(d.getAdVisible(), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        forgetFeed();
        data()->setReviewVersion(c.reviewBefore);
        data()->setAdVisible(c.adVisibleBefore);
        // Cleared before the request so that the counts below belong to this case alone.
        harness.clearLog();
        ASSERT_TRUE(respond(c.body));
        c.check(*manager(), *data());
        // The debug line is expected once for a feed without a popup object. The search includes
        // the opening brace, so a popup given as an array counts as none.
        const bool popup = c.body.find("\"popup\":{") != std::string::npos;
        EXPECT_EQ(harness.countLogged("false!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!", eng::LogLevel::Debug),
                  popup ? 0u : 1u);
        EXPECT_EQ(harness.countLogged("Assert failed"), 0u);
    }
    EXPECT_FALSE(saveExists());  // the switches change in memory only
}

TEST_F(DorvAdManagerTest, ResponsesAppendAndALaterPopupReplacesOnlyWhatItCarries) {
    const std::string img = server.url("/none.png");
    ASSERT_TRUE(respond(R"({"dorvad":[{"imageurl1":")" + img +
                        R"("}],"popup":{"text":"one","yes":"y","version":2}})"));
    ASSERT_TRUE(respond(R"({"dorvad":[{"imageurl1":")" + img + R"("}],"popup":{"text":"two"}})"));
    ASSERT_EQ(manager()->ads.size(), 2u);
    // Every pass appends a path for every image of every ad.
    EXPECT_EQ(manager()->ads[0].localPaths.size(), 2u);
    EXPECT_EQ(manager()->ads[1].localPaths.size(), 1u);
    EXPECT_EQ(manager()->ads[0].localPaths[0], cached("none.png"));
    EXPECT_EQ(manager()->popUp.text, "two");
    // The second popup carries nothing but a text, so "yes" and the version still come from the
    // first.
    EXPECT_EQ(manager()->popUp.yes, "y");
    EXPECT_EQ(manager()->popUp.version, 2);
}

TEST_F(DorvAdManagerTest, MalformedOrNonObjectFeedsTakeNothingAndStillRunThePasses) {
    const std::string img = server.url("/none.png");
    // Leaves one ad with one local path. Each body below should add no ad but one more path, which
    // is how the test sees that the image pass ran.
    ASSERT_TRUE(respond(R"({"dorvad":[{"imageurl1":")" + img + R"("}]})"));
    // Several bodies carry "ad_visible":0, so a value still at 1 shows that nothing was taken from
    // them.
    data()->setAdVisible(1);
    struct Case {
        const char* what;
        std::string body;
        // Separates text that is not valid JSON from valid JSON that is not an object. Both change
        // nothing, but the first kind alone is reported.
        bool parseError;
    };
    // The 100000 brackets are well within the size limit for a feed, so they do reach the parser,
    // which has to refuse the depth rather than recurse until the stack runs out. The body with a
    // NUL is 17 bytes long, and its text ends after the key, as an unfinished object.
    const Case cases[] = {
        {"empty body", "", true},
        {"cut short", R"({"ad_visible":0,"dorvad":[{"imageurl1":"x.png"})", true},
        {"NUL inside", std::string("{\"ad_visible\"\0:0}", 17), true},
        {"nested too deep (arrays)", "{\"dorvad\":" + std::string(100000, '[') + "]}", true},
        {"nested too deep (objects)", std::string(100000, '{'), true},
        {"a long bad line", "{\"ad_visible\":0," + std::string(5000, 'x') + "}", true},
        {"an array", R"([{"ad_visible":0}])", false},
        {"a string", R"("ad_visible")", false},
        {"a number", "0", false},
    };
    // Starts at 1 for the response above and reaches 10 after the nine cases.
    size_t passes = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        harness.clearLog();
        ASSERT_TRUE(respond(c.body));
        ++passes;
        EXPECT_EQ(data()->getAdVisible(), 1);
        EXPECT_EQ(manager()->ads.size(), 1u);
        EXPECT_EQ(manager()->ads[0].localPaths.size(), passes);
        bool reported = false;
        for (const eng::LogLine& line : harness.logLines()) {
            // rfind with position 0 is a prefix test. The rest of the message differs from case to
            // case, so it is not compared.
            if (line.text.rfind("Assert failed: syntax error at line ", 0) == 0) {
                reported = true;
                // Bounds the message so that the 5000-character line is not copied whole into the
                // log.
                EXPECT_LE(line.text.size(), 260u);
            }
        }
        EXPECT_EQ(reported, c.parseError);
        EXPECT_EQ(harness.countLogged("function:operator() line:", eng::LogLevel::Error),
                  c.parseError ? 1u : 0u);
        // These feeds have no popup object either, yet the line stays away: it belongs to feeds
        // whose top level is an object.
        EXPECT_EQ(harness.countLogged("false!!!"), 0u);
    }
}

TEST_F(DorvAdManagerTest, FailedStatusOrOversizedFeedChangesNothing) {
    data()->setAdVisible(1);
    // Carries a switch, an ad and a popup, so that handling any part of it would show in the
    // checks below.
    const std::string feed = R"({"ad_visible":0,"dorvad":[{"iosurl":"u"}],"popup":{}})";
    ASSERT_TRUE(respond(feed, 500));
    ASSERT_TRUE(respond(feed, 404));
    // The padding alone is 1 MiB, so the keys and quotes around it push the body over the limit,
    // and respond() waits for the failure line despite the status of 200.
    std::string big = R"({"ad_visible":0,"pad":")" + std::string(1 << 20, 'x') + "\"}";
    ASSERT_TRUE(respond(big));
    EXPECT_EQ(data()->getAdVisible(), 1);
    EXPECT_TRUE(manager()->ads.empty());
    EXPECT_FALSE(manager()->popUp.valid);
    // The oversized feed has no popup, so this line would have been logged had its body been read.
    EXPECT_EQ(harness.countLogged("false!!!"), 0u);
    EXPECT_EQ(harness.countLogged("Assert failed"), 0u);
}

TEST_F(DorvAdManagerTest, TheFeedGoesToTheSetServerWithItsHeader) {
    setenv("SORVEL_PROMO_URL", server.url("//").c_str(), 1);  // trailing slashes are dropped
    ASSERT_TRUE(respond("{}"));
    const std::string request = server.requests().at(0);
    EXPECT_EQ(request.rfind("GET /vandrel/info.php HTTP/1.1\r\n", 0), 0u) << request;
    EXPECT_NE(request.find("\r\nContent-Type: application/json; charset=utf-8\r\n"),
              std::string::npos);
}

TEST_F(DorvAdManagerTest, WithoutAnHttpServerSettingNothingIsRequested) {
    // The list type is written out because a braced list mixing string literals with nullptr has
    // no deducible element type. The null entry stands for the variable being unset.
    for (const char* setting : std::initializer_list<const char*>{
             "", "ftp://127.0.0.1/", "127.0.0.1:80", "http://a b/", "http://h/?x", "http://",
             "https:///x", "http://:80", nullptr}) {
        SCOPED_TRACE(setting ? setting : "(unset)");
        if (setting) {
            setenv("SORVEL_PROMO_URL", setting, 1);
        } else {
            unsetenv("SORVEL_PROMO_URL");
        }
        manager()->requestInfo();
    }
    // One more call with the variable unset makes ten in all, against the single log line expected
    // below.
    manager()->requestInfo();
    // Gives a request that was started after all some frames in which to reach the server.
    harness.stepFrames(3);
    EXPECT_TRUE(server.requests().empty());
    // Said once, whatever was wrong with it.
    EXPECT_EQ(harness.countLogged("SORVEL_PROMO_URL"), 1u);
}

TEST_F(DorvAdManagerTest, ImagesAreCachedOnceUnderTheirNameAndBadOnesLeaveNoFile) {
    const std::string png = pngBytes(harness.writableDir() + "scratch.png", 6, 4);
    const std::string jpeg8 = jpegBytes(harness.writableDir() + "scratch.jpg");
    std::string huge = png;
    // In a PNG the width starts at byte 16, after the 8-byte signature and the length and type of
    // the first chunk, high byte first. A width of 6 thus becomes 16777222.
    huge[16] = 0x01;  // the header now claims a picture over 16 million pixels wide

    server.setRoute("/img/a.png", {200, png});
    server.setRoute("/other/a.png", {200, png});
    server.setRoute("/b.jpg?v=2", {200, jpeg8});
    // The length is given so that the trailing NUL is part of the 16 bytes. The start resembles a
    // PNG signature, but the body cannot be decoded.
    server.setRoute("/bad.png", {200, std::string("\x89PNG not really\0", 16)});
    // The padding brings the body to 4194305 bytes, one more than the 4 MiB allowed.
    server.setRoute("/big.png", {200, png + std::string((4 << 20) + 1 - png.size(), '\0')});
    server.setRoute("/huge.png", {200, huge});
    server.setRoute("/pre.png", {200, png});
    fs::create_directories(DorvAdManager::cacheDirectory());
    // The content is not a picture, so being kept unread and unfetched shows that a file's
    // presence under the name is enough.
    harness.writable().write("dorvad/pre.png", "kept");

    const auto u = [&](const char* path) { return server.url(path); };
    // Two ads have different addresses ending in a.png and therefore share one cache file. The
    // other entries cover a name already in the cache, a name with a query, and the ways for an
    // image to fail.
    const std::string feed = R"({"dorvad":[{"imageurl1":")" + u("/img/a.png") +
                             R"("},{"imageurl1":")" + u("/other/a.png") + R"("},{"imageurl1":")" +
                             u("/pre.png") + R"("}],
            "dorvadbanner":[{"imageurl":")" +
                             u("/b.jpg?v=2") + R"("},{"imageurl":")" + u("/bad.png") +
                             R"("},{"imageurl":")" + u("/big.png") + R"("}],
            "dorvadicon":[{"imageurl":")" +
                             u("/huge.png") + R"("},{"imageurl":")" + u("/missing.png") +
                             R"("},{"imageurl":"file:///etc/x.png"}]})";
    ASSERT_TRUE(respond(feed));
    ASSERT_TRUE(stepUntil([&] {
        return fs::exists(cached("a.png")) && fs::exists(cached("b.jpg?v=2")) &&
               harness.countLogged("not cached: ") >= 2 &&  // undecodable, over the pixel cap
               harness.countLogged(" failed: ") >= 3;       // over the body cap, 404, file://
    }));
    EXPECT_EQ(server.requestCount("/pre.png"), 0u);
    EXPECT_EQ(harness.writable().read("dorvad/pre.png"), "kept");
    // This is for pre.png, the one file already there when the first response was handled.
    EXPECT_EQ(harness.countLogged("fileあり", eng::LogLevel::Debug), 1u);

    eng::Image a;
    ASSERT_TRUE(a.initWithImageFile(cached("a.png")));
    EXPECT_EQ(a.getWidth(), 6);
    EXPECT_EQ(a.getPixel(5, 3), eng::Color4B(250, 20, 120, 128));  // alpha kept
    const std::string jpeg = harness.writable().read("dorvad/b.jpg?v=2");
    ASSERT_GE(jpeg.size(), 2u);
    // The start marker of a JPEG: the stored file is still a JPEG although its name ends in a
    // query.
    EXPECT_EQ(jpeg.substr(0, 2), "\xFF\xD8");
    for (const char* name : {"bad.png", "big.png", "huge.png", "missing.png", "x.png"})
        EXPECT_FALSE(fs::exists(cached(name))) << name;
    std::set<std::string> written;
    for (const auto& entry : fs::directory_iterator(harness.writableDir()))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, std::set<std::string>{"dorvad"});  // no staging file left behind

    // The path is recorded even though the picture was refused, so a local path says where the
    // file would be, not that it exists.
    EXPECT_EQ(manager()->icons[0].localPath, cached("huge.png"));
    EXPECT_EQ(manager()->banners[0].localPaths, std::vector<std::string>{cached("b.jpg?v=2")});

    // A second response finds every good image cached: nothing is fetched again.
    const size_t aFetched = server.requestCount("/img/a.png") + server.requestCount("/other/a.png");
    harness.clearLog();
    ASSERT_TRUE(respond(feed));
    // Both responses' entries: a.png four times, pre.png and b.jpg?v=2 twice each.
    EXPECT_EQ(harness.countLogged("fileあり"), 8u);
    EXPECT_EQ(server.requestCount("/img/a.png") + server.requestCount("/other/a.png"), aFetched);
    EXPECT_EQ(server.requestCount("/pre.png"), 0u);
    EXPECT_EQ(manager()->ads[0].localPaths,
              (std::vector<std::string>{cached("a.png"), cached("a.png")}));
    EXPECT_EQ(manager()->ads.size(), 6u);
}

TEST_F(DorvAdManagerTest, CacheNamesFromTheFeedAreCheckedBeforeAnythingIsFetched) {
    // The name is whatever follows the last slash, query included. Without a slash it is the whole
    // text, and after a trailing slash it is empty.
    EXPECT_EQ(manager()->getFileName("http://h/a/b.png?x=1"), "b.png?x=1");
    EXPECT_EQ(manager()->getFileName("plain.png"), "plain.png");
    EXPECT_EQ(manager()->getFileName("http://h/dir/"), "");

    // 255 bytes is the usual limit for one file name on Linux. The case with "/n" in front makes
    // it 256 and is refused.
    const std::string longName = std::string(251, 'n') + ".png";  // 255 bytes
    struct Case {
        std::string url;
        bool accepted;
    };
    // The extension is judged before the query and without regard to case: "c.jpeg?x=1" and
    // "A.PNG" pass, while "a?x.png" is refused because its name proper is just "a".
    const Case cases[] = {
        {server.url("/"), false},
        {server.url("/."), false},
        {server.url("/.."), false},
        {"noslash", false},
        {server.url("/a\x01.png"), false},
        {server.url("/a\x7f.png"), false},
        {server.url("/a\\b.png"), false},
        {server.url("/n") + longName, false},
        {server.url("/data.plist"), false},
        {server.url("/settings.plist"), false},
        {server.url("/a.png.exe"), false},
        {server.url("/a.gif"), false},
        {server.url("/a?x.png"), false},
        {server.url("/") + longName, true},
        {server.url("/A.PNG"), true},
        {server.url("/c.jpeg?x=1"), true},
        {server.url("/screenshot.jpg"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        forgetFeed();
        manager()->icons.push_back(DorvAdIcon{"", "", c.url, ""});
        DorvAd ad;
        ad.imageUrls = {c.url};
        manager()->ads.push_back(ad);
        harness.clearLog();
        manager()->cachingDorvAdIcon();
        manager()->cachingDorvAdImg();
        // A refused name still gets an entry, an empty path, so the paths keep their places beside
        // the image addresses.
        const std::string expected = c.accepted ? cached(manager()->getFileName(c.url)) : "";
        EXPECT_EQ(manager()->icons[0].localPath, expected);
        EXPECT_EQ(manager()->ads[0].localPaths, std::vector<std::string>{expected});
        // Two warnings for a refused address, one from the icon pass and one from the ad pass.
        EXPECT_EQ(harness.countLogged("not cached", eng::LogLevel::Warn), c.accepted ? 0u : 2u);
    }
    // Only the accepted names were asked for, once each though listed as icon and ad (all
    // answer 404).
    ASSERT_TRUE(server.waitForRequests(4));
    harness.stepFrames(2);
    EXPECT_EQ(server.requests().size(), 4u);
    EXPECT_FALSE(fs::exists(harness.writableDir() + "screenshot.jpg"));
}

TEST_F(DorvAdManagerTest, AnImageListedManyTimesIsFetchedOnceAndAFeedGivesFiftyEntriesAList) {
    const std::string same = server.url("/same.png");
    // The third member holds the answer back until release(), which keeps the download under way
    // across the second response.
    server.setRoute("/same.png",
                    {200, pngBytes(harness.writableDir() + "scratch.png", 6, 4), true});
    std::string ads;
    for (size_t i = 0; i < 60; ++i)
        ads += entry(i, "imageurl1", same);
    const std::string feed = R"({"dorvad":[)" + ads + R"(],"dorvadbanner":[)" +
                             entry(0, "imageurl", same) + R"(],"dorvadicon":[)" +
                             entry(0, "imageurl", same) + "]}";
    ASSERT_TRUE(respond(feed));
    ASSERT_TRUE(respond(feed));  // while the one download is still under way
    // Two feed requests and a single one for the picture, though 102 kept ads, banners and icons
    // had named it by then, besides those over the limit.
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_EQ(manager()->ads.size(), 2 * DorvAdManager::kMaxEntries);
    EXPECT_EQ(manager()->ads[0].localPaths.size(), 2u);
    EXPECT_EQ(harness.countLogged("\"dorvad\" lists more than 50 entries; the rest are left out",
                                  eng::LogLevel::Warn),
              2u);
    server.release();
    ASSERT_TRUE(stepUntil([&] { return fs::exists(cached("same.png")); }));
    ASSERT_TRUE(respond(feed));
    EXPECT_EQ(server.requestCount("/same.png"), 1u);
    // Whichever icon the shuffle puts first, all of them name the same cached picture, so the
    // answer does not depend on chance.
    EXPECT_TRUE(manager()->checkDorvAdIcon());
}

TEST_F(DorvAdManagerTest, AFeedAtADeadHostHoldsFourTransfersAndTheSaveStillSucceeds) {
    server.setDefaultReply({200, "", true});  // accepts every image request and never answers
    std::string icons;
    // Each address has its own name, so none of them can be merged with another and the limits
    // alone decide how many go out.
    for (size_t i = 0; i < 1500; ++i)
        icons += entry(i, "imageurl", server.url("/dead/" + std::to_string(i) + ".png"));
    // Room for a few transfers (a socket at each end here), not for the fifty the feed gives.
    const testkit::DescriptorLimit limit(openDescriptors() + 32);
    ASSERT_TRUE(respond(R"({"dorvadicon":[)" + icons + "]}"));
    EXPECT_EQ(manager()->icons.size(), DorvAdManager::kMaxEntries);
    // The feed request comes on top of the image transfers.
    ASSERT_TRUE(server.waitForRequests(1 + DorvAdManager::kMaxTransfers));
    harness.stepFrames(30);
    EXPECT_EQ(server.requests().size(), 1 + DorvAdManager::kMaxTransfers);

    openSaveGate();
    // Writing the save needs a free descriptor, which it would not get if the waiting transfers
    // had used them up.
    data()->save();
    EXPECT_TRUE(saveExists());
    EXPECT_EQ(harness.countLogged("save failed"), 0u);

    // A dead transfer gives its slot up when its time is over: the next four go out.
    ASSERT_TRUE(
        stepUntil([&] { return server.requests().size() == 1 + 2 * DorvAdManager::kMaxTransfers; },
                  std::chrono::seconds(DorvAdManager::kImageTransferSeconds + 30)));
    EXPECT_EQ(harness.countLogged("timed out"), DorvAdManager::kMaxTransfers);
}

TEST_F(DorvAdManagerTest, PicturesHeldAtOnceStayWithinTheByteBudget) {
    // First a picture at the pixel cap, slow to decode and write; meanwhile twelve bodies just
    // under the 4 MiB cap arrive, far more than the budget holds.
    std::map<std::string, std::string> bodies = {
        {"slow.png", pngBytes(harness.writableDir() + "scratch.png", 4096, 4096)}};
    // The padding is 64 KiB short of 4 MiB, which leaves room for the small picture itself below
    // the cap.
    const std::string heavy = jpegBytes(harness.writableDir() + "scratch.jpg", (4 << 20) - 65536);
    std::string ads = entry(0, "imageurl1", server.url("/slow.png"));
    for (size_t i = 1; i <= 12; ++i) {
        const std::string name = "heavy" + std::to_string(i) + ".jpg";
        bodies[name] = heavy;
        ads += entry(i, "imageurl1", server.url("/" + name));
    }
    for (const auto& [name, body] : bodies)
        server.setRoute("/" + name, {200, body});
    ASSERT_TRUE(respond(R"({"dorvad":[)" + ads + "]}"));
    // Held: asked for and not yet stored.
    size_t mostHeld = 0;
    // The condition also takes the samples: on each round a body counts in full from the moment it
    // was requested until its file exists. The highest sum is then compared with the budget.
    ASSERT_TRUE(stepUntil(
        [&] {
            size_t held = 0;
            size_t stored = 0;
            for (const auto& [name, body] : bodies) {
                if (fs::exists(cached(name)))
                    ++stored;
                else if (server.requestCount("/" + name) > 0)
                    held += body.size();
            }
            mostHeld = std::max(mostHeld, held);
            return stored == bodies.size();
        },
        std::chrono::seconds(120)));
    EXPECT_LE(mostHeld, DorvAdManager::kImageBudgetBytes);
    // One feed and thirteen pictures: waiting for room must not cause a picture to be asked for
    // twice.
    EXPECT_EQ(server.requests().size(), 1 + bodies.size());
}

TEST_F(DorvAdManagerTest, FramesGoOnWhileAPictureIsDecodedAndWritten) {
    server.setRoute("/big.png", {200, pngBytes(harness.writableDir() + "scratch.png", 4096, 4096)});
    ASSERT_TRUE(
        respond(R"({"dorvadicon":[)" + entry(0, "imageurl", server.url("/big.png")) + "]}"));
    // The frame that takes the picture's bytes hands them on and returns long before the
    // 64 MiB of pixels are decoded, encoded and written.
    ASSERT_TRUE(eng::MainThreadQueue::waitForPending(std::chrono::seconds(10)));
    harness.stepFrames(1);
    // Had that frame done the decoding and writing itself, the file would already be there when it
    // returned.
    EXPECT_FALSE(fs::exists(cached("big.png")));
    ASSERT_TRUE(stepUntil([&] { return fs::exists(cached("big.png")); }, std::chrono::seconds(60)));
    eng::Image big;
    ASSERT_TRUE(big.initWithImageFile(cached("big.png")));
    EXPECT_EQ(big.getWidth(), 4096);
}

TEST_F(DorvAdManagerTest, ChecksShuffleAndAnswerForTheNewFirstEntry) {
    fs::create_directories(DorvAdManager::cacheDirectory());
    // The content is no picture: the checks ask whether the file exists and do not open it as an
    // image.
    harness.writable().write("dorvad/on.png", "x");
    const std::string on = cached("on.png");
    const std::string off = cached("off.png");
    const auto ad = [](std::string url, std::vector<std::string> imageUrls,
                       std::vector<std::string> paths) {
        return DorvAd{"", std::move(url), std::move(imageUrls), std::move(paths)};
    };

    // With empty lists the checks answer false and the getters return an empty list or a default
    // entry instead of reading a first element.
    EXPECT_FALSE(manager()->checkDorvAd());
    EXPECT_FALSE(manager()->checkDorvAdBanner());
    EXPECT_FALSE(manager()->checkDorvAdIcon());
    EXPECT_TRUE(manager()->getDorvAd().empty());
    EXPECT_EQ(manager()->getDorvAdBanner().url, "");
    EXPECT_EQ(manager()->getDorvAdIcon().url, "");

    // Cached; no image at all; one missing; a path missing; two passes that read the first path.
    manager()->ads = {ad("cached", {"on.png"}, {on}),
                      ad("imageless", {}, {}),
                      ad("missing", {"on.png", "off.png"}, {on, off}),
                      ad("unpathed", {"on.png", "on.png"}, {on}),
                      ad("first-pass-missing", {"off.png"}, {off, on}),
                      ad("first-pass-cached", {"on.png"}, {on, off})};
    const std::set<std::string> shown = {"cached", "imageless", "first-pass-cached"};
    std::set<std::string> firsts;
    // With an even shuffle, the chance that one of six entries never comes first in 200 rounds is
    // about 1 in 10^15, so the count of six below is reliable.
    for (int i = 0; i < 200; ++i) {
        const bool answer = manager()->checkDorvAd();
        const std::string first = manager()->ads.front().url;
        firsts.insert(first);
        EXPECT_EQ(answer, shown.count(first) == 1) << first;
        // The getter hands out the first three ads in the order the check left, so the answer
        // applies to the ad that is shown first.
        EXPECT_EQ(manager()->getDorvAd().size(), 3u);
        EXPECT_EQ(manager()->getDorvAd()[0].url, first);
    }
    EXPECT_EQ(firsts.size(), 6u);  // every entry comes first now and then
    EXPECT_EQ(manager()->ads.size(), 6u);

    // The same C generator seed gives the same order.
    const auto orderAfterSeededCheck = [&] {
        // The outcome of a shuffle depends on the order it starts from as well as on the seed, so
        // both runs begin sorted.
        std::sort(manager()->ads.begin(), manager()->ads.end(),
                  [](const DorvAd& x, const DorvAd& y) { return x.url < y.url; });
        eng::Random::seedC(7);
        manager()->checkDorvAd();
        std::vector<std::string> order;
        for (const DorvAd& a : manager()->ads)
            order.push_back(a.url);
        return order;
    };
    EXPECT_EQ(orderAfterSeededCheck(), orderAfterSeededCheck());

    manager()->ads.resize(2);
    EXPECT_TRUE(manager()->getDorvAd().empty());  // two ads are too few, cached or not

    manager()->banners = {DorvAdBanner{"", "b-on", {"on.png"}, {on}},
                          DorvAdBanner{"", "b-off", {"off.png"}, {off}}};
    for (int i = 0; i < 20; ++i) {
        const bool answer = manager()->checkDorvAdBanner();
        EXPECT_EQ(answer, manager()->getDorvAdBanner().url == "b-on");
    }

    // Icons are judged by their local path: a missing file fails, and so does an empty path.
    manager()->icons = {DorvAdIcon{"", "i-on", "on.png", on}, DorvAdIcon{"", "i-off", "", off},
                        DorvAdIcon{"", "i-unpathed", "", ""}};
    std::set<std::string> iconFirsts;
    for (int i = 0; i < 60; ++i) {
        const bool answer = manager()->checkDorvAdIcon();
        iconFirsts.insert(manager()->getDorvAdIcon().url);
        EXPECT_EQ(answer, manager()->getDorvAdIcon().url == "i-on");
    }
    EXPECT_EQ(iconFirsts.size(), 3u);

    manager()->removeInstalled();
    manager()->removeInstalledIcon();
    // Neither call removes any of these entries.
    EXPECT_EQ(manager()->ads.size(), 2u);
    EXPECT_EQ(manager()->icons.size(), 3u);
    EXPECT_TRUE(manager()->isAdView());
}

TEST_F(DorvAdManagerTest, EachNewerPopupVersionAnswersOnceAndIsSaved) {
    EXPECT_FALSE(manager()->checkDorvAdPopUp());  // no popup yet
    openSaveGate();
    // The feed offers the version already recorded. Equal is not newer, so the check answers false
    // and writes no save.
    data()->setPopUpVersion(3);
    ASSERT_TRUE(respond(R"({"popup":{"text":"t","version":3}})"));
    EXPECT_FALSE(manager()->checkDorvAdPopUp());
    EXPECT_FALSE(saveExists());

    ASSERT_TRUE(respond(R"({"popup":{"version":4}})"));
    EXPECT_TRUE(manager()->checkDorvAdPopUp());
    EXPECT_EQ(data()->getPopUpVersion(), 4);
    // Read back from the save file, which shows that the check itself stored the version without a
    // separate save() call.
    EXPECT_EQ(readSave().at("_popUpVersion").asInt(), 4);
    EXPECT_FALSE(manager()->checkDorvAdPopUp());
}

TEST_F(DorvAdManagerTest, BeforeTheTutorialEndsAPopupVersionLivesInMemoryOnly) {
    data()->setTutorialState(10);
    ASSERT_TRUE(respond(R"({"popup":{"version":1}})"));
    EXPECT_TRUE(manager()->checkDorvAdPopUp());
    // No file was written, so it is the version held in memory that keeps the popup from being
    // announced twice.
    EXPECT_FALSE(manager()->checkDorvAdPopUp());
    EXPECT_EQ(data()->getPopUpVersion(), 1);
    EXPECT_FALSE(saveExists());
}

}  // namespace
