#pragma once
// The standard normal numbers of the random-walk demonstrations: the polar
// method on the program's shuffled uniform generator, seeded from the clock
// at its first draw of the run, so that no two runs show the same walks.
namespace tav {

double DemoNormal();

}  // namespace tav
