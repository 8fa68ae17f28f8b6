// The three random sources: each repeatable under a seed and independent of the others.
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using eng::Random;

namespace {

std::vector<int> drawC(int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::randC());
    return out;
}

std::vector<uint32_t> draw32(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::random32());
    return out;
}

// twister() hands back the engine itself, so the second pair of parentheses makes the draw.
std::vector<uint32_t> drawTwister(int n) {
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i)
        out.push_back(Random::twister()());
    return out;
}

TEST(Random, EachSourceRepeatsUnderTheSameSeed) {
    Random::seedC(7);
    std::vector<int> c = drawC(8);
    // Seeding again must rewind the source; otherwise the next eight draws would merely continue
    // the sequence.
    Random::seedC(7);
    EXPECT_EQ(drawC(8), c);
    for (int v : c)
        EXPECT_TRUE(v >= 0 && v <= RAND_MAX);

    Random::seedRandom32(7);
    std::vector<uint32_t> r = draw32(8);
    Random::seedRandom32(7);
    EXPECT_EQ(draw32(8), r);

    Random::seedTwister(7);
    std::vector<uint32_t> t = drawTwister(8);
    Random::seedTwister(7);
    EXPECT_EQ(drawTwister(8), t);

    // A source that ignored its seed could still pass the repeat checks, so another seed must give
    // other values.
    Random::seedRandom32(8);
    EXPECT_NE(draw32(8), r);
}

void seedAll(unsigned seed) {
    Random::seedC(seed);
    Random::seedRandom32(seed);
    Random::seedTwister(seed);
}

TEST(Random, DrawingFromOneSourceLeavesTheOthersAlone) {
    seedAll(1);
    const std::vector<int> c = drawC(4);
    const std::vector<uint32_t> r = draw32(4);
    const std::vector<uint32_t> t = drawTwister(4);

    // Back to the state c was drawn from. The 200 draws from the other two sources come between
    // seeding and drawing, so any state shared with them would shift these four values. The two
    // blocks below do the same for r and t.
    seedAll(1);
    draw32(100);
    drawTwister(100);
    EXPECT_EQ(drawC(4), c);

    seedAll(1);
    drawC(100);
    drawTwister(100);
    EXPECT_EQ(draw32(4), r);

    seedAll(1);
    drawC(100);
    draw32(100);
    EXPECT_EQ(drawTwister(4), t);
}

}  // namespace
