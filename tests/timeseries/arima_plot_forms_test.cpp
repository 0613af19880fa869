// The files behind BOXFIT's error density: the window settings of
// DENSITY.TMP and the residuals of the estimation sample.
#include "timeseries/arima/arima_plot_forms.h"

#include <gtest/gtest.h>

#include "files/handover_lines.h"
#include "files/observation_flags_file.h"
#include "files/variable_file.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

TEST(ArimaDensityFiles, SettingsRoundTripAndFallBackToTheDefaults) {
  const fs::path folder = test::MakeTempFolder("arima-density-settings");
  EXPECT_EQ(ReadDensitySettings(folder).c, 1.0);  // no file
  // Both values differ from the defaults checked in this test (1.0 and false), so a read that
  // silently fell back would fail here.
  ASSERT_TRUE(WriteDensitySettings(folder, {0.5, true}));
  const DensitySettings s = ReadDensitySettings(folder);
  EXPECT_EQ(s.c, 0.5);
  EXPECT_TRUE(s.unitScale);
  // The first line is in turn zero, negative and not a number; in the last case it is a valid 2
  // but the second line is absent.
  for (const std::vector<std::string>& lines :
       std::vector<std::vector<std::string>>{{"0", "1"}, {"-2", "0"}, {"x", "1"}, {"2"}}) {
    ASSERT_TRUE(ReplaceWithLines(folder / kDensitySettingsFile, lines));
    const DensitySettings d = ReadDensitySettings(folder);
    EXPECT_EQ(d.c, 1.0) << lines[0];
    // The settings fall back as a pair: with "0", "1" the second line is 1, yet a refused first
    // line takes the flag with it.
    EXPECT_FALSE(d.unitScale);
  }
}

TEST(ArimaDensityFiles, ResidualsOfTheEstimationSampleOnly) {
  const fs::path folder = test::MakeTempFolder("arima-density-residuals");
  ObservationFlagsFile obs;
  for (int t = 1; t <= 5; ++t) {
    obs.labels.push_back(std::to_string(2000 + t));
    // Only the third flag varies, 1 for t = 2 to 4, so it alone can narrow five rows to three.
    obs.flags.push_back({1, 1, static_cast<int8_t>(t >= 2 && t <= 4)});
  }
  ASSERT_TRUE(WriteObservationFlagsFile(folder / kObservationFlagsFile, obs));
  // The last value, 2.0, is an ordinary number outside the sample; dropping only the -99999.99
  // would return four values.
  ASSERT_TRUE(WriteVariableFile(folder / "U.TMP",
                                {{"ARMA residuals of y"}, Eigen::VectorXd{{-99999.99, 0.5, -1.5, 1.0, 2.0}}}));
  const auto r = ReadSampleResiduals(folder);
  ASSERT_TRUE(r);
  EXPECT_EQ(r->name, "ARMA residuals of y");
  EXPECT_EQ(r->values, (std::vector<double>{0.5, -1.5, 1.0}));
  // U.TMP of another number of observations is refused, by name.
  ASSERT_TRUE(WriteVariableFile(folder / "U.TMP", {{"u"}, Eigen::VectorXd{{0.5, -1.5}}}));
  const auto refused = ReadSampleResiduals(folder);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.failure().path.filename(), "U.TMP");
}

}  // namespace
}  // namespace tav
