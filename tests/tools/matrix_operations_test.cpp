// The calculator's operations as the form applies them: what the store
// offers, the checks and their messages, the names of the results, and
// results that keep the precision of the arithmetic.
#include "tools/matrix_calculator/matrix_operations.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/reference_tables.h"
#include "tests/support/tolerance.h"
#include "text/core/numtext.h"
#include "tools/matrix_calculator/typed_matrix.h"

namespace tav {
namespace {

Eigen::MatrixXd Rows(std::initializer_list<std::initializer_list<double>> rows) {
  Eigen::MatrixXd m(rows.size(), rows.begin()->size());
  int i = 0;
  for (const auto& r : rows) {
    int j = 0;
    for (double v : r) m(i, j++) = v;
    ++i;
  }
  return m;
}

std::vector<std::string> Texts(const std::vector<MatrixOperation>& ops) {
  std::vector<std::string> t;
  for (MatrixOperation op : ops) t.push_back(OperationText(op));
  return t;
}

TEST(MatrixOperations, TheStoreDecidesWhatIsOffered) {
  const StoredMatrix square{"S", Rows({{1, 2}, {3, 4}})};
  const StoredMatrix symmetric{"Y", Rows({{2, 1}, {1, 2}})};
  const StoredMatrix vector{"v", Rows({{1}, {2}, {3}})};
  const StoredMatrix one{"a", Rows({{5}})};
  struct Case {
    std::vector<StoredMatrix> store;
    std::vector<std::string> offered;
  };
  const std::vector<Case> cases = {
      {{vector}, {"A'", "AA'", "A'A", "diag(A)"}},
      {{one}, {"A'", "AA'", "A'A", "A^2", "trace(A)", "A^-1", "det(A)", "Eigenvalues(A)", "Eigenvectors(A)"}},
      {{square}, {"A'", "AA'", "A'A", "A^2", "trace(A)", "A^-1", "det(A)"}},
      {{square, symmetric, vector},
       {"A'", "AA'", "A'A", "A^2", "trace(A)", "A^-1", "det(A)", "Eigenvalues(A)", "Eigenvectors(A)", "diag(A)", "A+B",
        "A-B", "AB"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Texts(OfferedOperations(c.store)), c.offered) << c.store.size();
  for (const auto& t : Texts(OfferedOperations(cases.back().store))) EXPECT_EQ(OperationText(*OperationFromText(t)), t);
}

TEST(MatrixOperations, ResultNamesAndRefusals) {
  const StoredMatrix v{"v", Rows({{1}, {2}, {3}})};
  const StoredMatrix xp{"X'", Rows({{1, 2}, {3, 4}})};
  const StoredMatrix sum{"(X+Y)", Rows({{1, 2}, {2, 1}})};
  const StoredMatrix pq{"P Q", Rows({{1, 0}, {0, 1}})};
  const StoredMatrix y{"Y", Rows({{1, 0}, {0, 1}})};
  const StoredMatrix wide{"W", Rows({{1, 2, 3}, {4, 5, 6}})};
  const StoredMatrix tall{"T", Rows({{1, 2}, {3, 4}, {5, 6}})};
  const StoredMatrix one{"a", Rows({{4}})};
  const StoredMatrix singular{"S", Rows({{1, 2}, {2, 4}})};
  struct Case {
    MatrixOperation op;
    const StoredMatrix* A;
    const StoredMatrix* B;
    std::string nameOrMessage;
    bool ok;
  };
  using O = MatrixOperation;
  const Case cases[] = {
      {O::TransposeTimes, &v, nullptr, "v'v", true},
      {O::TimesTranspose, &v, nullptr, "v.v'", true},
      {O::Diagonal, &v, nullptr, "diag(v)", true},
      {O::Transpose, &v, nullptr, "v'", true},
      {O::Transpose, &xp, nullptr, "(X')'", true},
      {O::Transpose, &sum, nullptr, "(X+Y)'", true},
      {O::Trace, &sum, nullptr, "trace((X+Y))", true},
      {O::Trace, &pq, nullptr, "trace(P Q)", true},
      {O::Product, &xp, &y, "(X').Y", true},
      {O::Difference, &y, &y, "(Y-Y)", true},
      {O::Inverse, &one, nullptr, "a^-1", true},
      {O::Diagonal, &one, nullptr, kNotVector, false},
      {O::Square, &wide, nullptr, kNotSquare, false},
      {O::Eigenvalues, &xp, nullptr, kNotSymmetric, false},
      {O::Eigenvectors, &wide, nullptr, kNotSquare, false},
      {O::Sum, &wide, &tall, kNotConformable, false},
      {O::Product, &wide, &tall, "W.T", true},
      {O::Inverse, &singular, nullptr, kSingular, false},
  };
  for (const Case& c : cases) {
    const MatrixOperationOutcome r = ApplyMatrixOperation(c.op, *c.A, c.B);
    EXPECT_EQ(r.ok, c.ok) << OperationText(c.op) << " " << c.A->name;
    EXPECT_EQ(c.ok ? r.result.name : r.message, c.nameOrMessage) << OperationText(c.op) << " " << c.A->name;
  }
  EXPECT_EQ(ApplyMatrixOperation(O::Product, wide, &tall).result.values, Rows({{22, 28}, {49, 64}}));
  EXPECT_EQ(ApplyMatrixOperation(O::Difference, y, &y).result.values, Eigen::MatrixXd::Zero(2, 2));
  EXPECT_EQ(ApplyMatrixOperation(O::Determinant, StoredMatrix{"S", Rows({{1, 2}, {2, 4}})}).result.values, Rows({{0}}));
  // A near-singular matrix: its determinant is stored, and the outcome says
  // that its inverse would be refused.
  Eigen::MatrixXd hilbert(12, 12);
  for (int i = 0; i < 12; ++i)
    for (int j = 0; j < 12; ++j) hilbert(i, j) = 1.0 / (i + j + 1);
  const auto det = ApplyMatrixOperation(O::Determinant, StoredMatrix{"H", hilbert});
  ASSERT_TRUE(det.ok);
  EXPECT_TRUE(det.inversionRefused);
  EXPECT_NEAR(det.result.values(0, 0) / 2.9151478925711709e-78, 1, 1e-10);  // hilbert_determinant.csv
  EXPECT_FALSE(ApplyMatrixOperation(O::Determinant, StoredMatrix{"Y", Rows({{2, 1}, {1, 2}})}).inversionRefused);
  const auto eig = ApplyMatrixOperation(O::Eigenvalues, StoredMatrix{"Y", Rows({{2, 1}, {1, 2}})});
  ASSERT_TRUE(eig.ok);
  EXPECT_NEAR(eig.result.values(0, 0), 3, 1e-15);
  EXPECT_NEAR(eig.result.values(0, 1), 1, 1e-15);
}

// Results on two matrices are what the arithmetic gives: not rounded to
// eight decimals, and small elements not set to 0.
TEST(MatrixOperations, ResultsKeepTheirPrecision) {
  const StoredMatrix third{"A", Rows({{1.0 / 3, 1e-12}})};
  const StoredMatrix zero{"B", Rows({{0, 0}})};
  const auto r = ApplyMatrixOperation(MatrixOperation::Sum, third, &zero);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.result.values, Rows({{1.0 / 3, 1e-12}}));
  const StoredMatrix tiny{"t", Rows({{1e-6}})};
  EXPECT_EQ(ApplyMatrixOperation(MatrixOperation::Product, tiny, &tiny).result.values(0, 0), 1e-12);
  const StoredMatrix diag{"D", Rows({{1e-6, 0}, {0, 1e-6}})};
  const auto inv = ApplyMatrixOperation(MatrixOperation::Inverse, diag);
  ASSERT_TRUE(inv.ok) << inv.message;
  EXPECT_EQ(inv.result.values, Rows({{1e6, 0}, {0, 1e6}}));
  const StoredMatrix huge{"h", Rows({{1e200}})};
  EXPECT_EQ(ApplyMatrixOperation(MatrixOperation::Square, huge).message, kOutOfRange);
  // A determinant beyond the double range either way is refused, not stored
  // as Inf or 0; one just inside it is stored.
  const Eigen::MatrixXd identity = Eigen::MatrixXd::Identity(3, 3);
  for (const auto& [scale, message] :
       {std::pair{1e200, kOutOfRange}, std::pair{1e-200, kBelowRange}, std::pair{1e-150, kBelowRange}}) {
    const auto det = ApplyMatrixOperation(MatrixOperation::Determinant, StoredMatrix{"D", scale * identity});
    EXPECT_FALSE(det.ok) << scale;
    EXPECT_EQ(det.message, message) << scale;
  }
  const auto small = ApplyMatrixOperation(MatrixOperation::Determinant, StoredMatrix{"D", 1e-100 * identity});
  ASSERT_TRUE(small.ok) << small.message;
  EXPECT_NEAR(small.result.values(0, 0) / 1e-300, 1, 1e-14);
}

// Inverses with elements below the normal doubles are stored with them, as
// exact arithmetic rounds them (tests/reference/linalg/subnormal_inverse.py);
// an inverse beyond the largest double is refused for its size, not as
// singular. Each stored element is within its own rounding: a unit in the
// last place, or one step of the subnormal doubles.
TEST(MatrixOperations, InversesKeepTheirSubnormalElementsAndNameTheirOverflow) {
  const auto cells = test::ReferenceCells("linalg", "subnormal_inverse.csv");
  ASSERT_EQ(cells.size(), 10u);
  for (size_t c = 1; c < cells.size(); ++c) {
    const auto& r = cells[c];
    SCOPED_TRACE(c);
    Eigen::MatrixXd a(2, 2);
    for (int i = 0; i < 4; ++i) a(i / 2, i % 2) = test::ReferenceCellNumber(r.at(static_cast<size_t>(i)));
    const auto inv = ApplyMatrixOperation(MatrixOperation::Inverse, StoredMatrix{"A", a});
    // The step-by-step inversion stores what the plain one does.
    const auto traced = InverseFromTrace(StoredMatrix{"A", a}, GaussJordanTrace(a));
    EXPECT_EQ(traced.ok, inv.ok);
    EXPECT_EQ(traced.message, inv.message);
    if (r.at(4) == "overflow") {
      EXPECT_FALSE(inv.ok);
      EXPECT_EQ(inv.message, kInverseOverflow);
      continue;
    }
    ASSERT_TRUE(inv.ok) << inv.message;
    EXPECT_EQ(traced.result.values, inv.result.values);
    for (int i = 0; i < 4; ++i) {
      const double expected = test::ReferenceCellNumber(r.at(static_cast<size_t>(4 + i)));
      EXPECT_CLOSE(inv.result.values(i / 2, i % 2), expected,
                   test::RelAbs(2.3e-16, std::numeric_limits<double>::denorm_min()))
          << "element " << i;
    }
  }
}

TEST(MatrixOperations, ATracedInverseIsStoredOnlyWhenItCompleted) {
  const StoredMatrix a{"A", Rows({{0, 1}, {1, -1}})};
  const auto ok = InverseFromTrace(a, GaussJordanTrace(a.values));
  ASSERT_TRUE(ok.ok);
  EXPECT_EQ(ok.result, (StoredMatrix{"A^-1", Rows({{1, 1}, {1, 0}})}));
  const StoredMatrix s{"S", Rows({{1, 2}, {2, 4}})};
  EXPECT_EQ(InverseFromTrace(s, GaussJordanTrace(s.values)).message, kSingular);
  GaussJordanTraceResult inaccurate = GaussJordanTrace(a.values);
  inaccurate.end = GaussJordanEnd::InaccurateCheck;
  EXPECT_EQ(InverseFromTrace(a, inaccurate).message, kInaccurate);
  // Where the steps stop at their own limits, the plain inversion decides:
  // diag(1e-39, 1) and diag(1e39, 1) are inverted and stored as it inverts
  // them, neither singular nor too large.
  for (const double d : {1e-39, 1e39, 1e-12}) {
    const StoredMatrix m{"D", Rows({{d, 0}, {0, 1}})};
    const auto traced = InverseFromTrace(m, GaussJordanTrace(m.values));
    ASSERT_TRUE(traced.ok) << d << traced.message;
    EXPECT_EQ(traced.result, ApplyMatrixOperation(MatrixOperation::Inverse, m).result) << d;
    EXPECT_DOUBLE_EQ(traced.result.values(0, 0), 1 / d);
  }
  const StoredMatrix huge{"H", Rows({{1e39, 1e39}, {1e39, 1e39}})};
  EXPECT_EQ(InverseFromTrace(huge, GaussJordanTrace(huge.values)).message, kSingular);
}

std::optional<double> Plain(const std::string& piece) {
  const NumberReading r = ReadNumber(piece);
  return r.valid ? std::optional<double>(r.value) : std::nullopt;
}

TEST(TypedMatrix, RowsAreLinesAndColumnsTheShortestRow) {
  struct Case {
    const char* text;
    int rows, cols;
    Eigen::MatrixXd values;
  };
  const Case cases[] = {
      {"1 2 3\r\n4 5\r\n\r\n6 7 8", 3, 2, Rows({{1, 2}, {4, 5}, {6, 7}})},
      {"7", 1, 1, Rows({{7}})},
      {"  \"1   2\"  \r\n   \r\n\"\"\r\n1,5 -2", 2, 2, Rows({{1, 2}, {1.5, -2}})},
      {"1\n2\n3", 3, 1, Rows({{1}, {2}, {3}})},
  };
  for (const Case& c : cases) {
    const TypedMatrix t = ReadTypedMatrix(c.text, kMaxTypedRows, kMaxTypedColumns, Plain);
    EXPECT_EQ(t.rows, c.rows) << c.text;
    EXPECT_EQ(t.cols, c.cols) << c.text;
    EXPECT_EQ(t.values, c.values) << c.text;
  }
  EXPECT_EQ(ReadTypedMatrix("  \r\n\"\"", 100, 100, Plain).rows, 0);
  std::string wide;
  for (int j = 0; j < 101; ++j) wide += std::to_string(j) + " ";
  EXPECT_EQ(ReadTypedMatrix(wide, 100, 100, Plain).cols, 100);
  std::string tall;
  for (int i = 0; i < 101; ++i) tall += "1\r\n";
  const TypedMatrix t = ReadTypedMatrix(tall, 100, 100, Plain);
  EXPECT_TRUE(t.tooManyRows);
  EXPECT_EQ(t.rows, 101);
  EXPECT_EQ(t.values.rows(), 100);
  EXPECT_TRUE(ReadTypedMatrix("1 x", 100, 100, Plain).cancelled);
}

}  // namespace
}  // namespace tav
