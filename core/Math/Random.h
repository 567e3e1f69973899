#pragma once

#include <cstdint>

// The engine's pseudo-random generator. Game code was tuned for a generator whose values run 0..32767;
// this one gives exactly that range on every platform and can be seeded so tests replay a sequence.
namespace math {

class Random {
public:
    static constexpr int MAX = 32767;

    explicit Random(std::uint32_t seed = 1) : state_(seed) {}

    void Seed(std::uint32_t seed) { state_ = seed; }
    // The next value, 0..32767.
    int Next();

    // The one generator shared by everything that draws "a random number" in the engine and the game.
    static Random& Engine();

private:
    std::uint32_t state_;
};

// The next value of the engine generator, 0..32767.
inline int Rand() { return Random::Engine().Next(); }
// Restarts the engine generator's sequence.
inline void SeedRand(std::uint32_t seed) { Random::Engine().Seed(seed); }

} // namespace math
