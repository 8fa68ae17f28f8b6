// The three random sources the game draws from, each one seam that tests can seed.
// Each source has its own state: drawing from one never moves another. Main thread only.
#pragma once

#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    // The C library generator (srand/rand semantics; RAND_MAX as the C library's).
    static void seedC(unsigned seed);
    static int randC();
    // An unseeded 32-bit source (like arc4random): seeded from the OS unless a test seeds it.
    static uint32_t random32();
    static void seedRandom32(uint32_t seed);
    // A 32-bit Mersenne twister seeded from the platform's random device unless a test seeds it.
    static std::mt19937& twister();
    static void seedTwister(uint32_t seed);
};

}  // namespace eng
