// The selection stores and the observation availability of a selection.
#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <filesystem>
#include <string>
#include <vector>

#include "common/dataset_files.h"
#include "common/dialogs.h"
#include "common/selection_settings.h"
#include "common/selection_stores.h"
#include "common/session.h"
#include "forms/observation_availability.h"
#include "tests/support/read_into.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
// The code that Write puts in the file header unless a test passes another; a cell holding it then
// stands for a missing observation.
constexpr double kNA = kDefaultMissingValueCode;

// Keeps each message as "title: text" and answers OK at once, so a test can go on and read the
// messages afterwards. It does not install itself: the test passes it to SetDialogProvider and
// puts the old provider back.
class RecordingDialogs : public DialogProvider {
 public:
  int messageBox(const std::string& text, int, const std::string& title) override {
    messages.push_back(title + ": " + text);
    return kOK;
  }
  std::optional<std::string> inputBox(const std::string&, const std::string&, const std::string&) override {
    return std::nullopt;
  }
  std::vector<std::string> messages;
};

// --- Stores ---------------------------------------------------------------------

TEST(SelectionStores, FirstSetAfterResetFixesTheSizeUntilTheNextReset) {
  int count = 2;
  std::string name = "A";
  SelectedNameStore(kReset, count, 0, name);
  SelectedNameStore(kSet, count, 1, name);
  name = "B";
  SelectedNameStore(kSet, count, 2, name);
  // A later set with a larger count still writes into the storage of two.
  count = 3;
  name = "C";
  // The storage was sized by the first set after the reset, so index 3 throws even though the
  // count passed with it is now 3.
  EXPECT_THROW(SelectedNameStore(kSet, count, 3, name), SelectionStoreError);
  EXPECT_EQ(SelectedVariableCount(), 2);
  EXPECT_EQ(SelectedVariableName(2), "B");
  try {
    SelectedVariableName(3);
    FAIL() << "no error past the end";
  } catch (const SelectionStoreError& e) {
    EXPECT_NE(std::string(e.what()).find("SelectedNameStore"), std::string::npos) << e.what();
  }
  // After a reset the next set dimensions anew.
  SelectedNameStore(kReset, count, 0, name);
  // The count sizes the new storage, not the index or the number of earlier sets: the first set
  // after this reset goes straight to slot 3, and the store then reports three names.
  SelectedNameStore(kSet, count, 3, name);
  EXPECT_EQ(SelectedVariableCount(), 3);
  EXPECT_EQ(SelectedVariableName(3), "C");
}

TEST(SelectionStores, CurrentYOverridesTheDependentVariables) {
  // Tests of the dependent-variable form in this process leave a current Y behind.
  SV().CurrentY = 0;
  int count = 2, position = 0;
  IndexStore(kReset, count, 0, position);
  for (int i = 1; i <= 2; ++i) {
    // Stores 5 and 6, values that differ from their indexes 1 and 2, so a getter that returned the
    // index would be noticed.
    position = i + 4;
    IndexStore(kSet, count, i, position);
  }
  EXPECT_EQ(IndexCount(), 2);
  EXPECT_EQ(IndexPosition(2), 6);
  SV().CurrentY = 3;
  EXPECT_EQ(IndexCount(), 1);
  // Index 2 is asked for while the override leaves one entry: the store answers with the current
  // Y, 3, and writes the count of 1 back through the argument.
  IndexStore(kGet, count, 2, position);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(count, 1);
  SV().CurrentY = 0;
  EXPECT_EQ(IndexPosition(1), 5) << "the stored list comes back once CurrentY is 0";
}

TEST(SelectionStores, EmptyStoresAnswerSafely) {
  // Position starts at 7 so that the 0 expected below proves the get wrote to it, rather than
  // leaving it as it was.
  int count = 0, position = 7, n = 0;
  SecondIndexStore(kReset, count, 0, position);
  SecondIndexStore(kSet, count, 1, position);  // size 0: ignored
  SecondIndexStore(kGet, count, 1, position);
  EXPECT_EQ(position, 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(SecondIndexCount(), 0);

  std::string name = "1";
  count = 1;
  // A name is stored first so that the reset has something to drop; afterwards the count is 0 and
  // index 1 reads as an empty string, without an exception.
  ConstantTermNameStore(kSet, count, 1, name);
  ConstantTermNameStore(kReset, count, 0, name);
  double value = 0;
  ConstantTermStore(kReset, count, n, 0, 0, value);
  EXPECT_EQ(ConstantTermCount(), 0);
  EXPECT_EQ(ConstantTermName(1), "");
  EXPECT_EQ(ConstantTermValue(1, 1), 0.0);
}

TEST(SelectionStores, VariableTermCountCountsLagsOfTimeSeriesOnly) {
  int count = 2, position = 0;
  SecondIndexStore(kReset, count, 0, position);
  for (int i = 1; i <= 2; ++i) SecondIndexStore(kSet, count, i, position = i);
  // Each LagLists holds the list lengths first and then the lists. Y has lags 1, 4 and 2, so its
  // largest lag is 4 and its longest list has 2 entries; the longest X list has 3.
  LagLists y{{2, 1}, {{1, 4}, {2}}};
  LagLists x{{1, 3}, {{0}, {0, 1, 2}}};
  YLagStore(kReset, y);
  YLagStore(kSet, y);
  XLagStore(kReset, x);
  XLagStore(kSet, x);
  EXPECT_EQ(SV().LargestYLag, 4);
  EXPECT_EQ(SV().LongestYLagList, 2);
  EXPECT_EQ(SV().LongestXLagList, 3);

  S().DataType = 0;
  // With data type 0 the lags are left out and the two variables of the second index store are the
  // terms.
  EXPECT_EQ(VariableTermCount(), 2);
  S().DataType = 2;
  // For a time series the terms are the lags of both stores: 2 + 1 for Y and 1 + 3 for X make 7.
  EXPECT_EQ(VariableTermCount(), 7);

  // A list longer than the first set's longest needs a reset first.
  LagLists longer{{3, 1}, {{1, 2, 3}, {1}}};
  // The first set fixed room for lists of 2, so a list of 3 is refused, and the get below shows
  // that the lists stored before are unchanged.
  EXPECT_THROW(YLagStore(kSet, longer), SelectionStoreError);
  LagLists got;
  YLagStore(kGet, got);
  EXPECT_EQ(got.counts, (std::vector<int>{2, 1}));
  EXPECT_EQ(got.lags[0], (std::vector<int>{1, 4}));
}

TEST(SelectionStores, GuardReportsAStoreErrorInsteadOfEndingWithoutAWord) {
  RecordingDialogs dialogs;
  DialogProvider* old = SetDialogProvider(&dialogs);
  int count = 1;
  std::string name = "A";
  SelectedNameStore(kReset, count, 0, name);
  SelectedNameStore(kSet, count, 1, name);
  // Index 1 exists, so the guarded call returns true and adds no message; the single message
  // checked below comes from index 2.
  EXPECT_TRUE(GuardSelection([] { SelectedVariableName(1); }));
  EXPECT_FALSE(GuardSelection([] { SelectedVariableName(2); }));
  // Restored before the first ASSERT, which would leave the test early and keep a pointer to the
  // local dialogs object installed.
  SetDialogProvider(old);
  ASSERT_EQ(dialogs.messages.size(), 1u);
  EXPECT_NE(dialogs.messages[0].find("index 2 lies outside 1..1"), std::string::npos) << dialogs.messages[0];
}

// --- Loading a selection and its availability -------------------------------------

class LoadedSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = test::MakeTempFolder("selection");
    values = folder + "/INPUT1.RAN";
    names = folder + "/INPUT2.RAN";
  }
  void TearDown() override { fs::remove_all(folder); }

  // Writes the data file and its names file, with variables V1, V2 and so on, one row of x per
  // observation. Data type 2 gets four periods a year and the other types one. A later call in the
  // same test replaces the data set under the same paths.
  void Write(int16_t dataType, int16_t firstYear, const Eigen::MatrixXd& x, double code = kNA) {
    DataSetHeader h{.dataType = dataType,
                    .firstYear = firstYear,
                    .firstPeriod = 1,
                    .periodsPerYear = static_cast<int16_t>(dataType == 2 ? 4 : 1),
                    .n = static_cast<int16_t>(x.rows()),
                    .k = static_cast<int16_t>(x.cols()),
                    .missingCode = code};
    ASSERT_TRUE(WriteDataMatrix(values, h, x));
    std::vector<std::string> v;
    for (int j = 1; j <= x.cols(); ++j) v.push_back("V" + std::to_string(j));
    ASSERT_TRUE(WriteVariableNames(names, v, "test"));
  }
  // Loads the selection and sets the available and chosen range as SELOBS does.
  void Load(const std::vector<int>& positions) {
    // The selection has to be loaded first, because the common range set below is worked out from
    // the loaded data.
    ASSERT_TRUE(LoadSelection(values, names, positions).ok());
    Sel().FirstAvailableObs = Sel().FirstChosenObs = FirstCommonObservation();
    Sel().LastAvailableObs = Sel().LastChosenObs = LastCommonObservation();
  }

  std::string folder, values, names;
};

TEST_F(LoadedSelection, KeepsTheChosenVariablesInSelectionOrder) {
  Eigen::MatrixXd x(3, 5);
  // The stream fills the matrix row by row, so each cell tells its place: 25 is observation 3 of
  // V5, and 12 is observation 2 of V2.
  x << 1, 2, 3, 4, 5, 11, 12, 13, 14, 15, 21, 22, 23, 24, 25;
  Write(2, 1990, x);
  Load({5, 2});
  EXPECT_EQ(SelectedVariableCount(), 2);
  EXPECT_EQ(SelectedObservationCount(), 3);
  EXPECT_EQ(SelectedVariableName(1), "V5");
  EXPECT_EQ(SelectedVariableName(2), "V2");
  // The first argument is the observation and the second the place in the selection, not the
  // column in the file: place 1 is V5 here.
  EXPECT_EQ(SelectedDataValue(3, 1), 25);
  EXPECT_EQ(SelectedDataValue(2, 2), 12);
  EXPECT_EQ(S().DataType, 2);
  EXPECT_EQ(S().FirstYear, 1990);
  EXPECT_EQ(S().MissingValueCode, kNA);
  std::vector<int> chosen;
  int count = 0;
  ChosenIndexStore(kGet, chosen, count);
  EXPECT_EQ(chosen, (std::vector<int>{5, 2}));
}

// A program set up as bivariate sees a time series as cross-section data
// below the multiple-regression level; the file keeps its type, and every
// other program, or the same at a higher level, sees it as stored.
TEST_F(LoadedSelection, BivariateProgramsSeeCrossSectionsBelowTheMultipleRegressionLevel) {
  Eigen::MatrixXd x(3, 2);
  x << 1, 2, 3, 4, 5, 6;
  Write(2, 1990, x);
  struct Case {
    bool bivariate;
    int16_t multipleRegression, bivariateOnly;
    int16_t seen;
  };
  // Only the bivariate program changes the type, and only while multiple regression is off or the
  // bivariate-only switch is on; the last case, with 1 and 0, sees the stored 2 again.
  const Case cases[] = {
      {false, 0, 0, 2}, {false, 0, 1, 2}, {true, 0, 0, 0}, {true, 1, 1, 0}, {true, 1, 0, 2},
  };
  const auto saved = S().LevelSwitches;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bivariate) + " " + std::to_string(c.multipleRegression) + " " +
                 std::to_string(c.bivariateOnly));
    SelectionTraits traits;
    traits.bivariateAtNoviceLevel = c.bivariate;
    SetCurrentTraits(traits);
    S().LevelSwitches[MultipleRegression] = c.multipleRegression;
    S().LevelSwitches[BivariateOnly] = c.bivariateOnly;
    Load({1, 2});
    EXPECT_EQ(S().DataType, c.seen);
    EXPECT_EQ(S().FirstYear, 1990);
    DataSetHeader stored;
    ASSERT_TRUE(ReadInto(ReadDataSetHeader(values), stored));
    EXPECT_EQ(stored.dataType, 2) << "the reader gives the file's type";
  }
  // Traits and level switches are global, so both are put back for the tests that follow.
  SetCurrentTraits({});
  S().LevelSwitches = saved;
}

TEST_F(LoadedSelection, RefusesPositionsOutsideTheDataSetAndUnreadableFiles) {
  Eigen::MatrixXd x(2, 2);
  x << 1, 2, 3, 4;
  Write(0, 1, x);
  // Positions count from 1 and the file has two variables, so both 3 and 0 are out of range.
  EXPECT_FALSE(LoadSelection(values, names, {1, 3}).ok());
  EXPECT_FALSE(LoadSelection(values, names, {0}).ok());
  EXPECT_FALSE(LoadSelection(values, folder + "/NONE.RAN", {1}).ok());
  // The failed load must not leave an empty names file behind.
  EXPECT_FALSE(fs::exists(folder + "/NONE.RAN"));
}

TEST_F(LoadedSelection, CommonRangeSkipsLeadingAndTrailingGaps) {
  Eigen::MatrixXd x(6, 2);
  // V1 lacks observation 1 and V2 lacks observation 6, so both are present from 2 to 5. With 1960
  // as the first year, t = 2 is 1961 and t = 5 is 1964.
  x << kNA, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, kNA;
  Write(1, 1960, x);
  Load({1, 2});
  EXPECT_EQ(FirstCommonObservation(), 2);
  EXPECT_EQ(LastCommonObservation(), 5);
  EXPECT_EQ(IncompleteObservationCount(0), 0);
  std::vector<std::string> lines;
  int count = 0;
  EXPECT_TRUE(AvailableObservationLines(lines, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(lines, (std::vector<std::string>{"Selected variables:", "", "V1", "V2", "",
                                             "First available observation: t = 2 (=1961)",
                                             "Last available observation: t = 5 (=1964)"}));
  // Dependent variables: only the second, complete up to 5.
  int k = 1, position = 2;
  // Position 2 is V2 alone, whose only gap is the last row; V1's gap at the start no longer
  // counts, so the range becomes 1 to 5.
  IndexStore(kReset, k, 0, position);
  IndexStore(kSet, k, 1, position);
  EXPECT_EQ(FirstValidYObservation(), 1);
  EXPECT_EQ(LastValidYObservation(), 5);
}

TEST_F(LoadedSelection, InnerGapsAreCountedAndRefusedForTimeSeriesOnly) {
  Eigen::MatrixXd x(10, 1);
  x << 1, 2, 3, 4, kNA, 6, 7, 8, 9, 10;
  // The same gap at observation 5 is accepted for cross-section data (0) and refused for type 1,
  // while the lines and the count of 1 are the same for both.
  for (int dataType : {0, 1}) {
    SCOPED_TRACE(dataType);
    Write(static_cast<int16_t>(dataType), 1, x);
    Load({1});
    std::vector<std::string> lines;
    int count = 0;
    EXPECT_EQ(AvailableObservationLines(lines, count), dataType == 0);
    // Labels equal to the numbers add nothing: the line ends in its blank.
    EXPECT_EQ(lines[4], "First available observation: t = 1 ");
    EXPECT_EQ(lines.back(), "Number of missing variables in between:  1");
    EXPECT_EQ(Sel().MissingInBetweenCount, 1);
  }
}

TEST_F(LoadedSelection, ChosenLinesSayChosenForTheWholeRangeAndCountGapsOfASubsample) {
  Eigen::MatrixXd x(8, 1);
  x << 1, 2, kNA, 4, 5, 6, 7, 8;
  Write(0, 1, x);
  Load({1});
  std::vector<std::string> lines;
  int count = 0, first = 0, last = 0;
  EXPECT_TRUE(ChosenObservationLines(lines, count, first, last));
  // The whole available range is chosen, so a single line says so and the gap at observation 3 is
  // not mentioned.
  EXPECT_EQ(lines, std::vector<std::string>{"= chosen"});
  // Observations 2 to 6 still include the gap at 3, which is now counted and reported.
  Sel().FirstChosenObs = 2;
  Sel().LastChosenObs = 6;
  // Emptied so that the comparison below sees the lines of the second call alone.
  lines.clear();
  EXPECT_TRUE(ChosenObservationLines(lines, count, first, last));
  EXPECT_EQ(first, 2);
  EXPECT_EQ(last, 6);
  EXPECT_EQ(lines, (std::vector<std::string>{"First chosen observation: t = 2 ", "Last chosen observation: t = 6 ",
                                             "Number of missing variables in between:  1"}));
}

TEST_F(LoadedSelection, WithoutMissingValueCodeEveryObservationCounts) {
  Eigen::MatrixXd x(4, 1);
  x << 0, kNA, 2, 0;
  // A header code of 0 means that no code is set: the zeros in rows 1 and 4 are not taken as
  // missing, and neither is the kNA in row 2, so the range is 1 to 4.
  Write(0, 1, x, 0.0);
  Load({1});
  EXPECT_EQ(FirstCommonObservation(), 1);
  EXPECT_EQ(LastCommonObservation(), 4);
  EXPECT_EQ(IncompleteObservationCount(0), 0);
}

}  // namespace
}  // namespace tav
