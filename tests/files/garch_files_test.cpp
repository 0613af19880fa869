// The GARCH programs' hand-over files: the lag file, the model and the
// series the WSICM test takes. The bytes the estimate writes read back, and
// a file cut short, damaged or missing is refused with its cause.
#include "files/garch_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_folder_test.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class GarchHandOver : public test::FileFolderTest {
 protected:
  // Every beginning of the file shorter than upTo bytes is refused by read,
  // with a cause. Beyond it a beginning that ends at a line end may read
  // as a shorter whole file; one cut inside a line is refused too (see
  // ACutFileAndANumberThatIsNotFiniteAreNamed).
  template <class Read>
  void EveryBeginningIsRefused(const std::string& name, size_t upTo, Read read) const {
    const std::string bytes = Bytes(name);
    for (size_t length = 0; length < upTo; ++length) {
      Put("CUT.TMP", bytes.substr(0, length));
      const auto r = read(Path("CUT.TMP"));
      ASSERT_FALSE(r) << name << " read after " << length << " of " << bytes.size() << " bytes";
      EXPECT_EQ(r.failure().path, Path("CUT.TMP"));
      EXPECT_FALSE(r.failure().cause.empty()) << name << " " << length;
    }
  }
};

TEST_F(GarchHandOver, LagFile) {
  GarchLags l;
  l.groups[GarchLags::Garch] = {1, 3};
  l.groups[GarchLags::Arch] = {2};
  ASSERT_TRUE(WriteGarchLagFile(Path("GARCHMOD.TMP"), l));
  EXPECT_EQ(Bytes("GARCHMOD.TMP"), "2\r\n1 3\r\n0\r\n1\r\n2\r\n0\r\n");
  const auto back = ReadGarchLagFile(Path("GARCHMOD.TMP"));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->groups, l.groups);
  for (const char* bad :
       {"2\r\n1\r\n", "0\r\n0\r\n1\r\n0\r\n0\r\n", "-1\r\n0\r\n0\r\n0\r\n", "1\r\nx\r\n0\r\n0\r\n0\r\n", "40000\r\n"}) {
    Put("GARCHMOD.TMP", bad);
    const auto read = ReadGarchLagFile(Path("GARCHMOD.TMP"));
    ASSERT_FALSE(read) << bad;
    EXPECT_FALSE(read.failure().cause.empty()) << bad;
  }
  EXPECT_FALSE(ReadGarchLagFile(Path("MISSING.TMP")));
}

TEST_F(GarchHandOver, ModelAndSeriesOfTheWsicmTestReadBack) {
  const GarchWsicmModel model{.0125, .3, {.2, 0}, {.5}};
  ASSERT_TRUE(WriteGarchModelFile(Path("GARCHMODEL.TMP"), model));
  EXPECT_EQ(Bytes("GARCHMODEL.TMP"), ".0125\r\n.3\r\n1\r\n.5\r\n2\r\n.2\r\n0\r\n");
  const auto m = ReadGarchModelFile(Path("GARCHMODEL.TMP"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->mu, model.mu);
  EXPECT_EQ(m->delta, model.delta);
  EXPECT_EQ(m->beta, model.beta);
  EXPECT_EQ(m->gamma, model.gamma);
  // Up to the last beta, "0".
  EveryBeginningIsRefused("GARCHMODEL.TMP", Bytes("GARCHMODEL.TMP").size() - 3, ReadGarchModelFile);

  ASSERT_TRUE(WriteGarchDataFile(Path("GARCHDATA.TMP"), "r", {1, 2.5, -6}));
  EXPECT_EQ(Bytes("GARCHDATA.TMP"), "1 0\r\nr\r\n1\r\n2.5\r\n-6\r\n");
  const auto d = ReadGarchDataFile(Path("GARCHDATA.TMP"));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, "r");
  EXPECT_EQ(d->values, (std::vector<double>{1, 2.5, -6}));
  // Up to the first value: "1 0", the name.
  EveryBeginningIsRefused("GARCHDATA.TMP", 8, ReadGarchDataFile);
  // A name in the Windows code page comes back in UTF-8.
  Put("GARCHDATA.TMP", "1 0\r\nZ\xfcrich\r\n1\r\n");
  EXPECT_EQ(ReadGarchDataFile(Path("GARCHDATA.TMP"))->name, "Z\xc3\xbcrich");
  Put("GARCHDATA.TMP", "1 0\r\nr\r\n");
  const auto empty = ReadGarchDataFile(Path("GARCHDATA.TMP"));
  ASSERT_FALSE(empty);
  EXPECT_EQ(empty.failure().cause, "the file holds no value");
  EXPECT_FALSE(ReadGarchDataFile(Path("MISSING.TMP")));
  EXPECT_FALSE(WriteGarchModelFile(Path("nowhere/GARCHMODEL.TMP"), model));
}

// The plot files in the layout of U.TMP, the bytes the estimate has always
// written; a name out of the Windows code page goes out in it and comes
// back; a missing file or one that holds no single series is refused with
// its cause, and the removal takes both files.
TEST_F(GarchHandOver, VarianceAndEpsilonFilesOfThePlots) {
  Eigen::VectorXd v(3);
  v << 0.25, 1.5e-7, -99999.99;
  ASSERT_TRUE(WriteGarchVarianceFile(Path(kGarchVarianceFile), {"GARCH(1,1) variances of r", v}));
  EXPECT_EQ(Bytes(kGarchVarianceFile), "1\r\n\"GARCH(1,1) variances of r\"\r\n.25\r\n1.5E-07\r\n-99999.99\r\n");
  const auto back = ReadGarchVarianceFile(Path(kGarchVarianceFile));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, (NamedSeries{"GARCH(1,1) variances of r", v}));

  ASSERT_TRUE(WriteGarchEpsilonFile(Path(kGarchEpsilonFile), {"ARCH(1) epsilons of Z\u00fcrich", v.head(1)}));
  EXPECT_EQ(Bytes(kGarchEpsilonFile), "1\r\n\"ARCH(1) epsilons of Z\xfcrich\"\r\n.25\r\n");
  EXPECT_EQ(ReadGarchEpsilonFile(Path(kGarchEpsilonFile))->name, "ARCH(1) epsilons of Z\u00fcrich");

  const auto missing = ReadGarchEpsilonFile(Path("NONE.TMP"));
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.failure().path, Path("NONE.TMP"));
  EXPECT_FALSE(missing.failure().cause.empty());
  Put("TWO.TMP", "2\r\n\"a\"\r\n\"b\"\r\n1 2\r\n");
  const auto two = ReadGarchVarianceFile(Path("TWO.TMP"));
  ASSERT_FALSE(two);
  EXPECT_FALSE(two.failure().cause.empty());

  RemoveGarchVarianceFiles(folder_);
  EXPECT_FALSE(fs::exists(Path(kGarchVarianceFile)));
  EXPECT_FALSE(fs::exists(Path(kGarchEpsilonFile)));
  EXPECT_EQ(GarchBackupName("U.TMP"), "UTMP.TMP");
  EXPECT_EQ(GarchBackupName("WALDT.TMP"), "WALDTMP.TMP");
}

TEST(GarchFiles, ModelTextIsReadInItsOrderOrRefusedWhole) {
  const auto m = ParseGarchModelText(".012\r\n.3\r\n2\r\n.5\r\n0\r\n1\r\n-1.5E-01\r\n");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->mu, .012);
  EXPECT_EQ(m->delta, .3);
  EXPECT_EQ(m->gamma, (std::vector<double>{.5, 0}));
  EXPECT_EQ(m->beta, (std::vector<double>{-.15}));
  // Commas and blanks part items as line ends do.
  EXPECT_TRUE(ParseGarchModelText("1, 2, 0, 1, .4"));
  const char* bad[] = {"",
                       "1\r\n2\r\n",                          // no counts
                       "1\r\n2\r\n1\r\n.5\r\n",               // no p
                       "1\r\n2\r\n0\r\n0\r\n",                // p = 0
                       "1\r\n2\r\n1.5\r\n.5\r\n1\r\n.2\r\n",  // a count that is no whole number
                       "1\r\n2\r\n0\r\n2\r\n.2\r\n",          // too few betas
                       "1\r\nabc\r\n0\r\n1\r\n.2\r\n",
                       "1\r\nnan\r\n0\r\n1\r\n.2\r\n",
                       "1\r\n1E400\r\n0\r\n1\r\n.2\r\n",
                       "1\r\n2\r\n0\r\n99999\r\n.2\r\n"};
  for (const char* text : bad) EXPECT_FALSE(ParseGarchModelText(text)) << text;
}

TEST(GarchFiles, DataTextNeedsItsMarkAndRespectsTheExclusionCode) {
  const auto d = ParseGarchDataText(" 1  0 \r\nReturns of the index\r\n .5\r\n-1.25\r\n0\r\n");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->name, "Returns of the index");
  EXPECT_EQ(d->values, (std::vector<double>{.5, -1.25, 0}));
  EXPECT_EQ(ParseGarchDataText("1 0\n\"r\"\n1\n")->name, "r");
  EXPECT_TRUE(ParseGarchDataText("1 -99\r\nr\r\n1\r\n-98\r\n"));
  const char* bad[] = {"",
                       "2 0\r\nr\r\n1\r\n",  // mark other than 1
                       "1\r\nr\r\n1\r\n",    // no code
                       "1 -99\r\nr\r\n1\r\n-99\r\n",
                       "1 0\r\nr\r\n",  // no values
                       "1 0\r\nr\r\n1\r\nx\r\n"};
  for (const char* text : bad) EXPECT_FALSE(ParseGarchDataText(text)) << text;
}

// Half a series is not a shorter series: a file whose last line has no end
// is refused, and so is a value that is not finite or beyond the range of a
// double, or a line beyond the limit, each named by its line.
TEST_F(GarchHandOver, ACutFileAndANumberThatIsNotFiniteAreNamed) {
  const std::string whole = "1 0\r\nr\r\n1\r\n2.5\r\n-6\r\n";
  for (size_t length = 1; length < whole.size(); ++length) {
    if (whole[length - 1] == '\n') continue;
    Put("GARCHDATA.TMP", whole.substr(0, length));
    const auto r = ReadGarchDataFile(Path("GARCHDATA.TMP"));
    ASSERT_FALSE(r) << length;
    EXPECT_EQ(r.failure().cause, "the file is cut short") << length;
  }
  struct Case {
    const char* file;
    std::string bytes;
    const char* cause;
  };
  const Case cases[] = {
      {"GARCHDATA.TMP", "1 0\r\nr\r\n1\r\nNaN\r\n", "line 4 holds a number that is not finite"},
      {"GARCHDATA.TMP", "1 0\r\nr\r\n1\r\n2 -inf\r\n", "line 4 holds a number that is not finite"},
      {"GARCHDATA.TMP", "1 0\r\nr\r\n1E+400\r\n", "line 3 holds a number out of range"},
      {"GARCHDATA.TMP", "1 -9\r\nr\r\n1\r\n-9\r\n", "line 4 holds the code of excluded values"},
      {"GARCHDATA.TMP", "2 0\r\nr\r\n1\r\n", "line 1 does not hold the layout mark 1 and the code of excluded values"},
      {"GARCHDATA.TMP", "1 0\r\nr\r\n" + std::string(70000, '1') + "\r\n", "line 3 is longer than 65536 characters"},
      {"GARCHMODEL.TMP", ".05\r\n.1\r\n0\r\n1\r\n.2", "the file is cut short"},
  };
  for (const Case& c : cases) {
    Put(c.file, c.bytes);
    const auto causeOf = [](const auto& read) { return read ? std::string("(read)") : read.failure().cause; };
    const std::string cause = std::string(c.file) == "GARCHDATA.TMP" ? causeOf(ReadGarchDataFile(Path(c.file)))
                                                                     : causeOf(ReadGarchModelFile(Path(c.file)));
    EXPECT_EQ(cause, c.cause) << c.bytes.substr(0, 40);
  }
}

}  // namespace
}  // namespace tav
