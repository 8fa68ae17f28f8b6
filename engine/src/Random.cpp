/*
 * Offers three separate random sources: the C library's generator and two Mersenne Twisters, each
 * built on first use with a seed from the device or the clock. Reseeding one leaves the sequences
 * of the others alone.
 */
#include "engine/Random.h"

#include <chrono>
#include <cstdlib>

namespace eng {
namespace {

// A machine without a usable random device still gets a varying seed.
uint32_t deviceSeed() {
    try {
        std::random_device device;
        return device();
    } catch (const std::exception&) {
        return static_cast<uint32_t>(
            std::chrono::high_resolution_clock::now().time_since_epoch().count());
    }
}

std::mt19937& source32() {
    static std::mt19937 engine(deviceSeed());
    return engine;
}

}  // namespace

void Random::seedC(unsigned seed) {
    std::srand(seed);
}

int Random::randC() {
    return std::rand();
}

uint32_t Random::random32() {
    return static_cast<uint32_t>(source32()());
}

void Random::seedRandom32(uint32_t seed) {
    source32().seed(seed);
}

// Hands out the engine itself, so numbers drawn through the reference advance the sequence for
// other callers too.
std::mt19937& Random::twister() {
    static std::mt19937 engine(deviceSeed());
    return engine;
}

void Random::seedTwister(uint32_t seed) {
    twister().seed(seed);
}

}  // namespace eng
