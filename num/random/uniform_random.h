#pragma once
// Uniform random numbers on [0, 1) for random start values, simulated
// distributions of test statistics, Monte Carlo integrals and the making of
// random variables: two generators behind one entry point, the runtime
// generator improved by a shuffle table of 101 and a subtractive
// lagged-Fibonacci generator of 55 (the classical subtractive one in floating point, with
// MBIG = 4000000 and MSEED = 1618033).
//
// All state lives in the objects passed in; a program keeps one RandomState
// for its run (common/random_numbers.h holds the program's), and a test
// makes its own with the seed it wants.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>

namespace tav {

// The runtime generator: the 32-bit Mersenne Twister (std::mt19937), each
// draw being the top 24 bits of its next output divided by 2^24, a float in
// [0, 1) that is never 1. Reseed(x) seeds the engine with the bit pattern of
// the float x, so different x give different, reproducible streams.
class RuntimeGenerator {
 public:
  RuntimeGenerator() = default;
  void Reseed(float x);
  // Seeds the engine with the 32-bit seed itself.
  void Seed(uint32_t seed);
  float Draw();

 private:
  std::mt19937 engine_;
};

// A stream of uniform numbers on [0, 1) from a 32-bit seed, drawn as the
// runtime generator draws them from std::mt19937 seeded with it: a
// computation that takes its random numbers from one such stream is
// repeated exactly by the same seed.
class SeededUniform {
 public:
  explicit SeededUniform(uint32_t seed) : engine_(seed) {}
  float operator()() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

 private:
  std::mt19937 engine_;
};

struct ShuffledTable {
  std::array<float, 101> t{};  // elements 0..100
  float y = 0;                 // the last output
};

struct SubtractiveTable {
  std::array<double, 56> ma{};  // elements 1..55; 0 is unused
  int inext = 0;
  int inextp = 0;
};

// The call counter of both generators: 0 before the first call, raised by
// one on each call up to 3; a generator initializes its table when it finds
// 0 on entry.

// A Bays-Durham shuffle of the runtime generator. On the first call it
// reseeds the runtime generator with the seed, discards 101 draws, fills the
// table with the next 101 and keeps one more as y. Each call then returns
// the table element at trunc(101 y), which becomes the new y, and refills
// that element with a fresh draw. Only values that have been in the table
// come out.
float ShuffledRandom(int16_t& counter, float seed, ShuffledTable& table, RuntimeGenerator& runtime);

// The same shuffle over a SeededUniform stream, with no clock and no shared
// state: a computation cut into numbered pieces gives each piece a stream of
// its own seed, so the numbers a piece draws depend on its seed alone and not
// on how many threads share the pieces out.
class ShuffledStream {
 public:
  explicit ShuffledStream(uint32_t seed);
  float operator()();

 private:
  SeededUniform source_;
  ShuffledTable table_;
};

// A 32-bit seed for piece `piece` of a run seeded with `runSeed`: distinct
// pieces of a run, and the same piece of distinct runs, get unrelated seeds.
uint32_t PieceSeed(uint32_t runSeed, uint32_t piece);

// The subtractive generator; its first call fills the table from the seed
// by the steps of the method (mj = MSEED - seed reduced modulo MBIG, the
// 54-step spread by 21, four passes of subtracting the element 31 places
// on). Each call returns (MA(inext) - MA(inextp), brought into [0, MBIG)) /
// MBIG rounded to a float. Two departures from the plain recurrence: a seed
// above MSEED, whose mj would be negative, is brought into [0, MBIG) by
// adding MBIG (seeds from UniformRandom lie below 1000 and are unaffected);
// and a value that rounds to exactly 1 is returned as the largest float
// below 1, so the output stays in [0, 1) and 1 - u is never 0.
float SubtractiveRandom(int16_t& counter, double seed, SubtractiveTable& table);

// A 32-bit seed from the system's random source (std::random_device, which
// reads getrandom): programs started a moment apart get unrelated seeds,
// which a clock gives them only as far as its resolution goes.
uint32_t SystemRandomSeed();

// The state of one program run. Each generator keeps its own counter and
// table, so a program that draws from one and later from the other finds
// the second initialized from the run's seed too.
struct RandomState {
  std::function<uint32_t()> source = SystemRandomSeed;  // tests inject a fixed seed
  // The run's seed: taken from source at the first draw unless set before
  // it; the same seed repeats the run's draws exactly.
  std::optional<uint32_t> runSeed;
  int16_t counter = 0;  // UniformRandom's own: 0 until the run is seeded
  float seed = 0;       // 0 <= seed < 1000 once seeded
  RuntimeGenerator runtime;
  int16_t shuffledCounter = 0;
  ShuffledTable shuffled;
  int16_t subtractiveCounter = 0;
  SubtractiveTable subtractive;
};

// The entry point: the first call of the run seeds the runtime generator
// with the run's seed and takes seed = a draw x 1000; then choice 0 draws
// from the shuffled generator and any other choice from the subtractive one.
// The run is never reseeded after that.
float UniformRandom(RandomState& state, int16_t choice);
// The run's seed, taken from the source now when the run has none yet.
uint32_t RunSeed(RandomState& state);

}  // namespace tav
