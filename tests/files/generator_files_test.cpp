// Which work-folder files the generator's clean-up takes as its own.
#include <gtest/gtest.h>

#include "files/generator_files.h"

namespace tav {
namespace {

// Checks IsGeneratorWorkFile with names it must accept, in upper and lower case, and names it must
// refuse.
TEST(GeneratorFiles, CleanUpTakesOnlyTheGeneratorsOwnFiles) {
  for (const char* own : {"ARTDTXT.TMP", "ARTD_B.TMP", "artd_f.tmp", "ARTTMP.TMP", "ART.A", "Art1.x", "TMP.TMP",
                          "tmp.tmp", "D.tmp", "B1.tmp", "B4.TMP"})
    EXPECT_TRUE(IsGeneratorWorkFile(own)) << own;
  // Near misses: STARTDIR.TMP and PARTD.TMP hold ART but do not begin with it, and B5.TMP follows
  // the accepted B4.TMP.
  for (const char* other : {"STARTDIR.TMP", "PLOT3DCAPTION.TMP", "CURVEVIEW.TMP", "STARTDIR", "ARTDTXT", "ARTD.TEXT",
                            "PARTD.TMP", "B5.TMP", "INPUT1.RAN", "XD.TMP"})
    EXPECT_FALSE(IsGeneratorWorkFile(other)) << other;
}

}  // namespace
}  // namespace tav
