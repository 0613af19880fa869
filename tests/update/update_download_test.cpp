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

TEST_F(UpdateServerTest, ListAndFilesArriveVerifiedAndTheCheckAnswersWithinASecond) {
  Publish({{"TLXCURRENT.TXT", "2014,6,4,0,\"A.TXT\"\n2014,6,4,0,\"PROG\"\n\n"},
           {"A.TXT", "one\ntwo  \n\n"},
           {"PROG", std::string("\x7f"
                                "ELF\r\n\x00\xff",
                                8)}});
  UpdateDownload download(Source());
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Wait([&](auto done) { download.FetchList("TLXCURRENT.TXT", done); })) << download.status();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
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
    EXPECT_NE(download.status().find("signature"), std::string::npos) << download.status();
    EXPECT_FALSE(fs::exists(download.DownloadedPath("TLXCURRENT.TXT")));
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

  server_->answers()["/TavolinUpgrade/TLXCURRENT.TXT"].silent = true;
  UpdateDownload download(Source());
  QTimer::singleShot(300, [&] { download.Cancel(); });
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(Wait([&](auto done) { download.FetchList("TLXCURRENT.TXT", done); }));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_FALSE(fs::exists(download.DownloadedPath("TLXCURRENT.TXT")));
}

}  // namespace
}  // namespace tav::update
