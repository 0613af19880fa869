/*
 * UniformRandom seeds the runtime generator on its first call, then passes each call to the
 * shuffled or the subtractive generator, which sets up its own table while its own counter is
 * still 0. ShuffledRandom and ShuffledStream run the same two templates, FillShuffleTable and
 * ShuffleStep, and differ in where the draws come from. The number and order of draws shape the
 * result, so adding or dropping one changes the sequence a seed gives.
 */
#include "num/random/uniform_random.h"

#include <bit>
#include <cmath>

namespace tav {
namespace {

constexpr double kMBig = 4000000;
constexpr double kMSeed = 1618033;
constexpr double kMZ = 0;
constexpr double kFac = 1 / kMBig;

// Stops at 3, so the counter neither overflows nor comes back to 0, which would set a generator up
// again mid-run.
void Raise(int16_t& counter) {
  if (counter <= 2) ++counter;
}

}  // namespace

void RuntimeGenerator::Reseed(float x) { Seed(std::bit_cast<uint32_t>(x)); }

void RuntimeGenerator::Seed(uint32_t seed) { engine_.seed(seed); }

float RuntimeGenerator::Draw() { return static_cast<float>(engine_() >> 8) * (1.0f / 16777216.0f); }

namespace {

template <class Draw>
void FillShuffleTable(ShuffledTable& table, Draw&& draw) {
  for (int i = 0; i < 101; ++i) (void)draw();
  for (float& v : table.t) v = draw();
  table.y = draw();
}

template <class Draw>
float ShuffleStep(ShuffledTable& table, Draw&& draw) {
  // y < 1, so the index stays within 0..100; computed in double, where 101 y
  // cannot round up to 101.
  const int j = static_cast<int>(std::trunc(101.0 * static_cast<double>(table.y)));
  // The element is read before its slot is refilled: y = 0.5 gives j = 50, t[50] goes out and a
  // fresh draw takes its place.
  table.y = table.t[static_cast<size_t>(j)];
  table.t[static_cast<size_t>(j)] = draw();
  return table.y;
}

}  // namespace

float ShuffledRandom(int16_t& counter, float seed, ShuffledTable& table, RuntimeGenerator& runtime) {
  if (counter == 0) {
    runtime.Reseed(seed);
    FillShuffleTable(table, [&] { return runtime.Draw(); });
  }
  Raise(counter);
  return ShuffleStep(table, [&] { return runtime.Draw(); });
}

ShuffledStream::ShuffledStream(uint32_t seed) : source_(seed) { FillShuffleTable(table_, source_); }

float ShuffledStream::operator()() { return ShuffleStep(table_, source_); }

uint32_t PieceSeed(uint32_t runSeed, uint32_t piece) {
  // SplitMix64's finaliser over the pair: every input bit reaches every
  // output bit, so neighbouring pieces do not get neighbouring seeds.
  uint64_t z = (static_cast<uint64_t>(runSeed) << 32 | piece) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<uint32_t>(z >> 32);
}

float SubtractiveRandom(int16_t& counter, double seed, SubtractiveTable& table) {
  Raise(counter);
  auto& ma = table.ma;
  if (counter == 1) {
    double mj = kMSeed - seed;
    mj = mj - std::trunc(mj / kMBig) * kMBig;
    if (mj < kMZ) mj += kMBig;
    ma[55] = mj;
    double mk = 1;
    for (int i = 1; i <= 54; ++i) {
      // 21 and 55 share no factor, so ii takes each of 1..54 once (21, 42, 8, ...) and none of
      // them stays unset.
      const int ii = (21 * i) % 55;
      ma[static_cast<size_t>(ii)] = mk;
      mk = mj - mk;
      if (mk < kMZ) mk += kMBig;
      mj = ma[static_cast<size_t>(ii)];
    }
    for (int k = 1; k <= 4; ++k) {
      for (int i = 1; i <= 55; ++i) {
        // Works in place and wraps past 55: i = 1 subtracts element 32, i = 25 element 1, which
        // this pass has already changed.
        ma[static_cast<size_t>(i)] -= ma[static_cast<size_t>(1 + (i + 30) % 55)];
        if (ma[static_cast<size_t>(i)] < kMZ) ma[static_cast<size_t>(i)] += kMBig;
      }
    }
    table.inext = 0;
    table.inextp = 31;
  }
  // Both indices step before use, so the first call takes elements 1 and 32; the wrap goes to 1
  // because element 0 is no part of the table.
  if (++table.inext == 56) table.inext = 1;
  if (++table.inextp == 56) table.inextp = 1;
  double mj = ma[static_cast<size_t>(table.inext)] - ma[static_cast<size_t>(table.inextp)];
  if (mj < kMZ) mj += kMBig;
  ma[static_cast<size_t>(table.inext)] = mj;
  const float u = static_cast<float>(mj * kFac);
  return u < 1.0f ? u : std::nextafter(1.0f, 0.0f);
}

uint32_t SystemRandomSeed() {
  std::random_device device;
  return device();
}

uint32_t RunSeed(RandomState& state) {
  // An empty source gives seed 0; the stored value is what later calls return.
  if (!state.runSeed) state.runSeed = state.source ? state.source() : 0u;
  return *state.runSeed;
}

float UniformRandom(RandomState& state, int16_t choice) {
  if (state.counter == 0) {
    state.runtime.Seed(RunSeed(state));
    state.seed = static_cast<float>(state.runtime.Draw() * 1000.0);
  }
  Raise(state.counter);
  if (choice == 0) return ShuffledRandom(state.shuffledCounter, state.seed, state.shuffled, state.runtime);
  return SubtractiveRandom(state.subtractiveCounter, state.seed, state.subtractive);
}

}  // namespace tav
