#pragma once
// The entry of the parameter bounds on the model review: a lower and an
// upper bound for each of b(1) to b(k) in turn. A pair is taken only when
// the upper bound lies strictly above the lower one; otherwise the same
// parameter is asked for again, without a word. The last pair entered,
// taken or not, is offered again for the next parameter.
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tav {

class BoundEntry {
 public:
  explicit BoundEntry(int parameterCount) : k_(parameterCount) {}

  // The parameter asked for, from 1; above k once every pair is taken.
  int current() const { return i_; }
  bool complete() const { return i_ > k_; }
  // Offers the pair for the current parameter; true when it was taken.
  bool enter(double lower, double upper);
  // The last pair entered, for "Same bounds as the previous ones".
  const std::optional<std::pair<double, double>>& previous() const { return previous_; }

  const std::vector<double>& lower() const { return lower_; }
  const std::vector<double>& upper() const { return upper_; }

 private:
  int k_;
  int i_ = 1;
  std::vector<double> lower_, upper_;
  std::optional<std::pair<double, double>> previous_;
};

// The review's line of a taken pair: "-1 <= b(2) <= .5".
std::string BoundLine(double lower, int i, double upper);

// The model as the session text and MODEL.TMP describe it once the bounds
// are taken: "<mode> model:", the model's first line and the review's lines.
std::vector<std::string> ReviewedModelLines(const std::string& mode, const std::string& firstLine,
                                            const std::vector<std::string>& reviewLines);

}  // namespace tav
