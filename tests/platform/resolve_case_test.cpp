// A name is found in its folder whatever the case it is asked for in: the
// suite spells some of its files in more than one case.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/support/run_program.h"

namespace tav::test {
namespace {
namespace fs = std::filesystem;

TEST(ResolveCase, FindsTheNameAsTheFolderSpellsIt) {
  const std::string root = MakeTempFolder("resolve_case");
  WriteWholeFile(root + "/Global.var", "");
  WriteWholeFile(root + "/INPUT1.RAN", "");
  WriteWholeFile(root + "/INPUT1.RAN2", "");
  WriteWholeFile(root + "/input2.ran", "");
  fs::create_directory(root + "/TAVOLIN.DAT");
  struct Case {
    std::string asked, found;
  };
  const Case cases[] = {
      {root + "/Global.var", root + "/Global.var"},    // as it is spelt
      {root + "/GLOBAL.VAR", root + "/Global.var"},    // another case
      {root + "/input1.ran", root + "/INPUT1.RAN"},    // not the longer name beside it
      {root + "/INPUT2.RAN", root + "/input2.ran"},    // the folder's lower case
      {root + "/tavolin.dat", root + "/TAVOLIN.DAT"},  // a folder
      {root + "/INPUT1.RA", root + "/INPUT1.RA"},      // a shorter name: none, the name as asked
      {root + "/NOSUCH.TXT", root + "/NOSUCH.TXT"},    // none
      {root + "/NOFOLDER/X.TXT", root + "/NOFOLDER/X.TXT"}, {root + "/.", root + "/."},
  };
  for (const Case& c : cases) EXPECT_EQ(ui::ResolveCase(c.asked), c.found) << c.asked;

  // A bare name is looked for in the current folder and comes back bare.
  const fs::path home = fs::current_path();
  fs::current_path(root);
  EXPECT_EQ(ui::ResolveCase("global.VAR"), "Global.var");
  EXPECT_EQ(ui::ResolveCase("nosuch.txt"), "nosuch.txt");
  fs::current_path(home);
  fs::remove_all(root);
}

// The folder as a listing taken earlier saw it: its time set well back, so
// that the next listing is kept and any later change shows.
void AgeFolder(const std::string& folder) {
  const timespec times[2] = {{1000000000, 5}, {1000000000, 5}};
  ASSERT_EQ(::utimensat(AT_FDCWD, folder.c_str(), times, 0), 0);
}

bool WriteOwn(const std::string& folder, const std::string& name) {
  return ui::ChangeFolder(folder, {name}, {}, [&] {
    WriteWholeFile(folder + "/" + name, "");
    return true;
  });
}

// The program's own changes are written into the listing it keeps, so that
// it need not read the folder again; a change of another program's made
// before them still has the folder read again.
TEST(ResolveCase, OwnChangesKeepTheListingAndOthersStillShow) {
  const std::string root = MakeTempFolder("resolve_case");
  WriteWholeFile(root + "/A.TXT", "");
  AgeFolder(root);
  EXPECT_EQ(ui::ResolveCase(root + "/a.txt"), root + "/A.TXT");
  ASSERT_TRUE(WriteOwn(root, "B.TXT"));
  EXPECT_EQ(ui::ResolveCase(root + "/b.txt"), root + "/B.TXT");
  ASSERT_TRUE(ui::RemovePath(root + "/A.TXT"));
  EXPECT_EQ(ui::ResolveCase(root + "/a.txt"), root + "/a.txt");

  AgeFolder(root);
  EXPECT_EQ(ui::ResolveCase(root + "/b.txt"), root + "/B.TXT");
  WriteWholeFile(root + "/C.TXT", "");  // another program's
  ASSERT_TRUE(WriteOwn(root, "D.TXT"));
  EXPECT_EQ(ui::ResolveCase(root + "/c.txt"), root + "/C.TXT");
  EXPECT_EQ(ui::ResolveCase(root + "/d.txt"), root + "/D.TXT");
  // A change that was not made leaves the listing as it was.
  EXPECT_FALSE(ui::RemovePath(root + "/E.TXT"));
  EXPECT_FALSE(ui::ChangeFolder(root, {"F.TXT"}, {}, [] { return false; }));
  EXPECT_EQ(ui::ResolveCase(root + "/f.txt"), root + "/f.txt");
  fs::remove_all(root);
}

}  // namespace
}  // namespace tav::test
