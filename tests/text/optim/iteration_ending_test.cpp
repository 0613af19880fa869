// The words of every ending in every program's voice: only Converged may be
// worded as a success, and an ending that is not Converged always says so.
#include "text/optim/iteration_ending.h"

#include <gtest/gtest.h>

#include <string>

#include "text/optim/simplex_ending.h"

namespace tav {
namespace {

constexpr EndingWording kWordings[] = {
    EndingWording::SimplexReason,    EndingWording::SelectionReason, EndingWording::NonlinearTitle,
    EndingWording::NonlinearCaption, EndingWording::NonlinearReason, EndingWording::HazardLine,
    EndingWording::SubModel,         EndingWording::ArimaWarning,    EndingWording::ArimaNotConverged,
    EndingWording::ArmaErrors,       EndingWording::Garch,           EndingWording::GarchBeside,
};

bool Says(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

TEST(IterationEndingText, OnlyConvergedIsWordedAsASuccess) {
  for (const EndingWording w : kWordings) {
    const std::string converged = IterationEndingText(IterationEnding::Converged, w);
    for (const IterationEnding e : kIterationEndings) {
      if (e == IterationEnding::Converged) continue;
      const std::string text = IterationEndingText(e, w);
      SCOPED_TRACE(std::string(ToString(e)) + " in wording " + std::to_string(static_cast<int>(w)) + ": " + text);
      EXPECT_FALSE(Says(text, "success"));
      EXPECT_FALSE(Says(text, "sequence converged"));
      // The reasons inside "Simplex: converged (...)" / "stopped on a bound
      // of ... (...)" give the reason alone; the line around them decides.
      if (w == EndingWording::SimplexReason || w == EndingWording::SelectionReason) continue;
      // The reason of the nonlinear warning leaves the bound to its own paragraph.
      if (w == EndingWording::NonlinearReason && e == IterationEnding::OnBound) continue;
      // The ARIMA completion names only the endings its text has words for.
      if (w == EndingWording::ArimaNotConverged) continue;
      EXPECT_NE(text, converged);
      EXPECT_FALSE(text.empty());
    }
  }
}

TEST(IterationEndingText, TheProgramsWordsForTheirEndings) {
  struct Case {
    IterationEnding ending;
    EndingWording wording;
    const char* text;
  };
  const Case cases[] = {
      {IterationEnding::Converged, EndingWording::NonlinearTitle, " SIMPLEX procedure successfully completed"},
      {IterationEnding::OnBound, EndingWording::NonlinearTitle,
       " WARNING: SIMPLEX procedure ended on a bound. Solution is not an interior optimum"},
      {IterationEnding::OnBound, EndingWording::NonlinearCaption,
       " WARNING: SIMPLEX procedure ended on a bound. Solution is not an interior optimum"},
      {IterationEnding::StillImproving, EndingWording::NonlinearCaption,
       " WARNING: SIMPLEX procedure not converged: restarts still improving. Solution is not optimal"},
      {IterationEnding::FlatDirection, EndingWording::NonlinearCaption,
       " WARNING: SIMPLEX procedure stopped where a parameter does not move the objective function. Solution is not "
       "an estimate of it"},
      {IterationEnding::FlatDirection, EndingWording::NonlinearReason,
       "the simplex iteration met its stopping rule where the objective function does not move in a parameter: the "
       "data do not identify it there. "},
      {IterationEnding::SingularMatrix, EndingWording::NonlinearCaption,
       " SIMPLEX procedure failed: Attempt to invert a singular matrix. Respecify your model!"},
      {IterationEnding::Interrupted, EndingWording::SubModel, "the estimation was cancelled"},
      {IterationEnding::EvaluationFailed, EndingWording::SubModel, "no parameter vector with a finite RSS was found"},
      {IterationEnding::Converged, EndingWording::SubModel, ""},
      {IterationEnding::StillImproving, EndingWording::SelectionReason,
       "no restart from the solution has confirmed it yet: the last run still raised the log-likelihood beyond the "
       "stopping rule"},
      {IterationEnding::Flat, EndingWording::SelectionReason,
       "the objective function has the same value at all start vertices"},
      {IterationEnding::OnBound, EndingWording::Garch,
       "Warning: the simplex iteration ended on a bound of the parameters. The estimates below are not an interior "
       "maximum of the likelihood."},
      {IterationEnding::InvalidInput, EndingWording::Garch,
       "Warning: the simplex found no admissible point. The values below are not estimates."},
      // The estimation form shows its parameter values to the right of the text.
      {IterationEnding::OnBound, EndingWording::GarchBeside,
       "Warning: the simplex iteration ended on a bound of the parameters. The estimates to the right are not an "
       "interior maximum of the likelihood."},
      {IterationEnding::InvalidInput, EndingWording::GarchBeside,
       "Warning: the simplex found no admissible point. The values to the right are not estimates."},
      {IterationEnding::InvalidInput, EndingWording::ArimaWarning,
       "WARNING: the estimation could not start: no observation or no parameter."},
      {IterationEnding::Interrupted, EndingWording::ArimaNotConverged, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(IterationEndingText(c.ending, c.wording), c.text) << ToString(c.ending);
}

TEST(SimplexEndingLine, ConvergedOnlyWhenConfirmedAndInterior) {
  EXPECT_EQ(SimplexEndingLine(IterationEnding::Converged, 2, 123),
            "Simplex: converged (a restart from the solution lowered the objective by less than the stopping rule); "
            "2 runs, seed 123");
  EXPECT_EQ(SimplexEndingLine(IterationEnding::Converged, 1, 7, "b(1) and b(3)"),
            "Simplex: stopped on a bound of b(1) and b(3) (a restart from the solution lowered the objective by less "
            "than the stopping rule). Solution is not an interior optimum; 1 run, seed 7");
  // A plateau names the parameter it is flat in.
  EXPECT_EQ(SimplexEndingLine(IterationEnding::FlatDirection, 6, 1, {}, "b(1)"),
            "Simplex: stopped without convergence (the runs met the stopping rule where the objective function does "
            "not move in b(1), which is not identified there). Solution is not optimal; 6 runs, seed 1");
  for (const IterationEnding e : kIterationEndings) {
    if (e == IterationEnding::Converged) continue;
    for (const std::string& onBound : {std::string(), std::string("b(2)")}) {
      const std::string line = SimplexEndingLine(e, 3, 1, onBound);
      EXPECT_EQ(line.rfind("Simplex: stopped without convergence (", 0), 0u) << line;
      EXPECT_TRUE(Says(line, "). Solution is not optimal; 3 runs, seed 1")) << line;
    }
  }
}

// Sequences from other seeds that ended above the solution: the line says
// the solution may be a local optimum only where some converged, and how
// the others stopped without converging, in the objective as the text
// shows it.
TEST(SimplexOtherEndsLine, SaysHowTheOtherSeedsEnded) {
  EXPECT_EQ(SimplexOtherEndsLine({}, "RSS", false), "");
  const std::vector<SimplexSeedEnd> other = {{3455069539u, 15230.571405, {}, IterationEnding::Converged},
                                             {7u, 7682.24, {}, IterationEnding::Converged}};
  EXPECT_EQ(SimplexOtherEndsLine(other, "RSS", false),
            "WARNING: the solution may be a local minimum only: the runs from other seeds converged at "
            "RSS = 1.523057E+004 (seed 3455069539), RSS = 7.682240E+003 (seed 7)");
  EXPECT_EQ(SimplexOtherEndsLine({other.back()}, "Log-Likelihood", true),
            "WARNING: the solution may be a local maximum only: the runs from other seeds converged at "
            "Log-Likelihood = -7.682240E+003 (seed 7)");
  // BoxBOD's plateau: the others met the stopping rule where the model
  // does not identify the rate, which is no minimum.
  const auto names = [](const std::vector<size_t>& i) { return "b(" + std::to_string(i.front() + 1) + ")"; };
  const std::vector<SimplexSeedEnd> plateau = {{2u, 9771.5, {}, IterationEnding::SingularMatrix},
                                               {3u, 9771.5, {}, IterationEnding::FlatDirection, {0}}};
  EXPECT_EQ(SimplexOtherEndsLine(plateau, "RSS", false, names),
            "The runs from other seeds stopped without convergence at RSS = 9.771500E+003 (seed 2, where the "
            "derivatives of the model give a singular matrix), RSS = 9.771500E+003 (seed 3, where the objective "
            "function does not move in b(1))");
  const std::vector<SimplexSeedEnd> mixed = {{5u, 7682.24, {}, IterationEnding::Converged},
                                             {6u, 8000, {}, IterationEnding::IterationLimit},
                                             {8u, 9000, {}, IterationEnding::OnBound},
                                             {9u, 9500, {}, IterationEnding::StillImproving},
                                             {10u, 9600, {}, IterationEnding::Flat}};
  EXPECT_EQ(SimplexOtherEndsLine(mixed, "RSS", false),
            "WARNING: the solution may be a local minimum only: the runs from other seeds converged at "
            "RSS = 7.682240E+003 (seed 5); the runs from other seeds stopped without convergence at "
            "RSS = 8.000000E+003 (seed 6, at the maximum number of iterations), RSS = 9.000000E+003 (seed 8, "
            "on a bound of the parameters), RSS = 9.500000E+003 (seed 9, still improving at the last restart allowed), "
            "RSS = 9.600000E+003 (seed 10, on a flat start simplex)");
  // The best of several starts that only one reached: the worse ends are
  // no sign of a better optimum, and an end that converged on a bound did
  // not stop short.
  EXPECT_EQ(SimplexOtherEndsLine({}, "Log-Likelihood", true, {}, OtherEndsReading::Worse), "");
  const std::vector<SimplexSeedEnd> lower = {{7u, 1962.4256, {}, IterationEnding::Converged},
                                             {8u, 1950.2716, {}, IterationEnding::OnBound},
                                             {9u, 2000, {}, IterationEnding::IterationLimit}};
  EXPECT_EQ(SimplexOtherEndsLine(lower, "Log-Likelihood", true, {}, OtherEndsReading::Worse),
            "The other starts ended lower, which is no sign of a higher maximum: Log-Likelihood = -1.962426E+003 "
            "(seed 7), Log-Likelihood = -1.950272E+003 (seed 8, on a bound of the parameters), Log-Likelihood = "
            "-2.000000E+003 (seed 9, stopped without convergence at the maximum number of iterations)");
  EXPECT_EQ(SimplexOtherEndsLine({lower[1]}, "RSS", false, {}, OtherEndsReading::Worse),
            "The other starts ended higher, which is no sign of a lower minimum: RSS = 1.950272E+003 (seed 8, on a "
            "bound of the parameters)");
}

// A singular matrix where the start values give none is the point's: the
// caption says a parameter is not identified there, and asks for no other
// model; where the start values are singular too, it still does.
TEST(SimplexSequenceCaption, SingularPointIsNotTheModels) {
  EXPECT_EQ(SimplexSequenceCaption(IterationEnding::SingularMatrix, true),
            " WARNING: SIMPLEX procedure stopped where a parameter is not identified. Other start values may reach "
            "the minimum");
  EXPECT_EQ(SimplexSequenceCaption(IterationEnding::SingularMatrix, false),
            " SIMPLEX procedure failed: Attempt to invert a singular matrix. Respecify your model!");
  for (const IterationEnding e : kIterationEndings) {
    if (e != IterationEnding::SingularMatrix) {
      EXPECT_EQ(SimplexSequenceCaption(e, true), IterationEndingText(e, EndingWording::NonlinearCaption));
    }
  }
}

}  // namespace
}  // namespace tav
