// A name is found in its folder whatever the case it is asked for in: the
// suite spells some of its files in more than one case.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace tav::test
