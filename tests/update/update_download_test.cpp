// The download service against an HTTPS server on 127.0.0.1: only files the
// signed manifest names, whole and with their hash, land in the download
// folder; a tampered file, a foreign signature, an error page, a short body,
// a redirect elsewhere, a time-out and a cancel each leave nothing there.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <chrono>
#include <filesystem>
#include <map>

#include "files/update_lists.h"
#include "files/update_manifest.h"
#include "main/update/update_download.h"
#include "platform/update/https_fetch.h"
#include "platform/update/signature.h"
#include "tests/support/run_program.h"
#include "tests/update/update_fixture.h"

namespace tav::update {
namespace {

namespace fs = std::filesystem;

// The list comes as soon as it is whole, not at a time limit: the request's
// limits here are a minute, far beyond the bound, which only stands against
// a hang (how fast SUITEPATCH's check answers is timed by
// bench/suitepatch_check.sh).
TEST_F(UpdateServerTest, ListAndFilesArriveVerifiedAsSoonAsTheyAreWhole) {
  Publish({{"TLXCURRENT.TXT", "2014,6,4,0,\"A.TXT\"\n2014,6,4,0,\"PROG\"\n\n"},
           {"A.TXT", "one\ntwo  \n\n"},
           {"PROG", std::string("\x7f"
                                "ELF\r\n\x00\xff",
                                8)}});
  UpdateSource source = Source();
  source.timeoutMs = source.deadlineMs = 60000;
  UpdateDownload download(source);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Wait([&](auto done) { download.FetchList("TLXCURRENT.TXT", done); })) << download.status();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_EQ(test::ReadWholeFile(download.DownloadedPath("TLXCURRENT.TXT")),
            "2014,6,4,0,\"A.TXT\"\r\n2014,6,4,0,\"PROG\"\r\n");

  std::vector<std::string> shown;
  ASSERT_TRUE(Wait([&](auto done) {
    download.FetchFiles(
        {"A.TXT"}, {"PROG"}, [&](const auto& lines) { shown = lines; }, done);
  }));
  EXPECT_EQ(test::ReadWholeFile(download.DownloadedPath("A.TXT")), "one\r\ntwo\r\n");
  EXPECT_EQ(test::ReadWholeFile(download.DownloadedPath("PROG")), std::string("\x7f"
                                                                              "ELF\r\n\x00\xff",
                                                                              8));
  EXPECT_EQ(shown, (std::vector<std::string>{"Downloading A.TXT: Done", "Downloading PROG: Done", "",
                                             "ALL DOWNLOADS COMPLETED SUCCESSFULLY!"}));
}

TEST_F(UpdateServerTest, AFileThatIsNotWholeAndSignedNeverLands) {
  struct Case {
    const char* what;
    test::LocalAnswer answer;
  };
  const std::vector<Case> cases = {
      {"tampered", {200, "Xood bytes"}},
      {"error page", {404, "good bytes"}},
      {"server error", {500, "good bytes"}},
      {"cut short", {200, "good bytes", "", false, true}},
      {"redirect elsewhere", {302, "", "https://localhost:1/TavolinUpgrade/B.BIN"}},
      {"time-out", {200, "", "", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    Publish({{"TLXCURRENT.TXT", "2014,6,4,0,B.BIN\r\n"}, {"B.BIN", "good bytes"}, {"C.BIN", "other"}});
    server_->answers()["/TavolinUpgrade/B.BIN"] = c.answer;
    UpdateSource source = Source();
    source.timeoutMs = 400;
    UpdateDownload download(source);
    EXPECT_FALSE(Wait([&](auto done) { download.FetchFiles({}, {"B.BIN", "NOTLISTED", "C.BIN"}, {}, done); }));
    EXPECT_FALSE(fs::exists(download.DownloadedPath("B.BIN")));
    EXPECT_FALSE(fs::exists(download.DownloadedPath("NOTLISTED")));
    // The others are still fetched.
    EXPECT_EQ(test::ReadWholeFile(download.DownloadedPath("C.BIN")), "other");
    EXPECT_EQ(download.progress(),
              (std::vector<std::string>{"Downloading B.BIN", "Downloading B.BIN Failed!", "Downloading NOTLISTED",
                                        "Downloading NOTLISTED Failed!", "Downloading C.BIN: Done", "",
                                        "WARNING: SOME DOWNLOADS WERE NOT SUCCESSFUL!"}));
  }
}

TEST_F(UpdateServerTest, AManifestWithoutTheSuitesSignatureStopsEverything) {
  Publish({{"TLXCURRENT.TXT", "2014,6,4,0,A.TXT\r\n"}});
  const auto other = ui::MakeEd25519KeyPair();
  ASSERT_TRUE(other);
  // Signed with another key, and the right signature over altered entries.
  const std::string body = server_->answers()["/TavolinUpgrade/UPDATE.MAN"].body;
  const auto foreign = ReadManifest(body);
  ASSERT_TRUE(foreign);
  const std::vector<std::string> manifests = {
      SignedManifestText(foreign->signedPart, *ui::SignEd25519(other->privatePem, foreign->signedPart)),
      SignedManifestText(foreign->signedPart + std::string(64, 'a') + " 1 X\r\n", foreign->signature),
      "not a manifest"};
  for (const std::string& m : manifests) {
    server_->answers()["/TavolinUpgrade/UPDATE.MAN"].body = m;
    UpdateDownload download(Source());
    EXPECT_FALSE(Wait([&](auto done) { download.FetchList("TLXCURRENT.TXT", done); }));
    const bool unreadable = m == manifests.back();
    EXPECT_NE(
        download.status().find(unreadable ? "cannot be read (its first line" : "does not carry the suite's signature"),
        std::string::npos)
        << download.status();
    EXPECT_FALSE(fs::exists(download.DownloadedPath("TLXCURRENT.TXT")));
  }
}

// An older release served again is refused before anything is fetched; the
// release installed, or a newer one, goes on to the list.
TEST_F(UpdateServerTest, AReleaseOlderThanTheInstalledOneIsRefused) {
  const struct {
    uint64_t web;
    bool refused;
  } cases[] = {{4, true}, {5, false}, {6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.web);
    Publish({{"TLXCURRENT.TXT", "2014,6,4,0,A.TXT\r\n"}}, {c.web, {2016, 3, 1}});
    UpdateSource source = Source();
    source.installed = UpdateRelease{5, {2016, 4, 2}};
    UpdateDownload download(source);
    EXPECT_EQ(Wait([&](auto done) { download.FetchList("TLXCURRENT.TXT", done); }), !c.refused);
    EXPECT_EQ(fs::exists(download.DownloadedPath("TLXCURRENT.TXT")), !c.refused);
    if (c.refused) {
      EXPECT_EQ(download.status(),
                "The update on the web is release 4 of March 01, 2016, older than the installed release 5 of April "
                "02, 2016: an older release is never installed over a newer one, so nothing is downloaded.");
    }
  }
}

// Each failure is told by its cause: a list changed after signing as such, a
// server that answers with no file or sends elsewhere not as a fault of the
// connection, and a server that never finishes its answer within the
// deadline, however steadily it sends.
TEST_F(UpdateServerTest, EveryFailureOfTheListNamesItsCause) {
  const std::string longName(255, 'L');
  const std::string list = "2014,6,4,0,\"" + longName + "\"\r\n";
  struct Case {
    const char* what;
    std::string path;
    test::LocalAnswer answer;
    std::string said;  // "" when the list arrives
  };
  const std::vector<Case> cases = {
      {"changed after signing",
       "/TavolinUpgrade/TLXCURRENT.TXT",
       {200, "2014,6,4,0,EVIL\r\n"},
       "The file TLXCURRENT.TXT on the web is not the one the signed file list names: it was changed after the "
       "release was signed"},
      {"a line added after signing",
       "/TavolinUpgrade/TLXCURRENT.TXT",
       {200, list + "2014,6,4,0,EVIL\r\n"},
       "The file TLXCURRENT.TXT on the web is not the one the signed file list names: it was changed after the "
       "release was signed, so nothing was copied. Trying again does not help until the web site is mended."},
      // Whatever answers on another port is no part of the site, even with
      // the signed list.
      {"a redirect to another port",
       "/TavolinUpgrade/TLXCURRENT.TXT",
       {302, "", server_->otherPortOrigin() + "/elsewhere/TLXCURRENT.TXT"},
       "The web site did not give the file TLXCURRENT.TXT from its own https address (redirect to another port "
       "refused)"},
      {"no file",
       "/TavolinUpgrade/TLXCURRENT.TXT",
       {404, "gone"},
       "The web site answered the request for the file TLXCURRENT.TXT with no file (HTTP 404)"},
      {"a manifest trickling in",
       "/TavolinUpgrade/UPDATE.MAN",
       {200, "", "", false, false, 100},
       "This program is unable to download the file UPDATE.MAN from the web (no whole answer within 2 seconds). "
       "Check your internet connection!"},
      {"a name as long as a name may be", "", {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    Publish({{"TLXCURRENT.TXT", list}, {longName, "bytes"}});
    server_->answers()["/elsewhere/TLXCURRENT.TXT"] = {200, list};
    if (!c.path.empty()) {
      const std::string body = server_->answers()[c.path].body;
      server_->answers()[c.path] = c.answer;
      if (c.answer.trickleMs > 0) server_->answers()[c.path].body = body;
    }
    UpdateSource source = Source();
    source.timeoutMs = 1000;
    source.deadlineMs = 1500;
    UpdateDownload download(source);
    const auto start = std::chrono::steady_clock::now();
    const bool ok = Wait([&](auto done) { download.FetchList("TLXCURRENT.TXT", done); });
    // Ten times the limit: only a hang, or a limit not kept, reaches it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(15));
    EXPECT_EQ(ok, c.said.empty()) << download.status();
    EXPECT_EQ(download.status().substr(0, c.said.size()), c.said);
    if (!ok) continue;
    EXPECT_TRUE(Wait([&](auto done) { download.FetchFiles({}, {longName}, {}, done); })) << download.status();
    EXPECT_EQ(test::ReadWholeFile(download.DownloadedPath(longName)), "bytes");
  }
}

// A file list signed at a size larger than any list may be is refused by
// its size before it is fetched, however whole and signed it is.
TEST_F(UpdateServerTest, AListLongerThanAnyListMayBeIsToldByItsSize) {
  std::string list;
  while (list.size() <= (1u << 20)) list += "2016,3,1,0,\"HELP.HTM\"\r\n";
  Publish({{"TLXCURRENT.TXT", list}});
  UpdateDownload download(Source());
  EXPECT_FALSE(Wait([&](auto done) { download.FetchList("TLXCURRENT.TXT", done); }));
  EXPECT_EQ(download.status(), "The file TLXCURRENT.TXT on the web has " + std::to_string(list.size()) +
                                   " bytes, more than a list of the update's files can have (1048576 bytes), so "
                                   "nothing is downloaded. Trying again does not help until the web site is mended.");
  EXPECT_FALSE(fs::exists(download.DownloadedPath("TLXCURRENT.TXT")));
}

// A server's answer is told as the server's failure with its status, an
// error page of any length as no file, never as a file changed after
// signing; a list longer than any list may be, and redirects that lead
// round in a loop, each by its own cause. Only a server's passing trouble
// is worth another try.
TEST_F(UpdateServerTest, EveryFailureOfAServerNamesItsCause) {
  const std::string page(5000, 'x');
  const std::string mended = "Trying again does not help until the web site is mended.";
  struct Case {
    const char* what;
    std::string path;
    test::LocalAnswer answer;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"a busy server",
       "/TavolinUpgrade/B.BIN",
       {503, page},
       "The web site answered the request for the file B.BIN with no file (HTTP 503). Please try again later."},
      {"a missing file",
       "/TavolinUpgrade/B.BIN",
       {404, page},
       "The web site answered the request for the file B.BIN with no file (HTTP 404). " + mended},
      {"a redirect loop",
       "/TavolinUpgrade/B.BIN",
       {302, "", server_->origin() + "/TavolinUpgrade/B.BIN"},
       "The web site answered the request for the file B.BIN with no file (its redirects lead round in a loop). " +
           mended},
      {"an answer cut short",
       "/TavolinUpgrade/B.BIN",
       {200, "good bytes", "", false, true},
       "The web site's answer to the request for the file B.BIN broke off before the file was whole, so nothing was "
       "downloaded. Please try again later."},
      {"a list over its limit",
       "/TavolinUpgrade/UPDATE.MAN",
       {200, std::string((1u << 20) + 1, 'm')},
       "The web site answered the request for the file UPDATE.MAN with more than 1048576 bytes, more than that "
       "file can have, so nothing was downloaded. " +
           mended},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    Publish({{"TLXCURRENT.TXT", "2014,6,4,0,B.BIN\r\n"}, {"B.BIN", "good bytes"}});
    server_->answers()[c.path] = c.answer;
    UpdateDownload download(Source());
    EXPECT_FALSE(Wait([&](auto done) { download.FetchFiles({}, {"B.BIN"}, {}, done); }));
    EXPECT_EQ(download.status(), c.said);
    EXPECT_FALSE(fs::exists(download.DownloadedPath("B.BIN")));
  }
}

// A short chain of redirects on the site's own host and port is followed,
// as one is, to the file, which lands whole and once; a chain longer than
// the limit is told as such, as a fault of the site that another try does
// not mend.
TEST_F(UpdateServerTest, AShortChainOfRedirectsOnTheSiteIsFollowed) {
  struct Case {
    int hops;
    std::string said;  // "" when the file lands
  };
  const Case cases[] = {
      {2, ""},
      {ui::kMostRedirects, ""},
      {ui::kMostRedirects + 1,
       "The web site answered the request for the file B.BIN with no file (it sends the request on through more than "
       "10 redirects). Trying again does not help until the web site is mended."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hops);
    fs::remove_all(downloads_);
    fs::create_directories(downloads_);
    Publish({{"TLXCURRENT.TXT", "2014,6,4,0,B.BIN\r\n"}, {"B.BIN", "good bytes"}});
    std::string from = "/TavolinUpgrade/B.BIN";
    for (int hop = 1; hop <= c.hops; ++hop) {
      const std::string to = "/hop" + std::to_string(hop) + "/B.BIN";
      server_->answers()[to] = server_->answers()[from];
      server_->answers()[from] = {hop % 2 ? 302 : 301, "", hop % 3 ? server_->origin() + to : to};
      from = to;
    }
    const int before = server_->requests();
    UpdateDownload download(Source());
    const bool ok = Wait([&](auto done) { download.FetchFiles({}, {"B.BIN"}, {}, done); });
    EXPECT_EQ(ok, c.said.empty()) << download.status();
    EXPECT_EQ(download.status(), c.said);
    EXPECT_EQ(fs::exists(download.DownloadedPath("B.BIN")), c.said.empty());
    // The manifest, each hop and the file, once each.
    if (ok) {
      EXPECT_EQ(server_->requests() - before, c.hops + 2);
    }
  }
}

TEST_F(UpdateServerTest, OnlyHttpsIsFetchedAndCancelStopsARequest) {
  EXPECT_FALSE(ui::IsHttpsAddress("http://127.0.0.1/TavolinUpgrade"));
  EXPECT_FALSE(ui::IsHttpsAddress("https:///x"));
  EXPECT_TRUE(ui::IsHttpsAddress(server_->origin() + "/x"));
  Publish({{"TLXCURRENT.TXT", "2014,6,4,0,A.TXT\r\n"}});
  UpdateSource plain = Source();
  plain.base = "http" + plain.base.substr(5);
  UpdateDownload refused(plain);
  EXPECT_FALSE(Wait([&](auto done) { refused.FetchList("TLXCURRENT.TXT", done); }));
  EXPECT_EQ(server_->requests(), 0);

  // The cancel, not a time limit, ends the silent request: the limits are a minute.
  server_->answers()["/TavolinUpgrade/TLXCURRENT.TXT"].silent = true;
  UpdateSource source = Source();
  source.timeoutMs = source.deadlineMs = 60000;
  UpdateDownload download(source);
  QTimer::singleShot(300, [&] { download.Cancel(); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Wait([&](auto done) { download.FetchList("TLXCURRENT.TXT", done); }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(fs::exists(download.DownloadedPath("TLXCURRENT.TXT")));
}

}  // namespace
}  // namespace tav::update
