// NPXTYP.TMP and NPROPT.TMP: the bytes written, what a reader takes in
// (any type other than 1 is continuous) and what it refuses, with a cause.
#include "files/kernel_regression_files.h"

#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/file_folder_test.h"

namespace tav::test {
namespace {

// Writes the two files, compares their bytes and reads them back, then feeds writers and readers
// what they must refuse. The refusals of a reader are checked by a piece of the cause, those of a
// writer by the false result alone.
class KernelRegressionFiles : public FileFolderTest {};

TEST_F(KernelRegressionFiles, WritesBothFilesAndReadsThemBack) {
  ASSERT_TRUE(WriteKernelXTypes(Path(kKernelXTypesFile), {true, false}));
  // The count comes first, then one line for each variable: 1 for true, 0 for false.
  EXPECT_EQ(Bytes(kKernelXTypesFile), "2\r\n1\r\n0\r\n");
  const auto types = ReadKernelXTypes(Path(kKernelXTypesFile));
  ASSERT_TRUE(types) << types.failure().cause;
  EXPECT_EQ(*types, (std::vector<bool>{true, false}));

  ASSERT_TRUE(WriteKernelOptions(Path(kKernelOptionsFile), {2, 0.75}));
  EXPECT_EQ(Bytes(kKernelOptionsFile), "2\r\n.75\r\n");
  const auto options = ReadKernelOptions(Path(kKernelOptionsFile));
  ASSERT_TRUE(options) << options.failure().cause;
  EXPECT_EQ(options->order, 2);
  EXPECT_EQ(options->c, 0.75);

  // The count 1 takes in one type line: 7 is not 1 and so reads as false, and the line after it is
  // passed over.
  Put("t.tmp", "1\r\n7\r\nextra\r\n");
  const auto other = ReadKernelXTypes(Path("t.tmp"));
  ASSERT_TRUE(other) << other.failure().cause;
  EXPECT_EQ(*other, std::vector<bool>{false});
}

TEST_F(KernelRegressionFiles, RefusesWhatNoWriterWrites) {
  EXPECT_FALSE(WriteKernelXTypes(Path("a.tmp"), {}));
  EXPECT_FALSE(WriteKernelXTypes(Path("a.tmp"), {true, true, true}));
  // Order 3 is refused, and so is a c of 0 or infinity: c has to be finite and above 0.
  EXPECT_FALSE(WriteKernelOptions(Path("a.tmp"), {3, 1}));
  EXPECT_FALSE(WriteKernelOptions(Path("a.tmp"), {2, 0}));
  EXPECT_FALSE(WriteKernelOptions(Path("a.tmp"), {2, std::numeric_limits<double>::infinity()}));

  // The second entry announces two types and holds one.
  const std::vector<std::pair<std::string, std::string>> types = {
      {"3\r\n1\r\n1\r\n1\r\n", "1 or 2"}, {"2\r\n1\r\n", "cut short"}, {"1\r\nx\r\n", "line 2"}, {"", "empty"}};
  for (const auto& [bytes, why] : types) {
    Put("b.tmp", bytes);
    const auto r = ReadKernelXTypes(Path("b.tmp"));
    ASSERT_FALSE(r) << bytes;
    EXPECT_NE(r.failure().cause.find(why), std::string::npos) << bytes << ": " << r.failure().cause;
  }
  const std::vector<std::pair<std::string, std::string>> options = {{"2\r\n", "cut short"},
                                                                    {"3\r\n1\r\n", "kernel order"},
                                                                    {"2\r\n-1\r\n", "above 0"},
                                                                    {"2\r\n1E+400\r\n", "line 2"}};
  for (const auto& [bytes, why] : options) {
    Put("c.tmp", bytes);
    const auto r = ReadKernelOptions(Path("c.tmp"));
    ASSERT_FALSE(r) << bytes;
    EXPECT_NE(r.failure().cause.find(why), std::string::npos) << bytes << ": " << r.failure().cause;
  }
}

}  // namespace
}  // namespace tav::test
