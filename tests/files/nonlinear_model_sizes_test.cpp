// The nonlinear model's size and bounds files and the text for the editor:
// names, exact bytes, round trips, an append after what the file holds,
// and files that are cut short or hold no numbers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "files/nonlinear_model_files.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;

class NonlinearModelSizes : public ::testing::Test {
 protected:
  fs::path File(const std::string& name) const { return fs::path(folder_) / name; }
  void Write(const std::string& name, const std::string& bytes) const {
    test::WriteWholeFile(File(name).string(), bytes);
  }
  std::string Bytes(const std::string& name) const { return test::ReadWholeFile(File(name).string()); }
  std::string folder_ = test::MakeTempFolder("nlsizes");
};

TEST_F(NonlinearModelSizes, NamesBytesAndRoundTrips) {
  EXPECT_EQ(ModelSizeFileName("OPTLIK"), "OPTLIKDIM.TMP");
  EXPECT_EQ(ParameterBoundsFileName("CURVFIT"), "CURVFITPARBOUND.TMP");

  ASSERT_TRUE(WriteModelSizeFile(File("OPTLIKDIM.TMP"), {13, 7, {}}));
  EXPECT_EQ(Bytes("OPTLIKDIM.TMP"), "13\r\n7\r\n");
  const auto size = ReadModelSizeFile(File("OPTLIKDIM.TMP"));
  ASSERT_TRUE(size.ok());
  EXPECT_EQ(size->variables, 13);
  EXPECT_EQ(size->parameters, 7);
  EXPECT_TRUE(size->bounds.empty());
  // Bounds a program stored after the counts come back up to the first line
  // that is no pair.
  ASSERT_TRUE(WriteModelSizeFile(File("CURVFITDIM.TMP"), {3, 2, {{-1, 1}, {0, 0.5}}}));
  EXPECT_EQ(Bytes("CURVFITDIM.TMP"), "3\r\n2\r\n-1,1\r\n0,.5\r\n");
  Write("CURVFITDIM.TMP", " 3 \r\n 2 \r\n-1,1\r\n-2\r\n0,.5\r\n");
  const auto bounded = ReadModelSizeFile(File("CURVFITDIM.TMP"));
  ASSERT_TRUE(bounded.ok());
  EXPECT_EQ(bounded->parameters, 2);
  EXPECT_EQ(bounded->bounds, (std::vector<ParameterBound>{{-1, 1}}));

  // No zero before the decimal mark, "." whatever the locale; each pair
  // after the ones before, the first one beginning the file.
  const fs::path bounds = File("OPTLIKPARBOUND.TMP");
  ASSERT_TRUE(AppendParameterBound(bounds, {0.5, 1.5}));
  ASSERT_TRUE(AppendParameterBound(bounds, {-100, 100}));
  ASSERT_TRUE(AppendParameterBound(bounds, {-1e6, -0.25}));
  EXPECT_EQ(Bytes("OPTLIKPARBOUND.TMP"), ".5,1.5\r\n-100,100\r\n-1000000,-.25\r\n");
  const auto back = ReadParameterBoundsFile(bounds);
  ASSERT_TRUE(back.ok());
  EXPECT_EQ(*back, (std::vector<ParameterBound>{{0.5, 1.5}, {-100, 100}, {-1e6, -0.25}}));

  ASSERT_TRUE(WriteModelTextFile(File(kModelTextFile), {"Z(1)=Y", "b(1) \xc2\xb1"}));
  EXPECT_EQ(Bytes(kModelTextFile), "Z(1)=Y\r\nb(1) \xb1\r\n");
}

TEST_F(NonlinearModelSizes, MalformedFilesAreRefusedWithTheirCause) {
  struct Case {
    const char* bytes;
    bool sizeOk, boundsOk;
  };
  const Case cases[] = {
      {"13\r\n7\r\n", true, false},      // counts are no pairs
      {"13\r\n", false, false},          // one count
      {"13\r\n7", false, false},         // the last line cut short
      {"x\r\n7\r\n", false, false},      // a count that is no number
      {"1,2\r\n3,4\r\n", false, true},   // pairs are no counts
      {"1,2\r\n3;4\r\n", false, false},  // a pair without its comma
      {"1,\r\n", false, false},          // a pair without its upper bound
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Write("F.TMP", c.bytes);
    const auto size = ReadModelSizeFile(File("F.TMP"));
    EXPECT_EQ(size.ok(), c.sizeOk);
    if (!size.ok()) {
      EXPECT_FALSE(size.failure().cause.empty());
    }
    const auto bounds = ReadParameterBoundsFile(File("F.TMP"));
    EXPECT_EQ(bounds.ok(), c.boundsOk);
    if (!bounds.ok()) {
      EXPECT_FALSE(bounds.failure().cause.empty());
    }
  }
  EXPECT_FALSE(ReadModelSizeFile(File("MISSING.TMP")).ok());
  // A bounds file that is a folder cannot be read: nothing is written over it.
  fs::create_directory(File("D.TMP"));
  EXPECT_FALSE(AppendParameterBound(File("D.TMP"), {0, 1}));
  EXPECT_TRUE(fs::is_directory(File("D.TMP")));
}

}  // namespace
}  // namespace tav
