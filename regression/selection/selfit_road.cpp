/*
 * Takes the selected variable names to a sample selection model's data, and its results to the
 * hand-over files, without touching a window. Names are first matched by prefix and bracketed
 * suffix to find the dependent pair; the remaining names become list lines, whose marked entries
 * turn into terms and then into 1-based positions. Those positions must be in the inputs before
 * the sample is built, and the X and Z names before the start values are set. Position 0 means the
 * constant throughout. Results go out as one set of files, committed at the end.
 */
#include "regression/selection/selfit_road.h"

#include <algorithm>

#include "common/estimation_set.h"
#include "files/estimation_handover.h"
#include "files/fit_series_files.h"
#include "files/model_files.h"
#include "text/core/numtext.h"
#include "text/selection/selection_text.h"

namespace tav {
namespace {

constexpr const char* kOutcomePrefix = "Missing is zero[";
constexpr const char* kDummyPrefix = "Dummy not missing[";

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Keeps the closing bracket: "Missing is zero[GDP]" gives "GDP]". That is harmless because
// suffixes are only compared with each other. A name without "[" gives an empty string.
std::string Suffix(const std::string& s) {
  const size_t at = s.find('[');
  return at == std::string::npos ? std::string() : s.substr(at + 1);
}

std::string Q(const char* pattern) { return std::string("\"") + pattern + "\""; }

const std::string kTransform = "You have to make these variables first, using the " + Q("Transform variables") +
                               " option under Menu -> Input in the Tavolin main window.";
const std::string kRedoOrMakeThis = "Redo the selection, or make this variable first, using the " +
                                    Q("Transform variables") +
                                    " option under Menu -> Input in the Tavolin main window.";

}  // namespace

std::string DependentPairExplanation() {
  const std::string Y = Q("Missing is zero[Y]"), D = Q("Dummy not missing[Y]");
  return "The dependent variables in Heckman's sample selection model have to be of the type " + Y + " and " + D +
         ", where Y is the name of the original dependent variable. "
         "Only one matching pair of these variables is allowed in the list of model variables, and if so this pair "
         "is automatically selected (indicated by an asterisk: *). "
         "The variable " +
         Y + " = 0 if the value of Y is a missing value, and " + Y + " = Y otherwise. " + "The dummy variable " + D +
         " = 0 if the value of Y is a missing value, and " + D + " = 1 otherwise. ";
}

// Counts both kinds first, since one of each needs only a suffix check, while larger counts need a
// search over all combinations. The result is usable only when ok is set; otherwise refusal says
// why.
DependentPair FindDependentPair(const std::vector<std::string>& names) {
  DependentPair p;
  const std::string Y = Q("Missing is zero[Y]"), D = Q("Dummy not missing[Y]");
  int j = 0, i = 0;
  for (size_t k = 0; k < names.size(); ++k) {
    if (StartsWith(names[k], kOutcomePrefix)) {
      ++j;
      p.outcome = static_cast<int>(k) + 1;
    }
    if (StartsWith(names[k], kDummyPrefix)) {
      ++i;
      p.dummy = static_cast<int>(k) + 1;
    }
  }
  if (j == 1 && i == 1) {
    // The comparison is exact, so case and blanks inside the brackets count. On a mismatch the two
    // positions stay set although ok is false, so they can still be marked in a list.
    if (Suffix(names[static_cast<size_t>(p.outcome - 1)]) != Suffix(names[static_cast<size_t>(p.dummy - 1)])) {
      p.refusal = "The variable name Y should be the same in " + Y + " and " + D + ", which is not the case. ";
      return p;
    }
    p.ok = true;
    return p;
  }
  // The counting loop left the last match of each kind here, which need not belong together; they
  // must not leak into a refusal.
  p.outcome = p.dummy = 0;
  if (j == 0 && i == 0) {
    p.refusal = "However, there is no matching pair of variables " + Y + " and " + D +
                " in the list of model variables. " + kTransform;
    return p;
  }
  if (j == 0) {
    p.refusal = "However, there is no variable " + Y + " in the list of model variables. " + kRedoOrMakeThis;
    return p;
  }
  if (i == 0) {
    p.refusal = "However, there is no variable " + D + " in the list of model variables. " + kRedoOrMakeThis;
    return p;
  }
  // Reached with at least one of each kind and more than one of some kind. For A-outcome,
  // B-outcome, B-dummy the counts are 2 and 1, yet only positions 2 and 3 share a suffix, so pairs
  // is 1 and the selection is accepted. A name selected twice counts twice and gives more than one
  // pair.
  int pairs = 0;
  for (size_t a = 0; a < names.size(); ++a) {
    if (!StartsWith(names[a], kOutcomePrefix)) continue;
    for (size_t b = 0; b < names.size(); ++b) {
      if (b == a || !StartsWith(names[b], kDummyPrefix) || Suffix(names[a]) != Suffix(names[b])) continue;
      ++pairs;
      p.outcome = static_cast<int>(a) + 1;
      p.dummy = static_cast<int>(b) + 1;
    }
  }
  if (pairs == 1) {
    p.ok = true;
    return p;
  }
  // With several pairs the search leaves the last one found, so it is cleared before refusing.
  p.outcome = p.dummy = 0;
  if (pairs > 1) {
    p.refusal = "However, there are more than one matching pair of variables " + Y + " and " + D +
                " in the list of model variables. Redo the selection.";
  } else {
    p.refusal = "However, there is no matching pair of variables " + Y + " and " + D +
                " in the list of model variables. Redo the selection, or make these variables first, using the " +
                Q("Transform variables") + " option under Menu -> Input in the Tavolin main window.";
  }
  return p;
}

std::vector<std::string> TermCandidates(const std::vector<std::string>& names, int outcome, int dummy) {
  std::vector<std::string> lines;
  bool one = false;
  for (size_t k = 0; k < names.size(); ++k) {
    const int pos = static_cast<int>(k) + 1;
    if (pos == outcome || pos == dummy) continue;
    lines.push_back(names[k]);
    if (TrimBlanks(names[k]) == "1") one = true;
  }
  // The added constant arrives already marked, so it is in the model unless its mark is taken
  // away; the selected names are listed unmarked.
  if (!one) lines.emplace_back("* 1");
  return lines;
}

// Only a leading asterisk and blank counts as a mark. "* GDP", "CPI", "* 1", "* RATE" gives GDP,
// RATE, 1, and repeated constants collapse into one.
std::vector<std::string> MarkedTerms(const std::vector<std::string>& lines) {
  std::vector<std::string> terms;
  bool constant = false;
  for (const std::string& line : lines) {
    if (line.rfind("* ", 0) != 0) continue;
    const std::string term = line.substr(2);
    if (TrimBlanks(term) == "1")
      constant = true;
    else
      terms.push_back(term);
  }
  if (constant) terms.emplace_back("1");
  return terms;
}

// Both sides are trimmed before comparing. A term that matches no name also returns 0 and would be
// treated as the constant, so terms should come from the same names.
int TermPosition(const std::vector<std::string>& names, const std::string& term) {
  int pos = 0;
  for (size_t k = 0; k < names.size(); ++k)
    if (TrimBlanks(names[k]) == TrimBlanks(term)) pos = static_cast<int>(k) + 1;
  return pos;
}

// Needs the pair's positions and both term position lists set in s, and a range that lies within
// the columns, because at() does not check its indices. An empty range gives zero rows.
void BuildSelectionSample(const SelectedColumns& v, int first, int last, SelfitInputs& s) {
  const auto valid = [&](int t, const std::vector<int>& positions) {
    // The test for 0 must come first: the constant has no column, and at(t, 0) would index before
    // the first one.
    return std::all_of(positions.begin(), positions.end(),
                       [&](int j) { return j == 0 || v.at(t, j) != v.missingCode; });
  };
  s.sampleObservations.clear();
  for (int t = first; t <= last; ++t) {
    if (!valid(t, s.zPositions)) continue;
    // Rounding lets a dummy stored as 0.9999999 count as 1. An observation with complete Z but a
    // missing X term is kept when the dummy is 0 and dropped when it is 1.
    const bool selected = std::nearbyint(v.at(t, s.dummyPosition)) == 1;
    if (selected && !valid(t, s.xPositions)) continue;
    s.sampleObservations.push_back(t);
  }
  const auto n = static_cast<Eigen::Index>(s.sampleObservations.size());
  const auto kx = static_cast<Eigen::Index>(s.xPositions.size());
  const auto kz = static_cast<Eigen::Index>(s.zPositions.size());
  SelectionData& d = s.data;
  d.y.resize(n);
  d.d.resize(n);
  d.X.resize(n, kx);
  d.Z.resize(n, kz);
  for (Eigen::Index i = 0; i < n; ++i) {
    const int t = s.sampleObservations[static_cast<size_t>(i)];
    // Stored as exactly 1 or 0, which the equality test in the X loop below relies on.
    d.d(i) = std::nearbyint(v.at(t, s.dummyPosition)) == 1 ? 1.0 : 0.0;
    d.y(i) = v.at(t, s.outcomePosition);
    for (Eigen::Index j = 0; j < kx; ++j) {
      const int p = s.xPositions[static_cast<size_t>(j)];
      // X of a non-selected observation is never used; a missing one is kept out of the sums as 0.
      d.X(i, j) = p == 0 ? 1.0 : (d.d(i) == 1.0 ? v.at(t, p) : (v.at(t, p) == v.missingCode ? 0.0 : v.at(t, p)));
    }
    for (Eigen::Index j = 0; j < kz; ++j) {
      const int p = s.zPositions[static_cast<size_t>(j)];
      d.Z(i, j) = p == 0 ? 1.0 : v.at(t, p);
    }
  }
}

// The sizes come from the X and Z name lists, so start must be laid out for those same counts.
// Names, start values and bounds then share one order, parameter by parameter.
void SetFullInformationStart(SelfitInputs& in, const Eigen::VectorXd& start) {
  const int kx = static_cast<int>(in.xNames.size()), kz = static_cast<int>(in.zNames.size());
  const SelectionBounds b = SelectionStartBounds(start, kx, kz);
  const auto values = [](const Eigen::VectorXd& v) { return std::vector<double>(v.data(), v.data() + v.size()); };
  in.parameterNames = SelectionParameterNames(kx, kz);
  in.start = values(start);
  in.lower = values(b.lower);
  in.upper = values(b.upper);
}

std::vector<std::string> WriteFimlHandOver(const std::filesystem::path& dataFolder, const FimlHandOver& h) {
  using Path = const std::filesystem::path&;
  HandOverSet set(EstimationSetFolder(dataFolder));
  // Removing the two files in the same set as the new text keeps an earlier estimate from being
  // read as belonging to this run. MODEL.TMP is left as it was.
  if (!h.estimate) {
    set.Write(kSessionTextFile, [&](Path p) { return WriteSessionText(p, h.outputText); });
    set.Remove(kWaldFileName);
    set.Remove(kRouteFileName);
    return CommitEstimationSet(set);
  }
  // Starts from the current contents because the rows are added to what the file already holds;
  // the other files are written afresh.
  set.Write(
      kModelDescriptionFile, [&](Path p) { return AppendSessionLines(p, h.rows); }, HandOverSet::Start::FromCurrent);
  WaldInputs w;
  w.n = h.n;
  // The same rows label the estimates, so they must follow the order of theta and V.
  w.labels = h.rows;
  w.estimates = h.theta;
  w.V = h.V;
  set.Write(kWaldFileName, [&](Path p) { return WriteWaldInputs(p, w); });
  set.Write(kSessionTextFile, [&](Path p) { return WriteSessionText(p, h.outputText); });
  set.Write(kRouteFileName, [](Path p) { return WriteModelRoute(p, "SELFIT", RouteQuoting::Quoted); });
  return CommitEstimationSet(set);
}

}  // namespace tav
