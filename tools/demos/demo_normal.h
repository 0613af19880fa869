#pragma once
// The standard normal numbers of the random-walk demonstrations: the polar
// method on the program's shuffled uniform generator, seeded from the
// system's random source at its first draw of the run, so that no two runs
// show the same walks.
#include <cstdint>

namespace tav {

double DemoNormal();
// The draws after this are those of a run seeded with seed (the program's
// generator and the pair the polar method keeps both start afresh).
void SeedDemoDraws(uint32_t seed);

}  // namespace tav
