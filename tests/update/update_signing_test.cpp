// The release's signing step: the manifest it writes names every file of
// the folder and of its subfolders with size and hash, and verifies with the
// public half of the key only.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/update_manifest.h"
#include "platform/update/signature.h"
#include "tests/support/run_program.h"

namespace tav {
namespace {

TEST(UpdateSigning, TheToolSignsEveryFileOfTheFolderAndNothingElse) {
  const std::string folder = test::MakeTempFolder("signing");
  const auto key = ui::MakeEd25519KeyPair();
  const auto other = ui::MakeEd25519KeyPair();
  ASSERT_TRUE(key && other);
  test::WriteWholeFile(folder + "/key.pem", key->privatePem);
  const std::string web = folder + "/TavolinTours";
  std::filesystem::create_directories(web + "/A_Tourfiles");
  test::WriteWholeFile(web + "/TLX_ALL_TOURS.TXT", "2016,3,1,1\r\nA.HTM\r\nA_Tourfiles\\p.jpg\r\n");
  test::WriteWholeFile(web + "/A_Tourfiles/p.jpg", std::string("\xff\xd8\x00", 3));
  test::WriteWholeFile(web + "/UPDATE.MAN", "an old manifest");

  const auto run = test::RunProgram(TAVOLIN_SIGN_TOOL, {folder + "/key.pem", web, "7", "2016-03-01"}, {});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const auto m = ReadManifest(test::ReadWholeFile(web + "/UPDATE.MAN"));
  ASSERT_TRUE(m);
  EXPECT_EQ(m->release, (UpdateRelease{7, {2016, 3, 1}}));
  EXPECT_TRUE(ui::VerifyEd25519(key->publicPem, m->signedPart, m->signature));
  EXPECT_FALSE(ui::VerifyEd25519(other->publicPem, m->signedPart, m->signature));
  EXPECT_FALSE(ui::VerifyEd25519(key->privatePem, m->signedPart, m->signature));
  ASSERT_EQ(m->entries.size(), 2u);
  EXPECT_EQ(m->entries[0],
            (ManifestEntry{"A_Tourfiles\\p.jpg", 3, HexOfBytes(ui::Sha256(std::string("\xff\xd8\x00", 3)))}));
  EXPECT_EQ(m->entries[1].name, "TLX_ALL_TOURS.TXT");
  // The SHA-256 of the empty text, as the standard gives it.
  EXPECT_EQ(HexOfBytes(ui::Sha256("")), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");

  // A release needs its number and a real day; a public key is no signing key.
  for (const auto& release :
       {std::vector<std::string>{}, {"0", "2016-03-01"}, {"7", "2016-02-30"}, {"x", "2016-03-01"}})
    EXPECT_NE(test::RunProgram(
                  TAVOLIN_SIGN_TOOL,
                  {folder + "/key.pem", web, release.empty() ? "" : release[0], release.empty() ? "" : release[1]}, {})
                  .exitCode,
              0);
  test::WriteWholeFile(folder + "/key.pem", key->publicPem);
  EXPECT_NE(test::RunProgram(TAVOLIN_SIGN_TOOL, {folder + "/key.pem", web, "7", "2016-03-01"}, {}).exitCode, 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tav
