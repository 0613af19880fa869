#include "common/symmetric_eigen_messages.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "common/dialogs.h"
#include "common/session.h"
#include "tests/support/random_matrices.h"

namespace tav {
namespace {

using test::RandomPositiveDefinite;
using test::RandomSymmetric;

// Records the message boxes the wrappers show.
class SymmetricEigenMessagesRecordingDialogs : public DialogProvider {
 public:
  struct Shown {
    std::string text, title;
    int style;
  };
  std::vector<Shown> shown;
  int messageBox(const std::string& text, int style, const std::string& title) override {
    shown.push_back({text, title, style});
    return kOK;
  }
  std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
};

class SymmetricEigenMessages : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = SetDialogProvider(&dialogs_); }
  void TearDown() override { SetDialogProvider(previous_); }
  SymmetricEigenMessagesRecordingDialogs dialogs_;
  DialogProvider* previous_ = nullptr;
};

TEST_F(SymmetricEigenMessages, ShownOnlyOnFailure) {
  std::mt19937 rng(2);
  const Eigen::MatrixXd A = RandomSymmetric(5, rng);
  const Eigen::MatrixXd B = RandomPositiveDefinite(5, rng, 1.0);
  EXPECT_EQ(SymmetricEigenWithWarning(A).status, NumericStatus::Success);
  EXPECT_EQ(GeneralizedEigenWithWarning(A, B).status, NumericStatus::Success);
  EXPECT_EQ(LLDecompositionWithMessage(B).status, NumericStatus::Success);
  EXPECT_TRUE(dialogs_.shown.empty());

  EXPECT_EQ(SymmetricEigenWithWarning(A, {.maxSweeps = 1}).status, NumericStatus::NoConvergence);
  EXPECT_EQ(GeneralizedEigenWithWarning(A, B, {.maxSweeps = 1}).status, NumericStatus::NoConvergence);
  EXPECT_EQ(LLDecompositionWithMessage(Eigen::Matrix2d{{0, 1}, {1, 0}}).fail, 1);
  ASSERT_EQ(dialogs_.shown.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(dialogs_.shown[i].text, "Warning: Number of iterations exceeds 50, which should never happen.");
    EXPECT_EQ(dialogs_.shown[i].title, "Computation of eigenvalues and eigenvectors");
    EXPECT_EQ(dialogs_.shown[i].style, 0);
  }
  EXPECT_EQ(dialogs_.shown[2].text, "LL decomposition of a symmetric matrix failed due to near-singularity");
  EXPECT_EQ(dialogs_.shown[2].title, ProgramFileName());
}

}  // namespace
}  // namespace tav
