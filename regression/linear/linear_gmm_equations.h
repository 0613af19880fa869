#pragma once
// The equations of a linear GMM system as the program's two forms build
// it, without windows: the coefficient lines of the equations with their
// exclusions and parameters, the parameter map read from them, and the
// instrument lines and texts of the instrument choice.
//
// A coefficient line is free ("X(i,j) = name", or "X(j) = name" for one
// equation), excluded ("0 * [" + free line + "]") or carries a parameter
// ("b(l) * [" + free line + "]"). The user first excludes coefficients, then
// groups coefficients that share a parameter; Done gives every line left
// free a parameter of its own. Once Done has been clicked the lines are
// final: a later click changes nothing, so the lines written for the next
// form always agree with the parameter map.
#include <Eigen/Core>
#include <set>
#include <string>
#include <vector>

namespace tav {

class CoefficientLines {
 public:
  enum class Step { Exclusions, CommonParameters, Specified, Failed };
  enum class DoneOutcome { Specified, NoModel, NoModelForOneY };

  // m equations over the same k regressors (names trimmed).
  CoefficientLines(int m, const std::vector<std::string>& regressorNames);

  int m() const { return m_; }
  int k() const { return k_; }
  Step step() const { return step_; }
  const std::vector<std::string>& lines() const { return lines_; }

  // A double click in the exclusion step; false when nothing changed.
  bool Exclude(int line);
  // Ends the exclusions: the common-parameter step begins.
  void ZerosOk();

  struct GroupClick {
    bool enableNext = false;  // the click counts: "Next b(.)" may close the group
    bool finished = false;    // every line is excluded or has its parameter: only Done remains
  };
  // A double click in the common-parameter step.
  GroupClick Group(int line);
  // Closes the group being built ("Next b(.)").
  void CloseGroup();
  // The number the next group gets: the highest in use plus one.
  int NextParameterNumber() const { return HighestParameterIndex() + 1; }

  DoneOutcome Done();

  int HighestParameterIndex() const;
  bool AllLinesAssigned() const;
  int commonParameterCount() const { return static_cast<int>(common_.size()); }
  // After a successful Done: one k x p matrix per equation.
  std::vector<Eigen::MatrixXi> ParameterMap() const;
  // The Y lines ("y = name", or "y(i) = name" for several equations), then
  // the model lines: per equation its Y line, then its k lines
  // prefixed "= " (the first) or "+ ".
  static std::vector<std::string> YLines(const std::vector<std::string>& yNames);
  std::vector<std::string> SpecificationLines(const std::vector<std::string>& yNames) const;

 private:
  int ParameterOf(const std::string& line) const;  // 0 when the line has none
  int LinesWithParameter(int l) const;

  int m_, k_;
  std::vector<std::string> lines_;
  Step step_ = Step::Exclusions;
  int counter_ = 0;       // the highest number of a closed group
  std::set<int> common_;  // groups of two or more lines, counted once
};

// The lines of the instrument list: "Z(i,j) = name" ("Z(j) = name" for one
// equation), marked "* " where the coefficient is excluded.
std::vector<std::string> InstrumentLines(int m, const std::vector<std::string>& regressorNames,
                                         const std::vector<bool>& excluded);
// The instruction above the instrument list.
std::string InstrumentInstruction(int m, int k, bool anyMarked, int commonParameters);

}  // namespace tav
