#pragma once
// A test with its own update key, a local HTTPS server publishing a signed
// update folder, and a download folder.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "main/update/update_download.h"
#include "platform/update/signature.h"
#include "tests/update/local_https_server.h"

namespace tav::update {

class UpdateServerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Puts the files under /TavolinUpgrade/ with a manifest of them all as
  // the release, signed with the test's key.
  void Publish(const std::map<std::string, std::string>& files, const UpdateRelease& release = {1, {2016, 3, 1}});
  UpdateSource Source() const;
  // Runs the event loop until the service calls back, at most 20 s.
  bool Wait(const std::function<void(std::function<void(bool)>)>& start);

  std::string folder_, downloads_;
  ui::Ed25519KeyPair key_;
  std::unique_ptr<test::LocalHttpsServer> server_;
};

}  // namespace tav::update
