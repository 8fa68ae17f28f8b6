// The built demo pack holds every asset the game can ask for: each file name pattern expanded for
// every boy, costume, state and number the game uses; every sheet frame; every picture, voice
// and music a scenario page names; every property list parses; and the font draws every
// character of the game's texts and the pack's.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/StringFormat.h"

using eng::FileUtils;
using eng::Value;
using eng::ValueMap;
using eng::ValueVector;

namespace {

using Range = std::vector<int>;

// Both ends are included, so span(0, 2) gives {0, 1, 2}. A start above the end gives an empty
// range, and an empty range in a Family makes expand answer no paths.
Range span(int from, int to) {
    Range r;
    for (int i = from; i <= to; ++i)
        r.push_back(i);
    return r;
}

// Counts boys from 0, as the scenario folders and voice files do. Picture names use kBoyNumbers
// instead, so a loop over kBoys has to add 1 before it names a picture.
const Range kBoys = span(0, 2);
const Range kBoyNumbers = span(1, 3);  // picture names carry the boy number plus 1
const Range kCostumes = span(0, 3);

// Hands over all three integers whatever the pattern holds. A pattern with fewer conversions
// leaves the last ones unused, which lets one helper serve names with one, two or three numbers.
std::string format(const char* pattern, int a, int b = 0, int c = 0) {
    return eng::format(pattern, a, b, c);
}

// Chosen for a string literal or char pointer too, because a pointer does not convert to int. The
// pattern must hold exactly one %s.
std::string format(const char* pattern, const std::string& s) {
    return eng::format(pattern, s.c_str());
}

// A file name pattern with up to three integer arguments and the values each one takes.
struct Family {
    // The conversions are filled from left to right with one value out of each range in args, so
    // both must stand in the same order: toy%02d_%d takes the toy first and the boy number second.
    const char* pattern;
    // At most three ranges have an effect on the name, since expand passes on the first three
    // values of a combination and no more.
    std::vector<Range> args;
};

// Builds the Cartesian product of the ranges one argument at a time, then formats one path per
// combination. Three boy numbers, four costumes and five face numbers give 3 * 4 * 5 = 60 paths.
std::vector<std::string> expand(const Family& f) {
    // Starts with one empty combination, not with none: the loop below extends what is there, so
    // an empty start would leave the product empty. It also lets a family without ranges yield its
    // pattern once.
    std::vector<std::vector<int>> combos{{}};
    for (const Range& r : f.args) {
        std::vector<std::vector<int>> next;
        for (const auto& c : combos)
            for (int v : r) {
                // Copies the shorter combination before adding the value, as the same prefix is
                // needed again for the next value of this range.
                next.push_back(c);
                next.back().push_back(v);
            }
        // From here the combinations are one value longer. After {1, 2, 3} and {0, 1, 2, 3} there
        // are 12 pairs, from (1, 0) to (3, 3).
        combos = next;
    }
    std::vector<std::string> out;
    // Positions the family does not use are filled with 0, which the pattern does not print.
    for (const auto& c : combos)
        out.push_back(format(f.pattern, c.size() > 0 ? c[0] : 0, c.size() > 1 ? c[1] : 0,
                             c.size() > 2 ? c[2] : 0));
    return out;
}

// Objects in one source file are initialised in the order they are defined, so this table has to
// stay below the ranges it copies. Moved above them, it would copy ranges that are still empty,
// and the families built on them would expand to nothing.
const std::vector<Family> kFamilies = {
    // The boy sprite: body, idle faces (0 and 3) and condition faces (condition 1 to 4, plus 1).
    {"img/mini_chara%02d_body%d.png", {kBoyNumbers, kCostumes}},
    {"img/mini_chara%02d_face%d_%d.png", {kBoyNumbers, kCostumes, {0, 2, 3, 4, 5}}},
    {"img/mini_chara%02d_3.png", {kBoyNumbers}},
    {"img/mini_chara%02d_5.png", {kBoyNumbers}},
    {"img/boy%02d_body%d.png", {kBoyNumbers, kCostumes}},
    // Toys of the room, the shop grid and the toy windows, in each boy's version.
    {"img/toy%02d_%d.png", {span(1, 9), kBoyNumbers}},
    {"img/toy%02d_%dc.png", {span(1, 9), kBoyNumbers}},
    {"img/toy%02d_%db.png", {span(1, 9), kBoyNumbers}},
    // Album and profile page.
    {"img/profile_back%02d.png", {kBoyNumbers}},
    {"img/profile_chara%02d_%d.png", {kBoyNumbers, kCostumes}},
    {"img/profire_name%02d.png", {kBoyNumbers}},
    {"img/costume%02d_%d.png", {kBoyNumbers, kCostumes}},
    {"img/boy_icon%02d.png", {kBoyNumbers}},
    // Lessons, the outing picture and the stage dancer.
    {"img/sing%02d_%d.png", {kBoyNumbers, {1, 2}}},
    {"img/dance%02d_%d.png", {kBoyNumbers, {1, 2}}},
    {"img/dash%02d_%d.png", {kBoyNumbers, {1, 2}}},
    {"img/profire_chara%02d.png", {kBoyNumbers}},
    {"img/dance%02d_%d_1.png", {kBoyNumbers, kCostumes}},
    {"img/dance%02d_%d_2.png", {kBoyNumbers, kCostumes}},
    {"img/b_lesson%02d.png", {span(1, 4)}},
    {"img/b_lesson%02d_on.png", {span(1, 4)}},
    // Moods, gauges, items, the chick, results.
    {"img/mental%02d.png", {span(1, 4)}},
    {"img/gauge_mini%02d_max.png", {span(1, 4)}},
    {"img/gauge_mini%02d_up.png", {span(1, 4)}},
    {"img/b_item%02d.png", {span(1, 3)}},
    {"img/item%02d_b.png", {span(1, 3)}},
    {"img/hiyoko%d.png", {span(1, 3)}},
    {"img/result%02d.png", {span(1, 3)}},
    // Voices: boy 0 to 2, clip 00 to 19.
    {"voice/boy%d_%02d.mp3", {kBoys, span(0, 19)}},
    // Per-boy scenario files; outings 0 to 8 (a draw below a gift count of at most 9).
    {"scenario/main0_%d.plist", {kBoys}},
    {"scenario/main%d.plist", {span(1, 3)}},
    {"scenario/main4_%d.plist", {kBoys}},
    {"scenario/%d/begin.plist", {kBoys}},
    {"scenario/%d/begin3.plist", {kBoys}},
    {"scenario/%d/begin4.plist", {kBoys}},
    {"scenario/%d/end.plist", {kBoys}},
    {"scenario/%d/end3.plist", {kBoys}},
    {"scenario/%d/end4.plist", {kBoys}},
    {"scenario/%d/movie.plist", {kBoys}},
    {"scenario/%d/item%02d.plist", {kBoys, span(0, 8)}},
    {"scenario/%d/scenario%02d.plist", {kBoys, span(0, 8)}},
    {"scenario/%d/toy%02d.plist", {kBoys, span(1, 4)}},
    {"scenario/%d/tap.plist", {kBoys}},
    {"scenario/%d/nade%02d.plist", {kBoys, span(0, 4)}},
};

// Holds fixed names only; a name with a number that varies belongs in kFamilies, where a new boy
// or costume is picked up by changing one range.
const char* const kFiles[] = {
    // Pictures named outright.
    "img/ad.png",
    "img/b_bad.png",
    "img/b_close.png",
    "img/b_glow01.png",
    "img/b_glow02.png",
    "img/b_good.png",
    "img/b_how.png",
    "img/b_lesson.png",
    "img/b_lesson_limit.png",
    "img/b_lesson_tv.png",
    "img/b_memories.png",
    "img/b_menu.png",
    "img/b_no.png",
    "img/b_null.png",
    "img/b_ok.png",
    "img/b_present.png",
    "img/b_present_no.png",
    "img/b_reborn.png",
    "img/b_receive.png",
    "img/b_return.png",
    "img/b_setting.png",
    "img/b_share.png",
    "img/b_shop.png",
    "img/b_skip.png",
    "img/b_stop.png",
    "img/b_switch.png",
    "img/b_time_max.png",
    "img/b_time_zero.png",
    "img/b_yes.png",
    "img/base01.png",
    "img/c_circle.png",
    "img/c_point.png",
    "img/c_star.png",
    "img/data_balloon.png",
    "img/dummy.png",
    "img/fever_gauge_max.png",
    "img/fever_gauge_zero.png",
    "img/footer.png",
    "img/friend_gauge.png",
    "img/friendly.png",
    "img/friendly_down.png",
    "img/friendly_max.png",
    "img/gauge_min_zero.png",
    "img/hand.png",
    "img/hand_gold.png",
    "img/header.png",
    "img/heart01.png",
    "img/heart02.png",
    "img/hiyoko_fly1.png",
    "img/hiyoko_fly2.png",
    "img/howto.png",
    "img/howto_tips01.png",
    "img/howto_tips02.png",
    "img/item01.png",
    "img/item02.png",
    "img/item_frame.png",
    "img/lesson_arrow.png",
    "img/lesson_base01.png",
    "img/lesson_base02.png",
    "img/line01.png",
    "img/live_end.png",
    "img/mental_up.png",
    "img/name_window.png",
    "img/new.png",
    "img/number.png",
    "img/pop_coin.png",
    "img/pop_krkr.png",
    "img/pop_movie.png",
    "img/pop_review.png",
    "img/power_max.png",
    "img/power_zero.png",
    "img/profile_base.png",
    "img/scene_lesson.png",
    "img/scene_lesson01.jpg",
    "img/scene_room01.jpg",
    "img/scene_room02.jpg",
    "img/scene_stage01.jpg",
    "img/serif_next.png",
    "img/star.png",
    "img/star_gauge.png",
    "img/start.png",
    "img/talk.png",
    "img/title_base01.png",
    "img/title_item.png",
    "img/title_story.png",
    "img/title_toy.png",
    "img/title_vandrel.png",
    "img/top_balloon.png",
    "img/weixintuijian.jpg",
    "img/window_title.png",
    "img/window_waku.png",
    // Music and effects.
    "bgm/01story.mp3",
    "bgm/02switch.mp3",
    "bgm/03lesson.mp3",
    "bgm/04main.mp3",
    "bgm/05action.mp3",
    "bgm/06toy.mp3",
    "bgm/07item.mp3",
    "bgm/08ending.mp3",
    "se/01button_opan.mp3",
    "se/02button_close.mp3",
    "se/03button_enter.mp3",
    "se/04toy_tap.mp3",
    "se/05action_tap1.mp3",
    "se/06action_tap2.mp3",
    "se/07action_clear.mp3",
    "se/08lesson_s_success.mp3",
    "se/09lesson_success.mp3",
    "se/10failure.mp3",
    "se/11nadenade.mp3",
    "se/12loveup.mp3",
    "se/13shock.mp3",
    "se/14papa-n.mp3",
    "se/15yeah.mp3",
    // Particles, font, data lists, shared stories.
    "effect/particle_texture_kira.plist",
    "effect/particle_texture_kami.plist",
    "effect/particle_texture_star.plist",
    "effect/particle_texture_heart.plist",
    "fonts/lanobePOP.otf",
    "plist/toy.plist",
    "plist/item.plist",
    "plist/vandrel.plist",
    "scenario/opening.plist",
    "scenario/ending.plist",
};

// Scenario pages may name these tracks and no others. Membership is all the page test checks, so a
// track added here also needs its entry in kFiles, where its existence is tested.
const std::set<std::string> kMusic = {"bgm/01story.mp3", "bgm/02switch.mp3", "bgm/03lesson.mp3",
                                      "bgm/04main.mp3",  "bgm/05action.mp3", "bgm/06toy.mp3",
                                      "bgm/07item.mp3",  "bgm/08ending.mp3"};

class AssetPack : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes the framework skip the test body, so a wrong root gives one
    // clear failure per test instead of a flood of missing files.
    void SetUp() override { ASSERT_TRUE(files.setAssetRoot(SORVEL_TEST_ASSETS)); }

    bool exists(const std::string& path) const { return files.isFileExist(path); }

    ValueVector array(const std::string& path) const {
        // The reader reports trouble through this string. The check on it is not fatal: the caller
        // still receives whatever was read and must itself guard against a list that is too short.
        std::string error;
        ValueVector v = files.getValueVectorFromFile(path, &error);
        EXPECT_EQ(error, "") << path;
        return v;
    }

    ValueMap dict(const std::string& path) const {
        // Same contract as array above, for files with a dictionary at the root. The map is
        // returned by value, so callers may use operator[] on their own copy.
        std::string error;
        ValueMap m = files.getValueMapFromFile(path, &error);
        EXPECT_EQ(error, "") << path;
        return m;
    }

    // Width and height from a PNG header, {0, 0} when the file is no PNG.
    std::pair<int, int> pngSize(const std::string& path) const {
        std::vector<unsigned char> b;
        if (!files.readBytes(path, b) || b.size() < 24 || b[1] != 'P' || b[12] != 'I')
            return {0, 0};
        // PNG stores its numbers with the highest byte first. Bytes 00 00 00 B4 give 0xB4, a size
        // of 180.
        auto be32 = [&](size_t i) {
            return b[i] << 24 | b[i + 1] << 16 | b[i + 2] << 8 | b[i + 3];
        };
        return {be32(16), be32(20)};
    }

    // A reference to the one shared instance, which the fixture does not own. The asset root set
    // in SetUp therefore outlives the test and is simply set again by the next one.
    FileUtils& files = FileUtils::getInstance();
};

// A missing key and an empty text give the same answer, so callers can test for "" alone and never
// touch a key that is not there.
std::string text(const ValueMap& m, const char* key) {
    auto it = m.find(key);
    return it == m.end() ? "" : it->second.asString();
}

// A key with a null value counts as absent. The count has to come first, because at() throws on a
// missing key.
bool has(const ValueMap& m, const char* key) {
    return m.count(key) && !m.at(key).isNull();
}

TEST_F(AssetPack, EveryNamedFileExists) {
    // The expectations are not fatal, so one run lists all the missing files.
    for (const char* path : kFiles)
        EXPECT_TRUE(exists(path)) << path;
}

TEST_F(AssetPack, EveryPatternExistsForEveryBoyCostumeAndNumber) {
    // The table now expands to 455 paths, 81 of them toys and 60 voices. The bound below is under
    // that, so a small family can go without touching it, while a broken expand cannot pass with
    // nothing checked.
    size_t count = 0;
    for (const Family& f : kFamilies)
        for (const std::string& path : expand(f)) {
            EXPECT_TRUE(exists(path)) << path;
            ++count;
        }
    EXPECT_GT(count, 400u);  // the expansion itself ran
}

TEST_F(AssetPack, PettingFacesExistForEveryBoyCostumeAndState) {
    // Indexed by the boy counted from 0, so the order has to match kBoys. With the costume and
    // state it gives stems such as the first name followed by 0_1.
    const char* const names[] = {"yuuma", "hiroto", "kanata"};
    for (int boy : kBoys)
        for (int costume : kCostumes)
            for (int state = 1; state <= 5; ++state) {
                const std::string stem = eng::format("%s%d_%d", names[boy], costume, state);
                // The stem occurs twice in the path, as the folder and as the file in it. There
                // are 3 * 4 * 5 = 60 such folders.
                const std::string folder = "lwf/" + stem + "/";
                ValueMap lwf = dict(folder + stem + ".lwf");
                // The .lwf file is read as a property list with a dictionary root. Stage size and
                // frame delay must be above zero, not merely present.
                EXPECT_GT(lwf["stageWidth"].asDouble(), 0) << stem;
                EXPECT_GT(lwf["stageHeight"].asDouble(), 0) << stem;
                EXPECT_GT(lwf["frameDelay"].asDouble(), 0) << stem;
                const ValueVector& frames = lwf["frames"].asValueVector();
                // Without this check an empty frame list would pass, as the loop below would have
                // nothing to test.
                EXPECT_FALSE(frames.empty()) << stem;
                // Frame names are relative to the folder of the .lwf file, not to the asset root.
                for (const Value& frame : frames)
                    EXPECT_TRUE(exists(folder + frame.asString())) << folder << frame.asString();
            }
}

TEST_F(AssetPack, SheetsHoldEveryFrameTheGameTakesInsideTheirPicture) {
    struct Sheet {
        const char* plist;
        const char* texture;
        std::vector<std::string> frames;
    };
    // Grows to 17 names: the review button and four kinds of volume button at levels 0 to 3.
    std::vector<std::string> setting = {"b_review.png"};
    for (const char* what : {"b_bgm%02d.png", "b_se%02d.png", "b_voice%02d.png", "b_push%02d.png"})
        for (int level = 0; level <= 3; ++level)
            setting.push_back(format(what, level));
    const Sheet sheets[] = {
        {"img/loading.plist", "img/loading.png", {"main768_1024.png", "hiyoko_black.png"}},
        {"img/tutorial.plist",
         "img/tutorial.png",
         {"b_0.png", "b_1.png", "b_grow.png", "b_another.png", "hand_tuto.png"}},
        {"img/share.plist", "img/share.png", {"logo01.png"}},
        {"img/setting.plist", "img/setting.png", setting},
    };
    for (const Sheet& s : sheets) {
        // Kept non-const because operator[] may insert a missing key.
        ValueMap sheet = dict(s.plist);
        EXPECT_EQ(sheet["texture"].asString(), s.texture);
        // The size is taken from the picture itself, so a sheet list that no longer fits a redrawn
        // picture is caught.
        auto [w, h] = pngSize(s.texture);
        // Zero means the picture is missing or no PNG. Going on would only fail the bounds check
        // for each frame and hide the real cause.
        ASSERT_GT(w, 0) << s.texture;
        const ValueMap& frames = sheet["frames"].asValueMap();
        for (const std::string& name : s.frames) {
            // Fatal because at() below would throw for a frame that is not listed.
            ASSERT_TRUE(frames.count(name)) << s.plist << " lacks " << name;
            const ValueMap& r = frames.at(name).asValueMap();
            int x = r.at("x").asInt(), y = r.at("y").asInt();
            int fw = r.at("w").asInt(), fh = r.at("h").asInt();
            // Touching the right or lower edge is allowed: x 100 with width 28 fits a picture 128
            // wide. Empty frames are refused.
            EXPECT_TRUE(x >= 0 && y >= 0 && fw > 0 && fh > 0 && x + fw <= w && y + fh <= h)
                << s.plist << " " << name;
        }
    }
}

// Sizes the game's layout code relies on.
TEST_F(AssetPack, PicturesCutOrStackedByTheGameHaveTheirSizes) {
    // For pictures that the code cuts at fixed pixel positions, where another size would shift or
    // overrun the cuts even if the file loads.
    struct Exact {
        const char* path;
        int w, h;
    };
    const Exact exact[] = {
        {"img/window_waku.png", 180, 180},  // nine-slice from (0, 0, 180, 180), 60-pixel caps
        {"img/number.png", 11 * 25, 25},    // glyphs "0" to "9" and the plus sign, 25 x 25
        {"img/name_window.png", 80, 80},    // the edit box cuts (10, 10, 60, 60) from it
    };
    for (const Exact& e : exact)
        EXPECT_EQ(pngSize(e.path), std::make_pair(e.w, e.h)) << e.path;

    // A face is centred on its body, a bar drawn over its base, a frame swapped for its twin.
    std::vector<std::pair<std::string, std::string>> same = {
        {"img/hiyoko_fly1.png", "img/hiyoko_fly2.png"},
        {"img/heart02.png", "img/heart01.png"},
        {"img/b_time_zero.png", "img/b_time_max.png"},
        {"img/fever_gauge_zero.png", "img/fever_gauge_max.png"},
        {"img/power_zero.png", "img/power_max.png"},
    };
    // One empty gauge serves all four stats, so it is compared with both pictures of each stat,
    // eight pairs in all.
    for (int stat = 1; stat <= 4; ++stat) {
        same.push_back({"img/gauge_min_zero.png", format("img/gauge_mini%02d_max.png", stat)});
        same.push_back({"img/gauge_min_zero.png", format("img/gauge_mini%02d_up.png", stat)});
    }
    for (int n : kBoyNumbers) {
        // The kind is joined into the pattern first, because the integer form of format has no
        // place for a text. For boy number 1 this compares img/sing01_1.png with img/sing01_2.png.
        for (const char* kind : {"sing", "dance", "dash"})
            same.push_back({format((std::string("img/") + kind + "%02d_1.png").c_str(), n),
                            format((std::string("img/") + kind + "%02d_2.png").c_str(), n)});
        for (int c : kCostumes) {
            // The body is the yardstick for five faces of the same boy and costume. The face
            // numbers repeat those of the face family in kFamilies and have to change together
            // with them.
            std::string body = format("img/mini_chara%02d_body%d.png", n, c);
            for (int face : {0, 2, 3, 4, 5})
                same.push_back({body, format("img/mini_chara%02d_face%d_%d.png", n, c, face)});
            same.push_back(
                {format("img/dance%02d_%d_1.png", n, c), format("img/dance%02d_%d_2.png", n, c)});
            // The face does not depend on the costume, so all four bodies of a boy are held to the
            // size of one picture, and thereby to each other's.
            same.push_back(
                {format("img/boy%02d_body%d.png", n, c), format("img/boy%02d_face8_1.png", n)});
        }
    }
    for (const auto& [a, b] : same) {
        // Two missing pictures would both answer {0, 0} and pass as equal, so the first one must
        // have a width of its own.
        EXPECT_NE(pngSize(a).first, 0) << a;
        EXPECT_EQ(pngSize(a), pngSize(b)) << a << " vs " << b;
    }
}

TEST_F(AssetPack, EveryPropertyListParses) {
    size_t count = 0;
    // Walks the whole asset tree instead of a list of names, so a property list that no other test
    // mentions is parsed as well.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(files.getAssetRoot())) {
        std::string ext = entry.path().extension().string();
        if (ext != ".plist" && ext != ".lwf")
            continue;
        // The root may be an array or a dictionary and the file name does not tell which. Both
        // readers try it and one of them without an error is enough; if both fail, both messages
        // are shown.
        std::string asArray, asDict;
        files.getValueVectorFromFile(entry.path().string(), &asArray);
        files.getValueMapFromFile(entry.path().string(), &asDict);
        EXPECT_TRUE(asArray.empty() || asDict.empty())
            << entry.path() << ": " << asArray << " / " << asDict;
        ++count;
    }
    // Guards against a walk that finds next to nothing and so proves nothing.
    EXPECT_GT(count, 100u);
}

// The picture a story face key names: still when the key is longer than 9 bytes, else the three
// blink frames.
std::vector<std::string> facePictures(int number, const std::string& face) {
    // The length counted below includes the two digits and the underscore, so a face name of up to
    // 6 bytes blinks. "01_face4" has 8 bytes and needs three pictures; a name of 7 bytes makes 10
    // and needs one.
    const std::string k = eng::format("%02d_%s", number, face.c_str());
    if (k.size() > 9)
        return {"img/boy" + k + ".png"};
    return {"img/boy" + k + "_1.png", "img/boy" + k + "_2.png", "img/boy" + k + "_3.png"};
}

TEST_F(AssetPack, FacesTheCodeAsksForExist) {
    // The stage result page (boy 0 "face4", 1 "face3", 2 "face7") and the tutorial's "face8".
    const std::pair<int, const char*> faces[] = {{1, "face4"}, {2, "face3"}, {3, "face7"},
                                                 {1, "face8"}, {2, "face8"}, {3, "face8"}};
    for (const auto& [number, face] : faces)
        for (const std::string& path : facePictures(number, face))
            EXPECT_TRUE(exists(path)) << path;
}

// A story file and the default boys it can be read with (-1: none).
struct Story {
    // Relative to the asset root, and also the name shown in failure messages.
    std::string path;
    // The story is played through once for each value. Adding 1 turns -1 into picture number 0,
    // which means no boy, and boy 2 into picture number 3.
    std::vector<int> defaults;
};

std::vector<Story> stories() {
    std::vector<Story> out = {{"scenario/opening.plist", {-1}},
                              {"scenario/main1.plist", {-1}},
                              {"scenario/main2.plist", {-1}},
                              {"scenario/main3.plist", {-1}},
                              {"scenario/ending.plist", {-1}}};
    // Adds 18 stories per boy to the five shared ones, 59 in all. The defaults must follow the
    // ways the game opens a story: a missing value leaves pages untested, a wrong one asks for
    // pictures nobody needs.
    for (int b : kBoys) {
        out.push_back({format("scenario/main0_%d.plist", b), {-1}});
        out.push_back({format("scenario/main4_%d.plist", b), {-1}});
        // The talk before the stage comes both from the bounce scene (with the boy) and from a
        // level-up (without one).
        out.push_back({format("scenario/%d/begin.plist", b), {-1, b}});
        out.push_back({format("scenario/%d/begin3.plist", b), {-1, b}});
        out.push_back({format("scenario/%d/begin4.plist", b), {-1}});
        // These are read with the boy known, so their pages may leave out charaNumber.
        for (const char* f : {"end", "end3", "end4", "movie"})
            out.push_back({format("scenario/%d/", b) + f + ".plist", {b}});
        for (int toy = 0; toy <= 8; ++toy)
            out.push_back({format("scenario/%d/item%02d.plist", b, toy), {b}});
    }
    return out;
}

// What a page puts on screen, as the story player decides it: a boy's face (who stays on screen
// for the pages after), a plain picture, or nothing. Answers the pictures it needs.
std::vector<std::string> pageCharacter(const ValueMap& p, int defaultBoy, int& boyOnScreen) {
    // The order of the cases below matters. The white background is tested before the character,
    // so a white page clears the boy and shows no picture even when it names one.
    std::string chara = text(p, "chara");
    if (text(p, "bg") == "white") {
        boyOnScreen = 0;  // a white page takes the boy away
        return {};
    }
    // A page without a character leaves boyOnScreen alone: the boy of an earlier page stays.
    if (chara.empty())
        return {};
    // The page's own number wins over the default. Without either, a default of -1 gives 0, so the
    // character is taken as a plain picture.
    int number = has(p, "charaNumber") ? p.at("charaNumber").asInt() : defaultBoy + 1;
    if (boyOnScreen > 0 && chara == "delete") {
        boyOnScreen = 0;
        return {};
    }
    // A number below 1 means the character is no boy. The plain picture replaces him, so a later
    // page has to name a boy anew.
    if (boyOnScreen > 0 && number < 1) {
        boyOnScreen = 0;
        return {"img/" + chara + ".png"};
    }
    // With a boy on screen the number is at least 1 here, as the case above has returned
    // otherwise. boyOnScreen thus becomes 1 or more and holds the picture number, not the boy
    // counted from 0.
    if (boyOnScreen > 0 || number > 0) {
        boyOnScreen = number;  // same boy: a new face; another boy (or none yet): a new boy
        return facePictures(number, chara);
    }
    // Reached only with nobody on screen and a number below 1, so there is nothing to take away
    // and no picture to look for.
    if (chara == "delete")
        return {};
    return {"img/" + chara + ".png"};
}

TEST_F(AssetPack, ScenarioPagesNameOnlyPicturesVoicesAndMusicThatExist) {
    for (const Story& story : stories()) {
        ValueVector pages = array(story.path);
        // An empty or unreadable story would pass both loops below unseen.
        EXPECT_FALSE(pages.empty()) << story.path;
        for (int defaultBoy : story.defaults) {
            // Starts each reading with an empty screen. It lives outside the page loop because
            // what a page needs depends on the pages before it, so they must be replayed in order.
            int boyOnScreen = 0;
            for (size_t i = 0; i < pages.size(); ++i) {
                const ValueMap& p = pages[i].asValueMap();
                std::string where = story.path + " page " + std::to_string(i + 1) +
                                    " (default boy " + std::to_string(defaultBoy) + ")";
                for (const std::string& path : pageCharacter(p, defaultBoy, boyOnScreen)) {
                    EXPECT_TRUE(exists(path)) << where << ": " << path;
                }
                // There are three boys; a charaNumber above 3 shows up here as well as in missing
                // pictures.
                EXPECT_LE(boyOnScreen, 3) << where;
            }
        }
        // A second pass for the keys that do not depend on the default boy, so their failures are
        // reported once and not once per default.
        for (size_t i = 0; i < pages.size(); ++i) {
            const ValueMap& p = pages[i].asValueMap();
            std::string where = story.path + " page " + std::to_string(i + 1);
            std::string bgm = text(p, "bgm"), bg = text(p, "bg"), voice = text(p, "voice");
            if (!bgm.empty()) {
                EXPECT_TRUE(kMusic.count(bgm)) << where << ": " << bgm;
            }
            // "black" and "white" are plain colours to the player, not file names. Other
            // backgrounds are .jpg pictures, named without folder or ending.
            if (!bg.empty() && bg != "black" && bg != "white") {
                EXPECT_TRUE(exists("img/" + bg + ".jpg")) << where << ": " << bg;
            }
            if (!voice.empty()) {
                EXPECT_TRUE(exists("voice/" + voice)) << where << ": " << voice;
                // The player's attribute swaps a boy's clip 00 for his clip 01.
                if (voice.size() == 11 && voice.compare(4, 7, "_00.mp3") == 0) {
                    EXPECT_TRUE(exists("voice/" + voice.substr(0, 5) + "01.mp3")) << where;
                }
            }
            // A choice page would stay at the front of the story player's queue for good.
            EXPECT_FALSE(has(p, "select")) << where;
            if (has(p, "charaCos")) {
                // Allows the costumes 0 to 3 and also -1.
                int cos = p.at("charaCos").asInt();
                EXPECT_TRUE(cos >= -1 && cos <= 3) << where;
            }
        }
    }
}

// Pages that make the story player meet each of its cases at least once.
TEST_F(AssetPack, StoriesUseEveryPageKeyAndWord) {
    // Holds two sorts of marks: plain page keys, and a key with a particular value, such as "bg
    // black". The space keeps the second sort apart from the keys.
    std::set<std::string> seen;
    for (const Story& story : stories())
        for (const Value& v : array(story.path)) {
            const ValueMap& p = v.asValueMap();
            // Counts a key as used even when its value is null; the checks below look at the
            // values.
            for (const auto& [key, value] : p)
                seen.insert(key);
            std::string words = text(p, "words"), bg = text(p, "bg"), chara = text(p, "chara");
            if (words.find("%s") != std::string::npos)
                seen.insert("words %s");
            if (words.find("{name}") != std::string::npos)
                seen.insert("words {name}");
            if (words.find("俺") != std::string::npos)
                seen.insert("words 俺");
            if (bg == "black" || bg == "white")
                seen.insert("bg " + bg);
            if (chara == "delete" || chara == "friendly_max")
                seen.insert("chara " + chara);
            // The placeholder counts only on a page that names no character, since that is a case
            // of its own.
            if (text(p, "name") == "%s" && chara.empty())
                seen.insert("name %s");
            std::string voice = text(p, "voice");
            // Longer than 7 bytes means that something stands before the ending, so the bare
            // ending is not taken for a boy's clip.
            if (voice.size() > 7 && voice.compare(voice.size() - 7, 7, "_00.mp3") == 0)
                seen.insert("voice 00");
            // Number 1 can stand for all boys here: the number always fills two digits, so whether
            // a face is still or blinks depends on its name alone.
            if (!chara.empty() && chara != "delete" && has(p, "charaNumber") &&
                p.at("charaNumber").asInt() >= 1)
                seen.insert(facePictures(1, chara).size() == 1 ? "still face" : "blinking face");
        }
    // "select" is left out on purpose, as ScenarioPagesNameOnlyPicturesVoicesAndMusicThatExist
    // forbids it in these stories. A case added to the story player needs its mark above and its
    // word in this list.
    for (const char* want :
         {"bgm", "bg", "name", "charaNumber", "chara", "charaCos", "words", "voice", "words %s",
          "words {name}", "words 俺", "bg black", "bg white", "chara delete", "chara friendly_max",
          "name %s", "voice 00", "still face", "blinking face"})
        EXPECT_TRUE(seen.count(want)) << "no story page has " << want;
}

TEST_F(AssetPack, TalkListsHoldTheEntriesTheirReadersDrawFrom) {
    struct List {
        const char* pattern;
        Range numbers;
        size_t drawn;  // entries a reader picks from
        bool voiced;
    };
    // The tap list has no number in its name. Its range {0} is there to run the loop once, and the
    // pattern leaves the value unused.
    const List lists[] = {
        {"scenario/%d/toy%02d.plist", span(1, 4), 10, false},
        {"scenario/%d/nade%02d.plist", span(0, 4), 5, true},
        {"scenario/%d/tap.plist", {0}, 5, true},
    };
    for (const List& l : lists)
        for (int boy : kBoys)
            for (int n : l.numbers) {
                std::string path = format(l.pattern, boy, n);
                ValueVector entries = array(path);
                // Fatal because the entries are indexed below without a bounds check.
                ASSERT_GE(entries.size(), l.drawn) << path;
                // Entries past the drawn ones are allowed but not looked at, since no reader picks
                // them.
                for (size_t i = 0; i < l.drawn; ++i) {
                    const ValueMap& e = entries[i].asValueMap();
                    EXPECT_NE(text(e, "words"), "") << path << " entry " << i;
                    if (l.voiced) {
                        EXPECT_TRUE(exists("voice/" + text(e, "voice"))) << path << " entry " << i;
                    }
                }
            }
}

TEST_F(AssetPack, OutingDialoguesHaveFacesChoicesAndABranchForEveryChoice) {
    for (int boy : kBoys)
        for (int k = 0; k <= 8; ++k) {
            std::string path = format("scenario/%d/scenario%02d.plist", boy, k);
            ValueVector entries = array(path);
            ASSERT_FALSE(entries.empty()) << path;
            // The branch number runs on from entry to entry. Numbers 1, none, 2 after a question
            // mean that the first two entries belong to branch 1 and the third to branch 2.
            int no = 0;
            size_t choices = 0;
            std::set<int> branches;
            for (const Value& v : entries) {
                const ValueMap& e = v.asValueMap();
                if (has(e, "no"))
                    no = e.at("no").asInt();  // absent: carried over from the entry before
                std::string face = text(e, "chara");
                if (!face.empty()) {
                    // The dialogue is always with the folder's own boy, so his number comes from
                    // the folder; the entry is not asked for charaNumber.
                    for (const std::string& pic : facePictures(boy + 1, face))
                        EXPECT_TRUE(exists(pic)) << path << ": " << pic;
                }
                // The two arms differ in kind, so the result is a temporary, and binding it to a
                // const reference keeps it alive to the end of the loop body.
                const ValueVector& select =
                    has(e, "select") ? e.at("select").asValueVector() : ValueVector{};
                if (!select.empty()) {
                    // Its words would be typed over the line before it, still on screen.
                    EXPECT_EQ(text(e, "words"), "") << path;
                    // Remembers the size of the latest question and also marks that one was met:
                    // entries before the first question do not count as branches.
                    choices = select.size();
                    for (const Value& c : select)
                        EXPECT_NE(text(c.asValueMap(), "text"), "") << path;
                } else if (choices > 0) {
                    branches.insert(no);
                }
            }
            // With no question the loop below would run zero times and the file would pass.
            ASSERT_GT(choices, 0u) << path << " has no question";
            // Answers count from 1, in the order of the choices. Two choices need branches 1 and
            // 2; further branch numbers do no harm.
            for (int branch = 1; branch <= static_cast<int>(choices); ++branch)
                EXPECT_TRUE(branches.count(branch)) << path << " lacks branch " << branch;
        }
}

// Width of a line in full-width characters, with each substitution at its widest: the form of
// address 2 characters, the player's name 5; half a character for ASCII.
double lineWidth(const std::string& line) {
    double w = 0;
    // Has no step of its own, because a placeholder, an ASCII letter and a full-width character
    // take different numbers of bytes.
    for (size_t i = 0; i < line.size();) {
        // Placeholders must be tried before single characters. Otherwise "%s" would count 1
        // instead of 2 and "{name}" 3 instead of 5, and lines that overflow once filled in would
        // pass. "{name}, %s" measures 5 + 1 + 2 = 8.
        if (line.compare(i, 2, "%s") == 0) {
            w += 2;
            i += 2;
        } else if (line.compare(i, 6, "{name}") == 0) {
            w += 5;
            i += 6;
        } else {
            // The first byte of a UTF-8 character tells its length: below 0x80 one byte, below
            // 0xE0 two, below 0xF0 three, else four. "俺" thus moves on by 3 bytes and adds 1 to
            // the width.
            unsigned char c = line[i];
            w += c < 0x80 ? 0.5 : 1;
            i += c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        }
    }
    return w;
}

// The talk windows type their words with no wrapping width: 18 characters a line, three lines.
TEST_F(AssetPack, WordsFitTheWindowsThatTypeThem) {
    // The stories and the tap, petting and outing lists. The toy talk lists are not held to these
    // limits here.
    std::vector<std::string> lists;
    for (const Story& s : stories())
        lists.push_back(s.path);
    for (int boy : kBoys) {
        lists.push_back(format("scenario/%d/tap.plist", boy));
        for (int k = 0; k <= 4; ++k)
            lists.push_back(format("scenario/%d/nade%02d.plist", boy, k));
        for (int k = 0; k <= 8; ++k)
            lists.push_back(format("scenario/%d/scenario%02d.plist", boy, k));
    }
    for (const std::string& path : lists)
        for (const Value& v : array(path)) {
            std::string words = text(v.asValueMap(), "words");
            size_t lines = 0;
            // Runs while from is at most the size, so an empty text counts as one line and a
            // newline at the end opens another. For "a\nb" from goes 0, 2, 4 and lines ends at 2.
            for (size_t from = 0; from <= words.size(); ++lines) {
                size_t to = words.find('\n', from);
                std::string line = words.substr(from, to == std::string::npos ? to : to - from);
                EXPECT_LE(lineWidth(line), 18) << path << ": " << line;
                // One past the size ends the loop; the size itself would count an extra empty
                // line.
                from = to == std::string::npos ? words.size() + 1 : to + 1;
            }
            EXPECT_LE(lines, 3u) << path << ": " << words;
        }
}

TEST_F(AssetPack, DataListsHoldEveryEntryAndKey) {
    ValueVector toys = array("plist/toy.plist");
    // Fatal, since toys[1] is read below.
    ASSERT_EQ(toys.size(), 9u);
    for (const Value& v : toys) {
        const ValueMap& t = v.asValueMap();
        EXPECT_NE(text(t, "name"), "");
        EXPECT_NE(text(t, "descript"), "");
        // The type is checked first because a price written as text could still convert to a
        // number. A missing price makes at() throw, which fails the test too.
        EXPECT_EQ(t.at("price").getType(), Value::Type::Integer);
        EXPECT_GT(t.at("price").asInt(), 0);
    }
    // The tutorial buys the second toy with the 196 starting coins plus its three toys' 2 each,
    // and lets the player leave the shop only after the gift.
    EXPECT_LE(toys[1].asValueMap().at("price").asInt(), 196 + 3 * 2);

    ValueVector items = array("plist/item.plist");
    ASSERT_EQ(items.size(), 3u);
    for (const Value& v : items) {
        EXPECT_NE(text(v.asValueMap(), "name"), "");
        EXPECT_NE(text(v.asValueMap(), "descript"), "");
    }

    ValueVector profiles = array("plist/vandrel.plist");
    // One profile for each boy.
    ASSERT_EQ(profiles.size(), 3u);
    for (const Value& v : profiles)
        for (const char* key : {"birth", "age", "like", "dislike", "pastime"})
            EXPECT_NE(text(v.asValueMap(), key), "") << key;
}

TEST_F(AssetPack, ParticleDefinitionsHaveEveryKeyAndTheirTexture) {
    for (const char* kind : {"kira", "kami", "star", "heart"}) {
        std::string path = format("effect/particle_texture_%s.plist", kind);
        // Needs to be non-const for the operator[] calls below.
        ValueMap p = dict(path);
        EXPECT_TRUE(exists(p["texture"].asString())) << path;
        // Only presence is asked for, as 0 is a fair value for a variance or for gravity.
        for (const char* key : {"duration", "maxParticles", "emissionRate", "life", "lifeVariance",
                                "speed", "speedVariance", "angle", "angleVariance", "gravityX",
                                "gravityY", "positionVarianceX", "positionVarianceY", "startSize",
                                "startSizeVariance", "endSize"})
            EXPECT_TRUE(has(p, key)) << path << " lacks " << key;
        // A colour is a list of four components.
        for (const char* key : {"startColor", "endColor"})
            EXPECT_EQ(p[key].asValueVector().size(), 4u) << path << " " << key;
        EXPECT_GT(p["maxParticles"].asInt(), 0) << path;
    }
}

// The text inside the string literals of a C++ source, comments and character literals left out.
std::string literalText(const std::string& source) {
    // A small scanner, not a parser: it goes from one comment or literal to the next and copies
    // only what stands between double quotes.
    std::string out;
    size_t i = 0;
    // Starts on the opening quote and stops on the closing one, which the main loop then steps
    // over. A backslash is dropped and the character after it kept as it is, so an escaped quote
    // does not end the literal; "a\nb" yields anb.
    auto skipQuoted = [&](char quote, bool keep) {
        for (++i; i < source.size() && source[i] != quote; ++i) {
            if (source[i] == '\\')
                ++i;
            if (keep && i < source.size())
                out += source[i];
        }
    };
    for (; i < source.size(); ++i) {
        // Comments are recognised before quotes, so an apostrophe in a comment opens no literal.
        // Slashes inside a literal are never seen here, as skipQuoted has passed them. Character
        // literals are walked over for a like reason: '"' would otherwise open a string.
        if (source.compare(i, 2, "//") == 0)
            i = source.find('\n', i);
        else if (source.compare(i, 2, "/*") == 0)
            i = source.find("*/", i);
        else if (source[i] == '\'' || source[i] == '"')
            skipQuoted(source[i], source[i] == '"');
        // find answers npos when a comment runs to the end of the file. The loop's ++i would turn
        // that into 0 and start the scan again, without end.
        if (i == std::string::npos)
            break;
    }
    return out;
}

// Every text value of a property list, keys left out.
void collectTexts(const Value& v, std::string& out) {
    // The newline keeps neighbouring texts apart and is a control code, which the glyph test
    // skips. Values that are neither text nor container add nothing.
    if (v.getType() == Value::Type::String) {
        out += v.asString() + "\n";
    } else if (v.getType() == Value::Type::Vector) {
        for (const Value& e : v.asValueVector())
            collectTexts(e, out);
    } else if (v.getType() == Value::Type::Map) {
        for (const auto& [key, e] : v.asValueMap())
            collectTexts(e, out);
    }
}

// Decodes UTF-8 without checking it. "俺" is E4 BF BA: the first byte gives 4, the next two add 6
// bits each, and the result is U+4FFA.
std::vector<char32_t> codePoints(const std::string& text) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        // Cuts the length marker off the first byte: the mask is 0x1F for two bytes, 0x0F for
        // three and 0x07 for four.
        char32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
        // The second condition stops a character cut off at the end of the text from reading past
        // it.
        for (size_t k = 1; k < length && i + k < text.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(code);
        i += length;
    }
    return out;
}

// Labels draw the game's own texts and the pack's stories, talk and data lists in the one font; a
// character it lacks would show as an empty box.
TEST_F(AssetPack, TheFontHasAGlyphForEveryCharacterOfTheTexts) {
    std::string texts;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(SORVEL_SOURCE_DIR) + "/Classes")) {
        // Takes in the files that lie directly in Classes; the iterator does not go into
        // subfolders.
        std::ifstream in(entry.path());
        std::stringstream source;
        source << in.rdbuf();
        texts += literalText(source.str());
    }
    size_t lists = 0;
    for (const char* folder : {"scenario", "plist"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(files.getAssetRoot() + folder)) {
            if (entry.path().extension() != ".plist")
                continue;
            // Tries the array form first and the dictionary form when that gives nothing. Errors
            // are not looked at here, as EveryPropertyListParses reports them.
            Value root(files.getValueVectorFromFile(entry.path().string()));
            if (root.asValueVector().empty())
                root = Value(files.getValueMapFromFile(entry.path().string()));
            collectTexts(root, texts);
            ++lists;
        }
    }
    EXPECT_GT(lists, 100u);
    // Proves that the source scan found the code's literals; with a wrong directory the font would
    // be tested on the pack's texts alone.
    EXPECT_NE(texts.find("抚摸了我〜♪"), std::string::npos);  // a petting line of the code

    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    // The root is joined without a slash, so it has to end in one. The size is of no matter here,
    // as only the presence of glyphs is asked for.
    TTF_Font* font = TTF_OpenFont((files.getAssetRoot() + "fonts/lanobePOP.otf").c_str(), 24);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    // A set, so a character that occurs a thousand times is reported once, in code order.
    std::set<char32_t> missing;
    for (char32_t code : codePoints(texts)) {
        // Codes below 0x20, such as the newlines added by collectTexts, are never drawn and need
        // no glyph.
        if (code >= 0x20 && !TTF_GlyphIsProvided32(font, code))
            missing.insert(code);
    }
    // The font has to be closed before the library shuts down.
    TTF_CloseFont(font);
    TTF_Quit();
    // Gathers the missing characters into one string, so a single failure names them all, for
    // example " U+4FFA".
    std::string shown;
    for (char32_t code : missing)
        shown += eng::format(" U+%04X", static_cast<unsigned>(code));
    EXPECT_EQ(shown, "") << "characters without a glyph in fonts/lanobePOP.otf";
}

}  // namespace
