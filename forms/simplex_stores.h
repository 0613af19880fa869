#pragma once
// The three parts of a simplex estimation's parameters: their names, their
// lower and upper bounds, and one parameter vector (the start values before
// the simplex, its solution after). Plain values that a form holds and
// hands to the next; no program keeps a global set of them.
//
// Each store keeps a count of its own; the three counts need not agree.
// Positions are 1-based, as in the parameter tables the forms show.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav {

class SimplexNameStore {
 public:
  void Set(std::vector<std::string> names) { names_ = std::move(names); }
  const std::vector<std::string>& Get() const { return names_; }
  int Count() const { return static_cast<int>(names_.size()); }

 private:
  std::vector<std::string> names_;
};

class SimplexBoundsStore {
 public:
  // Both vectors must have the same length; the shorter one decides otherwise.
  void Set(std::vector<double> lower, std::vector<double> upper);
  const std::vector<double>& Lower() const { return lower_; }
  const std::vector<double>& Upper() const { return upper_; }
  int Count() const { return static_cast<int>(lower_.size()); }

 private:
  std::vector<double> lower_, upper_;
};

class SimplexStore {
 public:
  void Set(std::vector<double> values) { values_ = std::move(values); }
  const std::vector<double>& Get() const { return values_; }
  int Count() const { return static_cast<int>(values_.size()); }

 private:
  std::vector<double> values_;
};

struct SimplexStores {
  SimplexNameStore names;
  SimplexBoundsStore bounds;
  SimplexStore values;
};

enum class SimplexBoundSide { Lower = 1, Upper = 2 };

// The lower or upper bound of parameter i (1-based) from the bounds store.
// A position outside the store has no bound: -inf or +inf, so a caller that
// tests a point against it never rejects on a missing entry.
double SimplexBound(const SimplexBoundsStore& store, int i, SimplexBoundSide side);

// The parameter box of a simplex form shows the estimates rounded (to six
// decimals, as a rule). A restart takes the estimates at full precision
// unless the user changed the box (its text differs from `shown`, the text
// last written to it); then the box's values, one a line or separated by
// blanks ("," or "." as decimal mark). nullopt when an edited value is no
// number or the count is not the estimates'.
std::optional<std::vector<double>> EditedParameterValues(const std::string& box, const std::string& shown,
                                                         const std::vector<double>& estimates);

}  // namespace tav
