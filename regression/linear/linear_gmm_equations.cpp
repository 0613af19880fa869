/*
 * Builds the coefficient and instrument lines of a linear equation system and reads the parameter
 * map back out of them. The text of the lines is itself the state: a prefix marks a line as
 * excluded or as carrying a parameter, and counts, highest number and map are parsed from it when
 * asked for. Control moves one way, from Exclude through ZerosOk to Group and CloseGroup, and Done
 * ends it as specified or failed. Changing a prefix in one place therefore breaks the tests and
 * the parsing in the others.
 */
#include "regression/linear/linear_gmm_equations.h"

#include <algorithm>

#include "text/core/numtext.h"
#include "text/core/text_cells.h"

namespace tav {
namespace {

bool StartsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The closing bracket is part of the prefix so that parameter 1 does not also match "b(10) *".
std::string Prefix(int l) { return "b(" + Whole(l) + ") *"; }

}  // namespace

CoefficientLines::CoefficientLines(int m, const std::vector<std::string>& names)
    : m_(m), k_(static_cast<int>(names.size())) {
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= k_; ++j) {
      const std::string index = m == 1 ? Whole(j) : Whole(i) + "," + Whole(j);
      lines_.push_back("X(" + index + ") = " + Trimmed(names[static_cast<size_t>(j - 1)]));
    }
}

bool CoefficientLines::Exclude(int line) {
  if (step_ != Step::Exclusions || line < 0 || line >= static_cast<int>(lines_.size())) return false;
  const std::string s = Trimmed(lines_[static_cast<size_t>(line)]);
  // A second click on an excluded line changes nothing; the exclusion cannot be taken back here.
  if (StartsWith(s, "0 * [")) return false;
  lines_[static_cast<size_t>(line)] = "0 * [" + s + "]";
  return true;
}

void CoefficientLines::ZerosOk() {
  if (step_ != Step::Exclusions) return;
  step_ = Step::CommonParameters;
  counter_ = 0;
}

CoefficientLines::GroupClick CoefficientLines::Group(int line) {
  GroupClick click;
  if (step_ != Step::CommonParameters || line < 0 || line >= static_cast<int>(lines_.size())) return click;
  // Reached without a group when every line was excluded beforehand. The click then reports
  // finished and leaves enableNext false, as there is no group to close.
  if (AllLinesAssigned()) {
    click.finished = true;
    return click;
  }
  click.enableNext = true;
  const std::string s = Trimmed(lines_[static_cast<size_t>(line)]);
  // A line that is already taken keeps its prefix, yet the click still enables the next step.
  if (StartsWith(s, "b(") || StartsWith(s, "0 * [")) return click;
  // counter_ moves only when a group is closed, so successive clicks give the same number and the
  // lines share one parameter.
  lines_[static_cast<size_t>(line)] = "b(" + Whole(counter_ + 1) + ") * [" + s + "]";
  if (!AllLinesAssigned()) return click;
  // The click that assigns the last line also closes its group, otherwise the group would be
  // missing from the common parameters.
  CloseGroup();
  click.finished = true;
  return click;
}

// Two lines clicked as b(1) put 1 into common_ and move counter_ to 1, so the next group is b(2).
// A group of one line keeps its number but is not common. Closing an empty group changes nothing,
// which lets Done call this at any time.
void CoefficientLines::CloseGroup() {
  if (step_ == Step::Specified || step_ == Step::Failed) return;
  const int l = counter_ + 1;
  if (LinesWithParameter(l) >= 2) common_.insert(l);
  counter_ = HighestParameterIndex();
}

// May be called straight from the exclusion step: every free line then gets its own parameter.
// After a failure the lines stay as they are, and since neither Exclude nor Group accepts clicks
// in that step, another call gives the same outcome.
CoefficientLines::DoneOutcome CoefficientLines::Done() {
  if (step_ == Step::Specified) return DoneOutcome::Specified;
  CloseGroup();
  for (std::string& line : lines_) {
    const std::string s = Trimmed(line);
    if (StartsWith(s, "0 *") || StartsWith(s, "b(")) continue;
    // The highest number is read again for each line, so after b(2) the free lines become b(3),
    // b(4) and so on.
    line = "b(" + Whole(HighestParameterIndex() + 1) + ") * [" + s + "]";
  }
  counter_ = HighestParameterIndex();
  bool everyEquation = true;
  for (int i = 0; i < m_; ++i) {
    bool any = false;
    for (int j = 0; j < k_; ++j)
      any = any || ParameterOf(lines_[static_cast<size_t>(i) * static_cast<size_t>(k_) + static_cast<size_t>(j)]) > 0;
    everyEquation = everyEquation && any;
  }
  // Tested before the single equations, because a system without any parameter would also fail
  // that test and get the narrower message.
  if (counter_ == 0) {
    step_ = Step::Failed;
    return DoneOutcome::NoModel;
  }
  if (!everyEquation) {
    step_ = Step::Failed;
    return DoneOutcome::NoModelForOneY;
  }
  step_ = Step::Specified;
  return DoneOutcome::Specified;
}

// Takes the number between "b(" and the first ") *": "b(12) * [X(1,2) = price]" gives 12. A name
// that contains ") *" does no harm, as it comes later in the line. Free and excluded lines give 0.
int CoefficientLines::ParameterOf(const std::string& line) const {
  const std::string s = Trimmed(line);
  if (!StartsWith(s, "b(")) return 0;
  const size_t end = s.find(") *");
  if (end == std::string::npos) return 0;
  const NumberReading r = ReadNumber(s.substr(2, end - 2));
  return r.valid ? static_cast<int>(r.value) : 0;
}

int CoefficientLines::LinesWithParameter(int l) const {
  const std::string prefix = Prefix(l);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const std::string& s) { return StartsWith(Trimmed(s), prefix); }));
}

int CoefficientLines::HighestParameterIndex() const {
  int highest = 0;
  for (const std::string& line : lines_) highest = std::max(highest, ParameterOf(line));
  return highest;
}

bool CoefficientLines::AllLinesAssigned() const {
  return std::all_of(lines_.begin(), lines_.end(), [](const std::string& line) {
    const std::string s = Trimmed(line);
    return StartsWith(s, "0 * [") || StartsWith(s, "b(");
  });
}

// Row j-1 of matrix i-1 belongs to X(i,j), column l-1 to b(l). "b(3) * [X(2,1) = ...]" sets entry
// (0, 2) of the second matrix. An excluded coefficient leaves its row zero, and a common parameter
// has a 1 in several places of the same column.
std::vector<Eigen::MatrixXi> CoefficientLines::ParameterMap() const {
  const int p = HighestParameterIndex();
  std::vector<Eigen::MatrixXi> map(static_cast<size_t>(m_), Eigen::MatrixXi::Zero(k_, p));
  for (int i = 0; i < m_; ++i)
    for (int j = 0; j < k_; ++j)
      if (const int l = ParameterOf(lines_[static_cast<size_t>(i) * static_cast<size_t>(k_) + static_cast<size_t>(j)]);
          l > 0)
        map[static_cast<size_t>(i)](j, l - 1) = 1;
  return map;
}

std::vector<std::string> CoefficientLines::YLines(const std::vector<std::string>& yNames) {
  std::vector<std::string> out;
  const size_t m = yNames.size();
  for (size_t i = 0; i < m; ++i)
    out.push_back((m == 1 ? std::string("y = ") : "y(" + Whole(static_cast<double>(i + 1)) + ") = ") +
                  Trimmed(yNames[i]));
  return out;
}

// Needs at least m names, since the Y line of each equation is looked up by its index.
std::vector<std::string> CoefficientLines::SpecificationLines(const std::vector<std::string>& yNames) const {
  const std::vector<std::string> y = YLines(yNames);
  std::vector<std::string> out;
  for (int i = 0; i < m_; ++i) {
    out.push_back(y[static_cast<size_t>(i)]);
    for (int j = 0; j < k_; ++j)
      out.push_back((j == 0 ? "= " : "+ ") +
                    lines_[static_cast<size_t>(i) * static_cast<size_t>(k_) + static_cast<size_t>(j)]);
  }
  return out;
}

std::vector<std::string> InstrumentLines(int m, const std::vector<std::string>& names,
                                         const std::vector<bool>& excluded) {
  std::vector<std::string> out;
  const int k = static_cast<int>(names.size());
  for (int i = 1; i <= m; ++i)
    for (int j = 1; j <= k; ++j) {
      const std::string index = m == 1 ? Whole(j) : Whole(i) + "," + Whole(j);
      const std::string line = "Z(" + index + ") = " + Trimmed(names[static_cast<size_t>(j - 1)]);
      const size_t e = static_cast<size_t>((i - 1) * k + j - 1);
      // The marks use the same equation-by-equation order as the coefficient lines. Where the
      // vector is shorter than the list, the remaining instruments stay unmarked.
      out.push_back(e < excluded.size() && excluded[e] ? "* " + line : line);
    }
  return out;
}

// k decides how the index range is spelled: one instrument needs none, two give "j=1,2", and five
// give "j=1,..,5". The two optional sentences depend on the marks and on the common parameters
// independently.
std::string InstrumentInstruction(int m, int k, bool anyMarked, int commonParameters) {
  const bool one = m == 1;
  std::string s;
  if (k == 1)
    s = one ? "The instrumental variables Z(1) " : "The instrumental variables Z(i,1) ";
  else if (k == 2)
    s = one ? "The instrumental variables Z(j), j=1,2, " : "The instrumental variables Z(i,j), j=1,2, ";
  else
    s = (one ? "The instrumental variables Z(j), j=1,..," : "The instrumental variables Z(i,j), j=1,..,") + Whole(k) +
        ", ";
  s += one ? (k == 1 ? "for Y is " : "for Y are ") : "for each Y(i) are ";
  s += "are listed below. ";
  s += "Double click the instruments that you want to EXCLUDE. The excluded instruments will be marked by a '*'. ";
  s += ", and double click a marked instrument again to include it. ";
  if (anyMarked)
    s += "The instruments already marked by a '*' correspond to the X variables with a zero coefficient. This is the "
         "default SUR choice of instruments. ";
  if (commonParameters == 0)
    s += "Since there are no common parameters, your model looks like a SUR model! The default choice of the "
         "instruments listed below may therefore be appropriate. ";
  s += "Click on the 'Instruments OK' button when done.";
  return s;
}

}  // namespace tav
