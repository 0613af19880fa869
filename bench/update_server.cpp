// The local HTTPS server of the updater tests as a program of its own, for
// timing SUITEPATCH's check as a whole process: it makes an update key and
// a certificate under FOLDER, publishes a signed update of FILES program
// files dated after the suite's, points MAIN_FOLDER's URLNWT.TXT and
// UPDATEKEY.PEM at itself, writes the certificate's path to FOLDER/ready
// and serves until it is ended.
//   update_server FOLDER MAIN_FOLDER [FILES]
#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "main/update/update_signing.h"
#include "platform/update/signature.h"
#include "tests/update/local_https_server.h"

namespace {

bool WriteText(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: update_server FOLDER MAIN_FOLDER [FILES]\n");
    return 2;
  }
  QCoreApplication app(argc, argv);
  const std::string folder = argv[1], mainFolder = argv[2];
  const int count = argc > 3 ? std::atoi(argv[3]) : 20;
  const auto key = tav::ui::MakeEd25519KeyPair();
  tav::test::LocalHttpsServer server(folder);
  if (!key || !server.listening()) {
    std::fprintf(stderr, "no key or no server\n");
    return 1;
  }
  std::vector<std::pair<std::string, std::string>> files;
  std::string current;
  for (int i = 0; i < count; ++i) {
    const std::string name = "PROGRAM" + std::to_string(i);
    current += "2030,1,1,0,\"" + name + "\"\r\n";
    files.emplace_back(name, std::string(100000, static_cast<char>('a' + i % 26)));
  }
  files.emplace_back("TLXCURRENT.TXT", current);
  const auto manifest = tav::update::SignedManifestOf({1, {2030, 1, 1}}, files, key->privatePem);
  if (!manifest) return 1;
  for (const auto& [name, bytes] : files) server.answers()["/TavolinUpgrade/" + name] = {200, bytes};
  server.answers()["/TavolinUpgrade/UPDATE.MAN"] = {200, *manifest};
  if (!WriteText(mainFolder + "/URLNWT.TXT", "\"" + server.origin() + "/\"\r\n") ||
      !WriteText(mainFolder + "/UPDATEKEY.PEM", key->publicPem) ||
      !WriteText(folder + "/ready", folder + "/server.pem\n"))
    return 1;
  return QCoreApplication::exec();
}
