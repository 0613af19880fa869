#pragma once
// An HTTPS server on 127.0.0.1 for the updater tests, with a certificate
// made when it starts; clients trust it through SSL_CERT_FILE, which
// TrustLocalServer sets in this process's environment only.
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace tav::test {

struct LocalAnswer {
  LocalAnswer(int status_ = 200, std::string body_ = {}, std::string location_ = {}, bool silent_ = false,
              bool cutShort_ = false, int trickleMs_ = 0)
      : status(status_),
        body(std::move(body_)),
        location(std::move(location_)),
        silent(silent_),
        cutShort(cutShort_),
        trickleMs(trickleMs_) {}
  int status = 200;
  std::string body;
  std::string location;   // a redirect's target
  bool silent = false;    // never answers (a time-out)
  bool cutShort = false;  // announces more than it sends, then closes
  int trickleMs = 0;      // sends its body one byte every trickleMs milliseconds
};

class LocalHttpsServer {
 public:
  // folder: where the certificate and its key are written.
  explicit LocalHttpsServer(const std::string& folder);
  ~LocalHttpsServer();
  bool listening() const;
  // https://127.0.0.1:port
  std::string origin() const;
  // The same server on another port of 127.0.0.1, with the same answers.
  std::string otherPortOrigin() const;
  // The answer to a GET of path (from "/", as sent); other paths get 404.
  std::map<std::string, LocalAnswer>& answers();
  int requests() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tav::test
