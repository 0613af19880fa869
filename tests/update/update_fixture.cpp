/*
 * Each test gets a fresh key pair, folder and HTTPS server. Publish signs a manifest with the
 * private key and Source hands out the public one, so a client given that source can verify what
 * it fetches. Both need the server that SetUp starts.
 */
#include "tests/update/update_fixture.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <filesystem>

#include "main/update/update_signing.h"
#include "tests/support/run_program.h"

namespace tav::update {

void UpdateServerTest::SetUp() {
  // Qt allows one application object per process, so later tests reuse the first; argc and argv
  // are static because Qt keeps referring to them.
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "update_tests";
    static char* argv[] = {name, nullptr};
    new QCoreApplication(argc, argv);
  }
  folder_ = test::MakeTempFolder("update");
  downloads_ = folder_ + "/downloads";
  std::filesystem::create_directories(downloads_);
  const auto key = ui::MakeEd25519KeyPair();
  ASSERT_TRUE(key);
  key_ = *key;
  server_ = std::make_unique<test::LocalHttpsServer>(folder_);
  ASSERT_TRUE(server_->listening());
}

void UpdateServerTest::TearDown() {
  // The server was given this folder, so it goes first.
  server_.reset();
  std::filesystem::remove_all(folder_);
}

void UpdateServerTest::Publish(const std::map<std::string, std::string>& files, const UpdateRelease& release) {
  server_->answers().clear();
  for (const auto& [name, bytes] : files) {
    // A\b.jpg is served as A/b.jpg, while the manifest keeps the backslash.
    std::string path = name;
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    server_->answers()["/TavolinUpgrade/" + path] = {200, bytes};
  }
  const auto manifest = SignedManifestOf(release, {files.begin(), files.end()}, key_.privatePem);
  ASSERT_TRUE(manifest);
  server_->answers()["/TavolinUpgrade/UPDATE.MAN"] = {200, *manifest};
}

UpdateSource UpdateServerTest::Source() const {
  UpdateSource source;
  source.base = server_->origin() + "/TavolinUpgrade";
  source.publicKeyPem = key_.publicPem;
  source.downloadFolder = downloads_;
  source.timeoutMs = source.deadlineMs = 5000;
  return source;
}

bool UpdateServerTest::Wait(const std::function<void(std::function<void(bool)>)>& start) {
  QEventLoop loop;
  bool result = false, called = false;
  QTimer::singleShot(20000, &loop, &QEventLoop::quit);
  start([&](bool ok) {
    result = ok;
    called = true;
    loop.quit();
  });
  // A callback made inside start has already called quit, which does nothing before exec; entering
  // the loop then would wait out the timer.
  if (!called) loop.exec();
  EXPECT_TRUE(called) << "the service never called back";
  return result;
}

}  // namespace tav::update
