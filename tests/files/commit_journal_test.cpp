// A hand-over file read while a commit of its folder is pending: the reader
// sees the file as the commit leaves it (the new one, none where the commit
// removes it, the old one while a failed commit is undone), never the
// half-replaced folder.
#include "files/commit_journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/estimation_handover.h"
#include "files/file_replace.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::WriteWholeFile;

TEST(CommitJournal, ReadersSeeTheFilesAsThePendingCommitLeavesThem) {
  const fs::path folder = test::MakeTempFolder("journal");
  const struct {
    const char* journal;
    const char* route;  // what ROUTE.TMP reads as
    bool residuals;     // U.TMP is there to read
  } cases[] = {
      {"", "NOW", true},                           // no commit: the folder's files as they are
      {"ROUTE.TMP\r\n-U.TMP\r\n", "NEW", false},   // the route not yet renamed, U.TMP not yet removed
      {"WALDT.TMP\r\n", "NOW", true},              // a commit of other files
      {"<ROUTE.TMP\r\n~U.TMP\r\n", "OLD", false},  // being undone: the old route, no U.TMP it added
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.journal);
    for (const auto& e : fs::directory_iterator(folder)) fs::remove(e.path());
    WriteWholeFile((folder / "ROUTE.TMP").string(), "\"NOW\"\r\n");
    WriteWholeFile((folder / "ROUTE.TMP.NEW").string(), "\"NEW\"\r\n");
    WriteWholeFile((folder / "ROUTE.TMP.OLD").string(), "\"OLD\"\r\n");
    WriteWholeFile((folder / "U.TMP").string(), "1\r\n");
    if (*c.journal) WriteWholeFile((folder / kCommitJournalFile).string(), c.journal);
    const auto route = ReadModelRoute(folder / "ROUTE.TMP");
    ASSERT_TRUE(route.ok());
    EXPECT_EQ(route.value(), c.route);
    std::string bytes;
    EXPECT_EQ(ReadFileContents(folder / "U.TMP", bytes), c.residuals);
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tav
