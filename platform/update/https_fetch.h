#pragma once
// Fetching a file from the suite's web site over HTTPS, one request at a
// time, without ever waiting inside a call: Start returns at once and done is
// called later from the program's event loop, so that the window stays
// responsive and no handler of the form runs in the middle of a service.
// Only a whole, successful answer counts: an address that is not https, a
// certificate that does not verify, an answer other than 2xx, a redirect to
// another host or port or away from https (a short chain on the same host
// and port is followed), a time-out, a body shorter than its announced length
// or longer than the limit, and a cancelled request are failures, and their
// bytes are never handed on.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tav::ui {

// The most redirects on the site's own host and port a request follows.
inline constexpr int kMostRedirects = 10;

struct FetchRequest {
  std::string address;
  int timeoutMs = 60000;  // without a byte for this long the request fails
  // The whole answer must have come by then, however steadily its bytes
  // trickle in.
  int deadlineMs = 60000;
  uint64_t maxBytes = uint64_t{1} << 30;
};

// What kind of failure a request met, so that the user is told its cause.
enum class FetchFailure {
  None,
  Connection,  // no connection, a certificate that does not verify, a time-out
  Server,      // an answer other than 2xx, or redirects in a loop or past kMostRedirects
  CutShort,    // a 2xx answer whose body broke off
  Larger,      // more bytes than the request allows
  Refused,     // not https, or a redirect to another place
  Cancelled,
};

struct FetchResult {
  bool ok = false;
  std::string bytes;
  std::string failure;  // "HTTP 404", "no byte for 60 seconds", ...; empty when ok
  FetchFailure kind = FetchFailure::None;
  int status = 0;  // the answer's HTTP status; 0 when none came
};

// True for "https://host/..." with a host.
bool IsHttpsAddress(const std::string& address);

class HttpsFetch {
 public:
  HttpsFetch();
  HttpsFetch(const HttpsFetch&) = delete;
  HttpsFetch& operator=(const HttpsFetch&) = delete;
  ~HttpsFetch();

  // Starts a GET; a request still running is cancelled first. done is called
  // once, never from within Start.
  void Start(const FetchRequest& request, std::function<void(FetchResult)> done);
  // Raises the cancel flag: the running request stops at its next event and
  // ends with the failure "cancelled".
  void Cancel();
  bool Busy() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tav::ui
