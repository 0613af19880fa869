#include "num/nonlinear/treatment_duration.h"

#include <cmath>
#include <optional>

#include "num/nonlinear/special_integrals.h"

namespace tav {
namespace {

constexpr double kLowest = 1e-10;
constexpr double kHighest = 0.9999999999;

class Tails {
 public:
  Tails(const TreatmentDurationArguments& v, int gridSize) : v_(v), grid_(gridSize) {}

  double G(double u, double w) const {
    return std::pow(1.0 + v_.x1 * std::pow(u, v_.L1) + v_.x2 * std::pow(w, v_.L2), -v_.a);
  }

  // nullopt when the integral below the diagonal fails.
  std::optional<double> H(double u, double w) const {
    if (u + 1e-30 >= w) return G(u, w);
    const double A = std::pow(u, v_.L1);
    const double B = std::pow(w, v_.L1);
    const double r = v_.L2 / v_.L1;
    const double d = (v_.x2 * std::pow(w, v_.L2) + 1.0) / v_.x1;
    const double e = (v_.x3 - v_.x2) / v_.x1;
    const double I = ParetoTypeIntegral(v_.a, d, e, A, B, r, grid_);
    if (!(I >= 0.0)) return std::nullopt;
    return std::pow(v_.x1, -v_.a) * I + G(w, w);
  }

 private:
  const TreatmentDurationArguments& v_;
  int grid_;
};

// Sums of H that stop at the first failed integral.
class TreatedBox {
 public:
  explicit TreatedBox(const Tails& t) : t_(t) {}

  // The box with lower corner (p, q) and upper corner (p2, q2); an open
  // side (flag 1) has no upper corner.
  void Rect(double p, double p2, double q, double q2, int f1, int f2) {
    Add(p, q, 1);
    if (f1 == 0) Add(p2, q, -1);
    if (f2 == 0) Add(p, q2, -1);
    if (f1 == 0 && f2 == 0) Add(p2, q2, 1);
  }
  // The square [p, p2]^2 on the diagonal, or the quadrant beyond (p, p).
  void Diag(double p, double p2, int f) {
    Add(p, p, 1);
    if (f == 0) {
      Add(p2, p, -1);
      Add(p, p2, -1);
      Add(p2, p2, 1);
    }
  }
  std::optional<double> value() const { return failed_ ? std::nullopt : std::optional<double>(sum_); }

 private:
  void Add(double u, double w, int sign) {
    if (failed_) return;
    const std::optional<double> h = t_.H(u, w);
    if (!h) {
      failed_ = true;
      return;
    }
    sum_ += sign * *h;
  }

  const Tails& t_;
  double sum_ = 0.0;
  bool failed_ = false;
};

double Untreated(const Tails& t, double s1, double s2, double c1, double c2, int fs, int fc) {
  double p = t.G(s1, c1);
  if (fs == 0) p -= t.G(s2, c1);
  if (fc == 0) p -= t.G(s1, c2);
  if (fs == 0 && fc == 0) p += t.G(s2, c2);
  return p;
}

std::optional<double> Treated(const Tails& t, double s1, double s2, double c1, double c2, int fs, int fc) {
  TreatedBox box(t);
  if (fs == 1 && fc == 1) {
    if (s1 < c1) {
      box.Rect(s1, c1, c1, c2, 0, 1);
      box.Diag(c1, c2, 1);
    } else if (s1 == c1) {
      box.Diag(c1, c2, 1);
    } else {
      box.Rect(s1, c2, c1, s1, 1, 0);
      box.Diag(s1, c2, 1);
    }
  } else if (fs == 0 && fc == 1) {
    if (s2 <= c1) {
      box.Rect(s1, s2, c1, c2, 0, 1);
    } else if (s1 < c1) {
      box.Rect(s1, c1, c1, c2, 0, 1);
      box.Rect(c1, s2, s2, c2, 0, 1);
      box.Diag(c1, s2, 0);
    } else if (s1 == c1) {
      box.Rect(c1, s2, s2, c2, 0, 1);
      box.Diag(c1, s2, 0);
    } else {
      box.Rect(s1, s2, c1, s1, 0, 0);
      box.Rect(s1, s2, s2, c2, 0, 1);
      box.Diag(s1, s2, 0);
    }
  } else if (fs == 1 && fc == 0) {
    if (c2 <= s1) {
      box.Rect(s1, s2, c1, c2, 1, 0);
    } else if (s1 < c1) {
      box.Rect(s1, c1, c1, c2, 0, 0);
      box.Rect(c2, s2, c1, c2, 1, 0);
      box.Diag(c1, c2, 0);
    } else if (s1 == c1) {
      box.Rect(c2, s2, s1, c2, 1, 0);
      box.Diag(s1, c2, 0);
    } else {
      box.Rect(s1, s2, c1, s1, 1, 0);
      box.Rect(c2, s2, s1, c2, 1, 0);
      box.Diag(s1, c2, 0);
    }
  } else if (c2 <= s1 || s2 <= c1) {
    box.Rect(s1, s2, c1, c2, 0, 0);
  } else if (s2 < c2) {  // c1 < s2 < c2
    if (s1 < c1) {
      box.Rect(s1, c1, c1, c2, 0, 0);
      box.Rect(c1, s2, s2, c2, 0, 0);
      box.Diag(c1, s2, 0);
    } else if (s1 == c1) {
      box.Rect(s1, s2, s2, c2, 0, 0);
      box.Diag(s1, s2, 0);
    } else {
      box.Rect(s1, s2, c1, s1, 0, 0);
      box.Rect(s1, s2, s2, c2, 0, 0);
      box.Diag(s1, s2, 0);
    }
  } else if (s2 == c2) {
    if (s1 < c1) {
      box.Rect(s1, c1, c1, s2, 0, 0);
      box.Diag(c1, s2, 0);
    } else if (s1 == c1) {
      box.Diag(s1, s2, 0);
    } else {
      box.Rect(s1, s2, c1, s1, 0, 0);
      box.Diag(s1, s2, 0);
    }
  } else {  // s2 > c2 > ... and s2 > c1
    if (s1 < c1) {
      box.Rect(s1, c1, c1, c2, 0, 0);
      box.Rect(c2, s2, c1, c2, 0, 0);
      box.Diag(c1, c2, 0);
    } else if (s1 == c1) {
      box.Rect(c2, s2, s1, c2, 0, 0);
      box.Diag(s1, c2, 0);
    } else {
      box.Rect(s1, s2, c1, s1, 0, 0);
      box.Rect(c2, s2, s1, c2, 0, 0);
      box.Diag(s1, c2, 0);
    }
  }
  return box.value();
}

}  // namespace

double TreatmentDurationProbability(const TreatmentDurationArguments& v, int gridSize) {
  const int fs = v.s2 <= v.s1 ? 1 : 0;
  const int fc = v.c2 <= v.c1 ? 1 : 0;
  const Tails tails(v, gridSize);
  double value = kLowest;
  if (std::nearbyint(v.W) == 1.0) {
    if (const std::optional<double> p = Treated(tails, v.s1, v.s2, v.c1, v.c2, fs, fc)) value = *p;
  } else {
    value = Untreated(tails, v.s1, v.s2, v.c1, v.c2, fs, fc);
  }
  if (std::isnan(value)) value = kLowest;
  if (value > kHighest) value = kHighest;
  if (value < kLowest) value = kLowest;
  return value;
}

double TreatmentDurationProbability(std::span<const double, 11> x, int gridSize) {
  return TreatmentDurationProbability({x[0], x[1], x[2], x[3], x[4], x[5], x[6], x[7], x[8], x[9], x[10]}, gridSize);
}

}  // namespace tav
