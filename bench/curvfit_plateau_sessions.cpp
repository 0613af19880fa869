// CURVFIT's default runs on BoxBOD (NIST StRD, y = b1 (1 - exp(-b2 x)),
// start 1) over many sessions, one a seed: the start values (1, 1), bounds
// about them BOUND_SCALE times their size plus one, the default stopping
// rules, seeds and restarts, as a user who clicks Start once gets them.
// Prints one line a session and then how many sessions ended at the
// certified minimum (RSS 1168.0), how many on the plateau of the constant
// fit (RSS 9771.5, the rate so large that exp(-rate x) is all but 0 at
// every observation) and elsewhere (on a bound), and how each was reported;
// exits with 2 when a session on the plateau was reported converged.
//   curvfit_plateau_sessions [SESSIONS=250] [FIRST_SEED=1] [BOUND_SCALE=200]
// 250 sessions from seed 1 with the bounds (-401, 403): 211 reach the
// minimum, 39 end on the plateau, 36 of them reported singular (the
// derivative in the rate is 0 to the last bit there) and 3 (seeds 90, 101
// and 230, the rate at 29.3, 29.4 and 35.0) with a flat direction in b(1),
// which were reported converged before the flat directions were looked
// for; 1000 sessions: 825, 168 and 7. The bounds 1000 times the size give
// 72 at the minimum and 178 singular on the plateau; 500 times, 136, 113
// and 1; 20 times (b(2) held by its bound 41), 23 flat directions and 222
// singular, 5 flat start simplices.
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "num/nonlinear/model_program.h"
#include "regression/nonlinear/simplex_runner.h"

namespace {

tav::ModelStepSource S(std::vector<int> args, const char* text) { return {std::move(args), text, "", 0.0}; }

}  // namespace

int main(int argc, char** argv) {
  const int sessions = argc > 1 ? std::atoi(argv[1]) : 250;
  const auto first = static_cast<uint32_t>(argc > 2 ? std::atoll(argv[2]) : 1);
  const double scale = argc > 3 ? std::atof(argv[3]) : 200;
  // X(1) = 1, X(2) = x; b(1) the rate, b(2) the asymptote.
  const std::vector<tav::ModelStepSource> steps = {
      S({2}, "Linear combination"), S({3}, "Negative: -z"),       S({4}, "EXP(z)"),
      S({1, 5}, "Subtract"),        S({6}, "Linear combination"), S({7}, "Model")};
  const tav::PreparedModelProgram prepared = tav::PrepareModelProgram(steps, 2);
  if (prepared.status != tav::NumericStatus::Success) return 1;
  const double x[] = {1, 2, 3, 5, 7, 10}, y[] = {109, 149, 149, 191, 213, 224};
  tav::SimplexRunRequest request;
  request.objective.program = prepared.program;
  request.objective.data.resize(6, 3);
  for (int t = 0; t < 6; ++t) request.objective.data.row(t) << y[t], 1, x[t];
  request.objective.mode = tav::ObjectiveMode::SumOfSquares;
  request.start = {1, 1};
  for (double s : request.start) {
    request.objective.lower.push_back(s - scale * (s + 1));
    request.objective.upper.push_back(s + scale * (s + 1));
  }
  std::map<std::string, int> minimum, plateau, elsewhere;
  const auto never = [] { return false; };
  for (int i = 0; i < sessions; ++i) {
    request.seed = first + static_cast<uint32_t>(i);
    const tav::SimplexSequenceResult r = tav::RunSimplexSequence(request, {}, never, never);
    const std::string ending = tav::ToString(r.ending);
    if (r.best.f < 1168.1)
      ++minimum[ending];
    else if (r.best.f < 9771.6 && r.best.f > 9771.4)
      ++plateau[ending];
    else
      ++elsewhere[ending];
    std::printf("seed %u: RSS %.6f, %s, b = (%.6f, %.6f)\n", request.seed, r.best.f, ending.c_str(), r.best.b[0],
                r.best.b[1]);
  }
  const auto report = [](const char* where, const std::map<std::string, int>& counts) {
    std::printf("%s:", where);
    for (const auto& [ending, count] : counts) std::printf(" %d %s", count, ending.c_str());
    std::printf("\n");
  };
  report("at the minimum", minimum);
  report("on the plateau", plateau);
  report("elsewhere", elsewhere);
  return plateau.count("converged") > 0 ? 2 : 0;
}
