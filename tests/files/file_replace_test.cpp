// A small file that already holds what a program would write is left as it
// is; any other is written as before, bytes and permissions alike.
#include "files/file_replace.h"

#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "tests/support/run_program.h"

namespace tav {
namespace {
namespace fs = std::filesystem;

// A last-write time well before the test, so that a rewrite shows.
const fs::file_time_type kOld = fs::file_time_type::clock::now() - std::chrono::hours(48);

// EXPECT_TRUE records a failed read and carries on, so the caller's comparison still runs, on
// whatever bytes then holds.
std::string Contents(const fs::path& path) {
  std::string bytes;
  EXPECT_TRUE(ReadFileContents(path, bytes)) << path;
  return bytes;
}

fs::perms Permissions(const fs::path& path) { return fs::status(path).permissions() & fs::perms::mask; }

// Both writers run through all seven cases. The file is given the time kOld first: a write moves
// its last-write time to the present, so a time still equal to kOld afterwards shows that the file
// was not written.
TEST(UnchangedFiles, FileIsWrittenOnlyWhenItsBytesDiffer) {
  using Writer = std::function<bool(const fs::path&, const std::string&)>;
  const std::pair<const char*, Writer> writers[] = {
      {"hand-over file", [](const fs::path& p, const std::string& b) { return ReplaceHandOverFileContents(p, b); }},
      {"kept file", [](const fs::path& p, const std::string& b) { return ReplaceFileContents(p, b); }},
  };
  struct Case {
    const char* name;
    std::optional<std::string> before;  // nothing: no file yet
    std::string written;
    bool leftAlone;
  };
  // One byte above the limit: the content equals what is written, yet the file is expected to be
  // written anew, as files of this size are not compared.
  const std::string large(kUnchangedCompareLimit + 1, 'x');
  const Case cases[] = {
      {"same bytes", "\"LINFIT\"\r\n4242\r\n", "\"LINFIT\"\r\n4242\r\n", true},
      {"empty as before", "", "", true},
      {"same length, other bytes", "2400\r\n1200\r\n", "1200\r\n2400\r\n", false},
      {"longer", "2400\r\n", "2400\r\n1200\r\n", false},
      {"shorter", "2400\r\n1200\r\n", "2400\r\n", false},
      {"no file yet", std::nullopt, "2400\r\n1200\r\n", false},
      {"beyond the compared size", large, large, false},
  };
  const fs::path folder = test::MakeTempFolder("unchanged_handover");
  for (const auto& [writerName, write] : writers)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(writerName) + ", " + c.name);
      const fs::path target = folder / "TOPLEFT.TXT";
      // Each case starts without the file of the one before; "no file yet" depends on it. Removing
      // a file that does not exist is no error here.
      fs::remove(target);
      if (c.before) {
        test::WriteWholeFile(target, *c.before);
        // 0640 is not the 0644 a new file gets under the common umask 022, so a replacement that
        // lost the old permissions would show below.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
        // Set after the content, since writing the content would move the time again.
        fs::last_write_time(target, kOld);
      }
      ASSERT_TRUE(write(target, c.written));
      EXPECT_EQ(Contents(target), c.written);
      if (c.before) {
        EXPECT_EQ(Permissions(target), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
      }
      // Without a file before, the left side is false whatever the time, which matches leftAlone
      // in that case.
      EXPECT_EQ(c.before && fs::last_write_time(target) == kOld, c.leftAlone);
      // Nothing is left beside it.
      int files = 0;
      for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder)) ++files;
      EXPECT_EQ(files, 1);
    }
  fs::remove_all(folder);
}

TEST(UnchangedFiles, FileThatCannotBeWrittenIsRefusedEvenWhenItHoldsTheBytes) {
  if (::geteuid() == 0) GTEST_SKIP() << "the superuser writes a read-only file";
  const fs::path folder = test::MakeTempFolder("unchanged_readonly");
  const fs::path target = folder / "ACTIVEMODULE.TXT";
  test::WriteWholeFile(target, "held\r\n");
  fs::permissions(target, fs::perms::owner_read);
  std::string cause;
  // The bytes are those the file already holds, so a comparison alone would find nothing to do;
  // the refusal shows that the write permission counts as well.
  EXPECT_FALSE(ReplaceHandOverFileContents(target, "held\r\n", &cause));
  EXPECT_FALSE(cause.empty());
  fs::permissions(target, fs::perms::owner_all);
  fs::remove_all(folder);
}

TEST(UnchangedFiles, CopyIsMadeUnlessTheTargetHoldsTheSameBytesAndPermissions) {
  const fs::perms plain = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read;
  const fs::perms other = fs::perms::owner_read | fs::perms::owner_write;
  struct Case {
    const char* name;
    std::optional<std::string> before;
    fs::perms beforePerms;
    bool leftAlone;
  };
  const std::string source = "\"/home/user/data/\"\r\n";
  // data and date differ in one letter, so size and permissions agree and the bytes alone tell the
  // two files apart.
  const Case cases[] = {
      {"same bytes and permissions", source, plain, true},
      {"same bytes, other permissions", source, other, false},
      {"other bytes of the same length", "\"/home/user/date/\"\r\n", plain, false},
      {"other length", "\"/\"\r\n", plain, false},
      {"no copy yet", std::nullopt, plain, false},
  };
  const fs::path folder = test::MakeTempFolder("unchanged_copy");
  const fs::path from = folder / "STARTDIR";
  const fs::path to = folder / "STARTDIR.TMP";
  test::WriteWholeFile(from, source);
  fs::permissions(from, plain);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(to);
    if (c.before) {
      test::WriteWholeFile(to, *c.before);
      fs::permissions(to, c.beforePerms);
      fs::last_write_time(to, kOld);
    }
    std::error_code ec;
    CopyFileOver(from, to, ec);
    EXPECT_FALSE(ec) << ec.message();
    EXPECT_EQ(Contents(to), source);
    // The copy ends with the source's permissions, even where the target had others: 0600 becomes
    // 0640.
    EXPECT_EQ(Permissions(to), plain);
    EXPECT_EQ(c.before && fs::last_write_time(to) == kOld, c.leftAlone);
  }
  // A missing source is an error, as it is for the copy itself.
  std::error_code ec;
  // The target still holds the last case's copy, so the error comes from the source alone.
  CopyFileOver(folder / "NOSUCHFILE", to, ec);
  EXPECT_TRUE(ec);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav
