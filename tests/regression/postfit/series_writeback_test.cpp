// Writing the residuals, probabilities and GARCH variances of the last
// estimation into the data set: the columns added, the missing-value code,
// the two data-set files replaced together, and the hand-over files that
// stop the write before anything is changed.
#include "regression/postfit/series_writeback.h"
#include "tests/support/read_into.h"

#include <gtest/gtest.h>

#include <cmath>

#include <filesystem>

#include "common/dataset_commit.h"
#include "files/session_file_names.h"
#include "tests/data/data_fixture.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

ObservationFlagsFile Flags(const std::vector<ObservationFlag>& flags) {
  ObservationFlagsFile f;
  f.flags = flags;
  for (size_t t = 0; t < flags.size(); ++t) f.labels.push_back(std::to_string(2000 + t));
  return f;
}

SeriesSet Series(const std::string& name, std::vector<double> v) {
  SeriesSet s;
  s.names = {name};
  s.values = Eigen::Map<Eigen::VectorXd>(v.data(), static_cast<Eigen::Index>(v.size()));
  return s;
}

DataSetContents SmallSet(double code) {
  DataSetContents set;
  set.header = test::Annual(2000, 4, 1, code);
  set.values = Eigen::MatrixXd(4, 1);
  set.values << 1, 2, 3, 4;
  set.names = {"x1"};
  return set;
}

constexpr ObservationFlag kIn{1, 1, 1}, kOut{1, 1, 0}, kInvalid{0, 0, 0}, kRegressorsOnly{1, 0, 0};

TEST(SeriesWriteBack, ResidualsAsOneOrTwoVariables) {
  // Every valid observation in the sample: one variable, values as they
  // stand (the code of an invalid observation included), code 0 kept.
  DataSetContents set = SmallSet(0.0);
  const SeriesSet u = Series("\"Residuals of y\" ", {0.5, -0.25, 7, -1});
  AddedSeries a = AddResiduals(set, Flags({kIn, kIn, kInvalid, kIn}), u);
  ASSERT_TRUE(a.ok) << a.problem;
  EXPECT_EQ(a.names, (std::vector<std::string>{"\"Residuals of y\""}));
  EXPECT_EQ(set.header.k, 2);
  EXPECT_EQ(set.header.missingCode, 0.0);
  EXPECT_EQ(set.values.col(1), u.values.col(0));

  // Valid observations outside the sample: in-sample and out-of-sample
  // variables, the code where a value does not belong, and a code given.
  set = SmallSet(0.0);
  a = AddResiduals(set, Flags({kIn, kIn, kOut, kRegressorsOnly}), Series("u", {0.5, -0.25, 7, -1}));
  ASSERT_TRUE(a.ok);
  EXPECT_EQ(a.names, (std::vector<std::string>{"In sample u", "Out-of-sample u"}));
  const double c = -99999.99;
  EXPECT_EQ(set.header.missingCode, c);
  Eigen::MatrixXd expected(4, 3);
  expected << 1, 0.5, c,  //
      2, -0.25, c,        //
      3, c, 7,            //
      4, c, c;
  EXPECT_EQ(set.values, expected);
  EXPECT_EQ(set.names, (std::vector<std::string>{"x1", "In sample u", "Out-of-sample u"}));
}

TEST(SeriesWriteBack, ProbabilitiesAndGarchVariances) {
  DataSetContents set = SmallSet(0.0);
  SeriesSet p = Series("P(y=1)", {0.1, 0.2, 0.3, 0.4});
  ASSERT_TRUE(AddProbabilities(set, p).ok);
  EXPECT_EQ(set.header.missingCode, -99999.99);  // always given a code
  EXPECT_EQ(set.values.col(1), p.values.col(0));

  set = SmallSet(-5.0);
  const AddedSeries g = AddGarchVariances(set, Flags({kOut, kIn, kIn, kOut}), Series("h(t)", {9, 1.5, 2.5, 9}));
  ASSERT_TRUE(g.ok);
  EXPECT_EQ(set.header.missingCode, -5.0);  // an existing code stays
  Eigen::VectorXd v(4);
  v << -5, 1.5, 2.5, -5;  // outside the estimation sample never written
  EXPECT_EQ(set.values.col(1), v);
}

TEST(SeriesWriteBack, RefusesFilesThatDoNotFitTheDataSet) {
  struct Case {
    const char* what;
    std::function<AddedSeries(DataSetContents&)> add;
  };
  const std::vector<Case> cases = {
      {"OBS.TMP short",
       [](auto& s) {
         return AddResiduals(s, Flags({kIn, kIn, kIn}), Series("u", {1, 2, 3, 4}));
       }},
      {"U.TMP short",
       [](auto& s) {
         return AddResiduals(s, Flags({kIn, kIn, kIn, kIn}), Series("u", {1, 2, 3}));
       }},
      {"two GARCH series",
       [](auto& s) {
         SeriesSet v = Series("h", {1, 2, 3, 4});
         v.names.push_back("h2");
         v.values.conservativeResize(4, 2);
         return AddGarchVariances(s, Flags({kIn, kIn, kIn, kIn}), v);
       }},
      {"GARCH long",
       [](auto& s) {
         return AddGarchVariances(s, Flags({kIn, kIn, kIn, kIn}), Series("h", {1, 2, 3, 4, 5}));
       }},
      {"probabilities short",
       [](auto& s) {
         return AddProbabilities(s, Series("p", {1, 2}));
       }},
  };
  for (const Case& c : cases) {
    DataSetContents set = SmallSet(0.0);
    const DataSetContents before = set;
    const AddedSeries a = c.add(set);
    EXPECT_FALSE(a.ok) << c.what;
    EXPECT_FALSE(a.problem.empty()) << c.what;
    EXPECT_EQ(set.values, before.values) << c.what;
    EXPECT_EQ(set.header, before.header) << c.what;
  }
}

class SeriesWriteBackFiles : public test::DataFolders {
 protected:
  void SetUp() override {
    DataFolders::SetUp();
    Eigen::MatrixXd x(4, 2);
    x << 1, 10, 2, 20, 3, 30, 4, 40;
    WriteDataSet(data, test::Annual(2000, 4, 2, 0.0), x, "A comment", {"y", "x"});
    ASSERT_TRUE(WriteObservationFlagsFile(data / "OBS.TMP", Flags({kIn, kIn, kIn, kIn})));
  }
  WriteBackResult Write(SeriesKind kind) { return WriteSeriesToDataSet(kind, data, work); }
};

TEST_F(SeriesWriteBackFiles, ResidualsReachBothFilesOfTheDataSet) {
  ASSERT_TRUE(WriteVariableFile(data / "U.TMP", Series("Residuals", {0.5, -0.5, 0.25, -0.25})));
  const WriteBackResult r = Write(SeriesKind::Residuals);
  ASSERT_EQ(r.status, WriteBackStatus::Written) << r.message;
  EXPECT_EQ(r.names, (std::vector<std::string>{"Residuals"}));

  // What a reader of the data set sees now, and the bytes of the file the
  // writer makes of that data set.
  DataSetHeader h;
  Eigen::MatrixXd x;
  std::vector<std::string> names;
  std::string comment;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(data / "INPUT1.RAN"), h));
  ASSERT_TRUE(ReadInto(ReadDataMatrix(data / "INPUT1.RAN"), x));
  ASSERT_TRUE(ReadInto(ReadVariableNames(data / "INPUT2.RAN", 3), names));
  ASSERT_TRUE(ReadInto(ReadComment(data / "INPUT2.RAN"), comment));
  EXPECT_EQ(h.k, 3);
  EXPECT_EQ(h.n, 4);
  EXPECT_EQ(names, (std::vector<std::string>{"y", "x", "Residuals"}));
  EXPECT_EQ(comment, "A comment");
  Eigen::MatrixXd expected(4, 3);
  expected << 1, 10, 0.5, 2, 20, -0.5, 3, 30, 0.25, 4, 40, -0.25;
  EXPECT_EQ(x, expected);
  ASSERT_TRUE(WriteDataMatrix(work / "expected.RAN", h, expected));
  EXPECT_EQ(test::ReadWholeFile((data / "INPUT1.RAN").string()), test::ReadWholeFile((work / "expected.RAN").string()));
  EXPECT_FALSE(fs::exists(data / kCommitJournalFile));
  EXPECT_FALSE(fs::exists(work / "INPUT1.TMP"));
}

TEST_F(SeriesWriteBackFiles, ProbabilitiesAreWrittenOnceAndTheirFileGoes) {
  ASSERT_TRUE(WriteVariableFile(data / "CATFITPROB.TMP", Series("P(y=1)", {0.1, 0.2, 0.3, 0.4})));
  const WriteBackResult r = Write(SeriesKind::Probabilities);
  ASSERT_EQ(r.status, WriteBackStatus::Written) << r.message;
  EXPECT_FALSE(fs::exists(data / "CATFITPROB.TMP"));
  DataSetHeader h;
  ASSERT_TRUE(ReadInto(ReadDataSetHeader(data / "INPUT1.RAN"), h));
  EXPECT_EQ(h.k, 3);
  EXPECT_EQ(h.missingCode, -99999.99);
}

TEST_F(SeriesWriteBackFiles, StopsBeforeWritingOnUnusableHandOverFiles) {
  struct Case {
    const char* what;
    SeriesKind kind;
    std::function<void(const fs::path&)> prepare;
  };
  const std::vector<Case> cases = {
      {"U.TMP missing", SeriesKind::Residuals, [](const fs::path&) {}},
      {"U.TMP cut short", SeriesKind::Residuals,
       [](const fs::path& d) { test::WriteWholeFile((d / "U.TMP").string(), "1\r\n\"u\"\r\n0.5\r\n-0.5\r\n"); }},
      {"U.TMP longer than the data set", SeriesKind::Residuals,
       [](const fs::path& d) {
         ASSERT_TRUE(WriteVariableFile(d / "U.TMP", Series("u", {1, 2, 3, 4, 5})));
       }},
      {"OBS.TMP of another count", SeriesKind::Residuals,
       [](const fs::path& d) {
         ASSERT_TRUE(WriteVariableFile(d / "U.TMP", Series("u", {1, 2, 3, 4})));
         ASSERT_TRUE(WriteObservationFlagsFile(d / "OBS.TMP", Flags({kIn, kIn, kIn})));
       }},
      {"OBS.TMP unreadable", SeriesKind::GarchVariances,
       [](const fs::path& d) {
         ASSERT_TRUE(WriteVariableFile(d / "VARGARCH.TMP", Series("h", {1, 2, 3, 4})));
         test::WriteWholeFile((d / "OBS.TMP").string(), "4\r\n\"2000\"\r\n1\r\n");
       }},
      {"VARGARCH.TMP cut short", SeriesKind::GarchVariances,
       [](const fs::path& d) { test::WriteWholeFile((d / "VARGARCH.TMP").string(), "1\r\n\"h\"\r\n1\r\n2\r\n"); }},
      {"VARGARCH.TMP with two series", SeriesKind::GarchVariances,
       [](const fs::path& d) {
         SeriesSet v = Series("h", {1, 2, 3, 4});
         v.names.push_back("g");
         v.values.conservativeResize(4, 2);
         v.values.col(1).setOnes();
         ASSERT_TRUE(WriteVariableFile(d / "VARGARCH.TMP", v));
       }},
      {"U.TMP with a NaN", SeriesKind::Residuals,
       [](const fs::path& d) {
         ASSERT_TRUE(WriteVariableFile(d / "U.TMP", Series("u", {1, 2, std::nan(""), 4})));
       }},
      {"CATFITPROB.TMP unreadable", SeriesKind::Probabilities,
       [](const fs::path& d) { test::WriteWholeFile((d / "CATFITPROB.TMP").string(), "x\r\n"); }},
  };
  for (const Case& c : cases) {
    for (const char* f : {"U.TMP", "VARGARCH.TMP", "CATFITPROB.TMP"}) fs::remove(data / f);
    ASSERT_TRUE(WriteObservationFlagsFile(data / "OBS.TMP", Flags({kIn, kIn, kIn, kIn})));
    c.prepare(data);
    const auto before = Snapshot(data);
    const WriteBackResult r = Write(c.kind);
    EXPECT_EQ(r.status, WriteBackStatus::HandOverUnusable) << c.what;
    EXPECT_NE(r.message.find("Nothing was written"), std::string::npos) << c.what;
    EXPECT_EQ(Snapshot(data), before) << c.what;
  }
}

TEST_F(SeriesWriteBackFiles, AValueThatIsNoNumberIsNamedByFileAndLine) {
  ASSERT_TRUE(WriteVariableFile(data / "U.TMP", Series("u", {1, 2, std::nan(""), 4})));
  const WriteBackResult r = Write(SeriesKind::Residuals);
  EXPECT_EQ(r.status, WriteBackStatus::HandOverUnusable);
  EXPECT_EQ(r.message,
            "Nothing was written to the data set: the file TAVOLIN.DAT/U.TMP is missing, cut short or damaged (line 5 "
            "holds a number that is not finite).");
}

// The CSV copy never shows another data set than the data set: when it
// cannot be made it goes, and the user is told.
TEST_F(SeriesWriteBackFiles, ACsvCopyThatCannotBeMadeIsRemovedWithANotice) {
  test::WriteWholeFile((data / "INPUT.CSV").string(), "y,x\r\n1,10\r\n");
  // The copy's file cannot be written: a folder has its name (every value
  // has a text the copy can write).
  fs::create_directories(work / kNewCsvFile / "held");
  ASSERT_TRUE(WriteVariableFile(data / "U.TMP", Series("u", {1e30, 2, 3, 4})));
  const WriteBackResult r = Write(SeriesKind::Residuals);
  ASSERT_EQ(r.status, WriteBackStatus::Written) << r.message;
  EXPECT_FALSE(fs::exists(data / "INPUT.CSV"));
  EXPECT_EQ(r.notice.rfind("The CSV copy of the data set, TAVOLIN.DAT/INPUT.CSV, could not be made with the new "
                           "variables (",
                           0),
            0u)
      << r.notice;
  EXPECT_NE(r.notice.find(") and has been removed, so that it does not show the data set as it was."),
            std::string::npos)
      << r.notice;
}

TEST_F(SeriesWriteBackFiles, APendingCommitSaysSoOnce) {
  ASSERT_TRUE(WriteVariableFile(data / "U.TMP", Series("u", {1, 2, 3, 4})));
  int renames = 0;
  SetFileFaultInjector([&renames](std::string_view op, const fs::path&) { return op != "rename" || ++renames < 2; });
  const WriteBackResult r = Write(SeriesKind::Residuals);
  SetFileFaultInjector({});
  ASSERT_EQ(r.status, WriteBackStatus::Pending) << r.message;
  EXPECT_EQ(r.message.rfind("The data set with the new variables could only partly be moved into place", 0), 0u)
      << r.message;
}

TEST_F(SeriesWriteBackFiles, AnUnreadableDataSetIsNamed) {
  ASSERT_TRUE(WriteVariableFile(data / "U.TMP", Series("u", {1, 2, 3, 4})));
  test::WriteWholeFile((data / "INPUT2.RAN").string(), "short");
  WriteBackResult r = Write(SeriesKind::Residuals);
  EXPECT_EQ(r.status, WriteBackStatus::DataSetUnreadable);
  EXPECT_EQ(r.failedFile, "TAVOLIN.DAT/INPUT2.RAN");
  fs::remove(data / "INPUT1.RAN");
  r = Write(SeriesKind::Residuals);
  EXPECT_EQ(r.failedFile, "TAVOLIN.DAT/INPUT1.RAN");
}

TEST_F(SeriesWriteBackFiles, ARenameThatFailsLeavesBothFilesOld) {
  ASSERT_TRUE(WriteVariableFile(data / "U.TMP", Series("u", {1, 2, 3, 4})));
  const auto before = Snapshot(data);
  SetFileFaultInjector([](std::string_view op, const fs::path&) { return op != "rename"; });
  const WriteBackResult r = Write(SeriesKind::Residuals);
  SetFileFaultInjector({});
  EXPECT_EQ(r.status, WriteBackStatus::NotWritten);
  EXPECT_NE(r.message.find("unchanged"), std::string::npos);
  EXPECT_EQ(Snapshot(data), before);
}

}  // namespace
}  // namespace tav
