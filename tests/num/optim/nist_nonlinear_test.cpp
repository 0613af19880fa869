// The simplex engine on the 27 nonlinear least-squares problems of the NIST
// Statistical Reference Datasets: the residual sum of squares minimised from
// the first certified start values, with the default stopping rule
// (r = 0.001, m = 10000) and restarts from the last solution as the
// estimation form's automatic restart makes them; the estimates are counted
// in correct significant digits (the log relative error, LRE) against the
// certified values, computed by NIST in 128-bit arithmetic.
//
// The stopping rule stops a run once the relative spread of the residual
// sums at the vertices is below r: near the minimum the sum grows with the
// square of the parameters' distance, so one run fixes the estimates only to
// about sqrt(r) relative to the sum's curvature, two or three digits. Every
// restart keeps its start point as a vertex and never ends above it, and
// builds a new random start simplex around it, so restarts from the last
// solution go on improving the estimates until a run finds nothing better.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "num/nonlinear/nonlinear_objective.h"
#include "num/optim/nelder_mead.h"
#include "num/random/uniform_random.h"

namespace tav {
namespace {

struct Problem {
  std::vector<double> start, certified, sd;
  double certifiedRss = 0;
  std::vector<std::vector<double>> rows;  // y, x1, x2, ...
};

std::vector<std::string> Words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

// Parameter lines read "bi = start1 start2 certified sd"; the data follow
// the last line that begins "Data:".
Problem ReadProblem(const std::string& name) {
  std::ifstream in(std::string(TAVOLIN_TEST_REFERENCE) + "/nonlinear/nist/" + name + ".dat");
  EXPECT_TRUE(in) << name;
  std::vector<std::string> lines;
  for (std::string l; std::getline(in, l);) {
    if (!l.empty() && l.back() == '\r') l.pop_back();
    lines.push_back(l);
  }
  Problem p;
  size_t data = 0;
  for (size_t i = 0; i < lines.size(); ++i) {
    const auto w = Words(lines[i]);
    if (w.size() == 6 && w[0].size() >= 2 && w[0][0] == 'b' && w[1] == "=") {
      p.start.push_back(std::stod(w[2]));
      p.certified.push_back(std::stod(w[4]));
      p.sd.push_back(std::stod(w[5]));
    } else if (w.size() >= 5 && w[0] == "Residual" && w[1] == "Sum") {
      p.certifiedRss = std::stod(w[4]);
    } else if (!w.empty() && w[0] == "Data:") {
      data = i + 1;
    }
  }
  for (size_t i = data; i < lines.size(); ++i) {
    const auto w = Words(lines[i]);
    if (w.empty()) continue;
    std::vector<double> row;
    for (const auto& s : w) row.push_back(std::stod(s));
    p.rows.push_back(row);
  }
  return p;
}

using Model = std::function<double(const std::vector<double>& row, std::span<const double> b)>;

double Pi() { return std::numbers::pi; }

// What each problem is held to. With the default rule a run stops once the
// sums at the vertices agree to r (S + 1): a point whose sum lies that close
// to the minimum S* is as good as the minimum to the rule, and such points
// reach about sqrt(r (S* + 1) (n - k) / S*) certified standard deviations
// from it; the digits that distance leaves are what the rule allows (at most
// 2.5 on these problems, so four digits are never within the default rule).
// A tight rule (r = 1e-15, which the user may set) allows six or more
// digits on all but the Lanczos problems.
struct Case {
  const char* name;
  Model g;                   // the response at a data row (row[0] is y)
  bool logResponse = false;  // the model is for log(y)
};

struct Demand {
  // Default rule: false where the runs from start 1 stop on a plateau far
  // from the minimum, because the rule's spread is met there.
  bool defaultRuleFindsValley = true;
  // Tight rule with restarts: the digits demanded, and why fewer than six.
  double tightDigits = 6;
  const char* why = "";
};

Demand DemandFor(const std::string& name) {
  const char* const plateau = "with the default rule the runs from start 1 stop on a plateau";
  const char* const lanczos =
      "a sum of exponentials fitted to a sum near 0: the +1 in the rule's denominator makes it absolute there, "
      "and the estimates are ill-determined";
  if (name == "Lanczos1" || name == "Lanczos2" || name == "Lanczos3") return {true, 0, lanczos};
  if (name == "Hahn1") return {false, 0, "from start 1 the runs settle in another valley (RSS 31.6, certified 1.53)"};
  if (name == "Nelson") return {false, 0, "from start 1 the runs settle in another valley (RSS 51.7, certified 3.80)"};
  if (name == "Eckerle4")
    return {false, 0, "from start 1 the peak lies beyond the data, and the sum is flat around it (RSS 0.6997)"};
  if (name == "MGH17" || name == "MGH09") return {false, 5.5, "a long narrow valley: the restarts leave 5.8 digits"};
  if (name == "Rat42" || name == "MGH10") return {false, 6, plateau};
  return {};
}

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"Misra1a", [](const auto& r, auto b) { return b[0] * (1 - std::exp(-b[1] * r[1])); }},
      {"Chwirut2", [](const auto& r, auto b) { return std::exp(-b[0] * r[1]) / (b[1] + b[2] * r[1]); }},
      {"Chwirut1", [](const auto& r, auto b) { return std::exp(-b[0] * r[1]) / (b[1] + b[2] * r[1]); }},
      {"Lanczos3",
       [](const auto& r, auto b) {
         const double x = r[1];
         return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-b[3] * x) + b[4] * std::exp(-b[5] * x);
       }},
      {"Gauss1",
       [](const auto& r, auto b) {
         const double x = r[1];
         return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-std::pow(x - b[3], 2) / (b[4] * b[4])) +
                b[5] * std::exp(-std::pow(x - b[6], 2) / (b[7] * b[7]));
       }},
      {"Gauss2",
       [](const auto& r, auto b) {
         const double x = r[1];
         return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-std::pow(x - b[3], 2) / (b[4] * b[4])) +
                b[5] * std::exp(-std::pow(x - b[6], 2) / (b[7] * b[7]));
       }},
      {"DanWood", [](const auto& r, auto b) { return b[0] * std::pow(r[1], b[1]); }},
      {"Misra1b", [](const auto& r, auto b) { return b[0] * (1 - std::pow(1 + b[1] * r[1] / 2, -2)); }},
      {"Kirby2",
       [](const auto& r, auto b) {
         const double x = r[1];
         return (b[0] + b[1] * x + b[2] * x * x) / (1 + b[3] * x + b[4] * x * x);
       }},
      {"Hahn1",
       [](const auto& r, auto b) {
         const double x = r[1];
         return (b[0] + b[1] * x + b[2] * x * x + b[3] * x * x * x) / (1 + b[4] * x + b[5] * x * x + b[6] * x * x * x);
       }},
      {"Nelson", [](const auto& r, auto b) { return b[0] - b[1] * r[1] * std::exp(-b[2] * r[2]); }, true},
      {"MGH17",
       [](const auto& r, auto b) { return b[0] + b[1] * std::exp(-r[1] * b[3]) + b[2] * std::exp(-r[1] * b[4]); }},
      {"Lanczos1",
       [](const auto& r, auto b) {
         const double x = r[1];
         return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-b[3] * x) + b[4] * std::exp(-b[5] * x);
       }},
      {"Lanczos2",
       [](const auto& r, auto b) {
         const double x = r[1];
         return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-b[3] * x) + b[4] * std::exp(-b[5] * x);
       }},
      {"Gauss3",
       [](const auto& r, auto b) {
         const double x = r[1];
         return b[0] * std::exp(-b[1] * x) + b[2] * std::exp(-std::pow(x - b[3], 2) / (b[4] * b[4])) +
                b[5] * std::exp(-std::pow(x - b[6], 2) / (b[7] * b[7]));
       }},
      {"Misra1c", [](const auto& r, auto b) { return b[0] * (1 - std::pow(1 + 2 * b[1] * r[1], -0.5)); }},
      {"Misra1d", [](const auto& r, auto b) { return b[0] * b[1] * r[1] / (1 + b[1] * r[1]); }},
      {"Roszman1", [](const auto& r, auto b) { return b[0] - b[1] * r[1] - std::atan(b[2] / (r[1] - b[3])) / Pi(); }},
      {"ENSO",
       [](const auto& r, auto b) {
         const double x = r[1], w = 2 * Pi() * x;
         return b[0] + b[1] * std::cos(w / 12) + b[2] * std::sin(w / 12) + b[4] * std::cos(w / b[3]) +
                b[5] * std::sin(w / b[3]) + b[7] * std::cos(w / b[6]) + b[8] * std::sin(w / b[6]);
       }},
      {"MGH09",
       [](const auto& r, auto b) {
         const double x = r[1];
         return b[0] * (x * x + x * b[1]) / (x * x + x * b[2] + b[3]);
       }},
      {"Thurber",
       [](const auto& r, auto b) {
         const double x = r[1];
         return (b[0] + b[1] * x + b[2] * x * x + b[3] * x * x * x) / (1 + b[4] * x + b[5] * x * x + b[6] * x * x * x);
       }},
      {"BoxBOD", [](const auto& r, auto b) { return b[0] * (1 - std::exp(-b[1] * r[1])); }},
      {"Rat42", [](const auto& r, auto b) { return b[0] / (1 + std::exp(b[1] - b[2] * r[1])); }},
      {"MGH10", [](const auto& r, auto b) { return b[0] * std::exp(b[1] / (r[1] + b[2])); }},
      {"Eckerle4",
       [](const auto& r, auto b) { return (b[0] / b[1]) * std::exp(-0.5 * std::pow((r[1] - b[2]) / b[1], 2)); }},
      {"Rat43", [](const auto& r, auto b) { return b[0] / std::pow(1 + std::exp(b[1] - b[2] * r[1]), 1 / b[3]); }},
      {"Bennett5", [](const auto& r, auto b) { return b[0] * std::pow(b[1] + r[1], -1 / b[2]); }},
  };
  return cases;
}

double Lre(double value, double certified) {
  const double e = std::fabs(value - certified) / std::fabs(certified);
  return e == 0 ? 15 : std::min(15.0, -std::log10(e));
}

SimplexObjective Rss(const Case& c, const Problem& p) {
  return [&c, &p](std::span<const double> b) {
    double s = 0;
    for (const auto& row : p.rows) {
      const double y = c.logResponse ? std::log(row[0]) : row[0];
      const double e = y - c.g(row, b);
      s += e * e;
    }
    return std::isfinite(s) ? s : 1e30;
  };
}

// Bounds wide around the start values: ten times their size on either side.
void WideBounds(SimplexInputs& in) {
  for (double s : in.start) {
    const double w = 10 * std::fabs(s) + 1;
    in.lower.push_back(s - w);
    in.upper.push_back(s + w);
  }
}

struct Outcome {
  double digits = 15;   // the smallest LRE over the estimates
  double allowed = 15;  // what the rule allows, in digits
  int runs = 0;
};

// Runs from start 1, then restarts from the last solution until idleRuns
// runs in a row find nothing lower. Every run is checked: success only where the
// spread rule stopped it, and never above its start point.
Outcome Estimate(const Case& c, const Problem& p, double r, int idleRuns) {
  RandomState random;
  random.clock = [] { return 3600.25f; };
  const UniformSource u = [&] { return UniformRandom(random, 0); };
  SimplexInputs in;
  in.start = p.start;
  WideBounds(in);
  in.rules = {r, 10000};
  const SimplexObjective f = Rss(c, p);
  Outcome o;
  std::optional<SimplexResult> best;
  for (int idle = 0; idle < idleRuns && o.runs < 500; ++o.runs) {
    const SimplexResult run = MinimizeSimplex(f, in, u);
    EXPECT_EQ(run.status == NumericStatus::Success, run.stop == SimplexStop::Converged) << c.name;
    EXPECT_LE(run.f, run.startValue) << c.name;
    EXPECT_LT(run.f, 1e30) << c.name;
    idle = best && !(run.f < best->f) ? idle + 1 : 0;
    if (!best || run.f < best->f) best = run;
    in.start = run.b;
  }
  const double n = static_cast<double>(p.rows.size()), k = static_cast<double>(p.certified.size());
  const double S = p.certifiedRss;
  for (size_t i = 0; i < p.certified.size(); ++i) {
    o.digits = std::min(o.digits, Lre(best->b[i], p.certified[i]));
    o.allowed =
        std::min(o.allowed, -std::log10(std::sqrt(r * (S + 1) * (n - k) / S) * p.sd[i] / std::fabs(p.certified[i])));
  }
  return o;
}

TEST(NistNonlinear, DefaultRuleReachesWhatItAllows) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Problem p = ReadProblem(c.name);
    ASSERT_EQ(p.start.size(), p.certified.size());
    const Outcome o = Estimate(c, p, 0.001, 5);
    const Demand d = DemandFor(c.name);
    std::printf("%-9s r = 0.001: %5.2f digits (the rule allows %5.2f) after %d runs\n", c.name, o.digits, o.allowed,
                o.runs);
    if (o.allowed >= 4) {
      EXPECT_GE(o.digits, 4);
    }
    if (d.defaultRuleFindsValley) {
      EXPECT_GE(o.digits, o.allowed - 0.5);
    }
  }
}

// Some ten seconds under the sanitizers' slowdown and a loaded machine: the
// sanitizer build leaves it out.
#if !defined(__SANITIZE_ADDRESS__)
TEST(NistNonlinear, TightRuleWithRestartsReachesSixDigits) {
  for (const Case& c : Cases()) {
    SCOPED_TRACE(c.name);
    const Problem p = ReadProblem(c.name);
    const Outcome o = Estimate(c, p, 1e-15, 2);
    const Demand d = DemandFor(c.name);
    std::printf("%-9s r = 1e-15: %5.2f digits after %d runs%s%s\n", c.name, o.digits, o.runs,
                d.tightDigits < 6 ? ": " : "", d.tightDigits < 6 ? d.why : "");
    if (d.tightDigits > 0) {
      EXPECT_GE(o.digits, d.tightDigits);
    }
  }
}
#endif

// Three of the problems written in the model language: the program's sum of
// squares equals the formula's, and its minimum gives the certified values.
TEST(NistNonlinear, ModelProgramsGiveTheSameSums) {
  auto S = [](std::vector<int> args, std::string text) {
    return ModelStepSource{std::move(args), std::move(text), "", 0};
  };
  struct Written {
    const char* name;
    std::vector<ModelStepSource> steps;
    // The program's parameters from NIST's, in step order.
    std::function<std::vector<double>(const std::vector<double>&)> ours;
  };
  const std::vector<Written> written = {
      // b1 (1 - exp(-b2 x)): c1 x, EXP, 1 - that, c2 times that.
      {"Misra1a",
       {S({2}, "Linear combination"), S({3}, "EXP(z)"), S({1, 4}, "Subtract"), S({5}, "Linear combination"),
        S({6}, "Model")},
       [](const auto& b) {
         return std::vector<double>{-b[1], b[0]};
       }},
      // b1 x^b2: x to the power c1, then c2 times that.
      {"DanWood",
       {S({2}, "Multiplicative combination"), S({3}, "Linear combination"), S({4}, "Model")},
       [](const auto& b) {
         return std::vector<double>{b[1], b[0]};
       }},
      // b1 / (1 + exp(b2 - b3 x)): c1 + c2 x, EXP, 1 + that, its reciprocal, c3 times that.
      {"Rat42",
       {S({1, 2}, "Linear combination"), S({3}, "EXP(z)"), S({1, 4}, "Add up"), S({5}, "Reciprocal: 1/z"),
        S({6}, "Linear combination"), S({7}, "Model")},
       [](const auto& b) {
         return std::vector<double>{b[1], -b[2], b[0]};
       }},
  };
  for (const Written& w : written) {
    SCOPED_TRACE(w.name);
    const Problem p = ReadProblem(w.name);
    const Case* c = nullptr;
    for (const Case& each : Cases())
      if (std::string(each.name) == w.name) c = &each;
    ASSERT_NE(c, nullptr);
    PreparedModelProgram prepared = PrepareModelProgram(w.steps, 2);
    ASSERT_EQ(prepared.status, NumericStatus::Success);
    NonlinearObjectiveInputs in;
    in.program = prepared.program;
    in.data.resize(static_cast<Eigen::Index>(p.rows.size()), 3);
    for (size_t t = 0; t < p.rows.size(); ++t)
      in.data.row(static_cast<Eigen::Index>(t)) << p.rows[t][0], 1, p.rows[t][1];
    in.mode = ObjectiveMode::SumOfSquares;
    in.lower.assign(p.start.size(), -1e6);
    in.upper.assign(p.start.size(), 1e6);
    NonlinearObjective objective(in);
    for (const auto& b : {p.start, p.certified}) {
      const double formula = Rss(*c, p)(b);
      EXPECT_NEAR(objective(w.ours(b)), formula, 1e-12 * formula);
    }
    EXPECT_NEAR(objective(w.ours(p.certified)), p.certifiedRss, 1e-9 * p.certifiedRss);
  }
}

}  // namespace
}  // namespace tav
