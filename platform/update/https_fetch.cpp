#include "platform/update/https_fetch.h"

#include <cstdlib>

#include <QByteArray>
#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrl>

namespace tav::ui {
namespace {

// The certificates the client trusts: the system's, and those of the file
// that OpenSSL's standard variable SSL_CERT_FILE names, as every OpenSSL
// client of the system trusts it.
QSslConfiguration TrustedConfiguration() {
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  if (const char* file = std::getenv("SSL_CERT_FILE"); file && *file) {
    config.addCaCertificates(QSslCertificate::fromPath(QString::fromLocal8Bit(file)));
  }
  return config;
}

bool AcceptedUrl(const QUrl& url) { return url.isValid() && url.scheme() == "https" && !url.host().isEmpty(); }

}  // namespace

bool IsHttpsAddress(const std::string& address) { return AcceptedUrl(QUrl(QString::fromStdString(address))); }

struct HttpsFetch::Impl {
  QNetworkAccessManager manager;
  QPointer<QNetworkReply> reply;
  std::function<void(FetchResult)> done;
  QByteArray body;
  // Where the request was sent: a redirect may only change the path.
  QString host;
  int port = 443;
  // The addresses asked for so far: a redirect back to one is a loop.
  QSet<QUrl> visited;
  uint64_t maxBytes = 0;
  int timeoutMs = 0;
  bool cancelled = false;
  std::string failure;  // set by a handler that stopped the request
  FetchFailure failureKind = FetchFailure::None;

  void Finish(FetchResult result) {
    auto callback = std::move(done);
    done = nullptr;
    if (reply) reply->deleteLater();
    reply = nullptr;
    body.clear();
    if (callback) callback(std::move(result));
  }

  void Stop(const std::string& why, FetchFailure kind) {
    if (failure.empty()) {
      failure = why;
      failureKind = kind;
    }
    if (reply) reply->abort();
  }

  void Take() {
    if (!reply) return;
    if (cancelled) return Stop("cancelled", FetchFailure::Cancelled);
    if (!reply->isOpen()) return;
    // An error page is the server's answer, whatever its length: it is
    // never weighed against the size of the file asked for.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 400) return Stop("HTTP " + std::to_string(status), FetchFailure::Server);
    body += reply->readAll();
    if (static_cast<uint64_t>(body.size()) > maxBytes)
      Stop("more than " + std::to_string(maxBytes) + " bytes", FetchFailure::Larger);
  }

  void Ended() {
    if (!reply) return;
    Take();
    FetchResult r;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    using enum FetchFailure;
    r.status = status;
    auto fail = [&r](std::string why, FetchFailure kind) {
      r.failure = std::move(why);
      r.kind = kind;
    };
    if (cancelled) {
      fail("cancelled", Cancelled);
    } else if (!failure.empty()) {
      fail(failure, failureKind);
    } else if (reply->error() == QNetworkReply::TooManyRedirectsError) {
      fail("it sends the request on through too many redirects", Server);
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
      fail("no byte for " + std::to_string(timeoutMs / 1000) + " seconds", Connection);
    } else if (status >= 300 && status < 400) {
      fail("redirect to another place refused", Refused);
    } else if (status >= 200 && status < 300 && reply->error() == QNetworkReply::NoError) {
      if (length.isValid() && length.toLongLong() != body.size()) {
        fail("the answer was cut short", Server);
      } else {
        r.ok = true;
        r.bytes.assign(body.constData(), static_cast<size_t>(body.size()));
      }
    } else if (status >= 200) {
      fail("HTTP " + std::to_string(status), Server);
    } else {
      // No status of a real answer (a provisional one counts for none).
      fail(reply->errorString().toStdString(), Connection);
    }
    Finish(std::move(r));
  }
};

HttpsFetch::HttpsFetch() : impl_(std::make_unique<Impl>()) {
  impl_->manager.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
}

HttpsFetch::~HttpsFetch() {
  impl_->done = nullptr;
  if (impl_->reply) {
    impl_->reply->disconnect();
    impl_->reply->abort();
    delete impl_->reply;
  }
}

void HttpsFetch::Start(const FetchRequest& request, std::function<void(FetchResult)> done) {
  if (impl_->reply) {
    impl_->reply->disconnect();
    impl_->reply->abort();
    impl_->reply->deleteLater();
    impl_->reply = nullptr;
  }
  Impl& d = *impl_;
  d.done = std::move(done);
  d.body.clear();
  d.cancelled = false;
  d.failure.clear();
  d.failureKind = FetchFailure::None;
  d.maxBytes = request.maxBytes;
  d.timeoutMs = request.timeoutMs;
  const QUrl url(QString::fromStdString(request.address));
  if (!AcceptedUrl(url)) {
    // Told later, as every other outcome, so the caller never sees its
    // callback run inside Start.
    QTimer::singleShot(0, &d.manager, [&d] {
      d.Finish({false, {}, "only https addresses are fetched", FetchFailure::Refused});
    });
    return;
  }
  d.host = url.host();
  d.port = url.port(443);
  d.visited = {url};
  QNetworkRequest r(url);
  r.setTransferTimeout(request.timeoutMs);
  r.setSslConfiguration(TrustedConfiguration());
  r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
  d.reply = d.manager.get(r);
  QNetworkReply* reply = d.reply;
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&d] { d.Take(); });
  // The reply already names the redirect's target when it is told, so the
  // target is held against the address first asked for.
  QObject::connect(reply, &QNetworkReply::redirected, reply, [&d, reply](const QUrl& to) {
    const QUrl target = reply->url().resolved(to);
    if (!AcceptedUrl(target) || target.host() != d.host) {
      d.Stop("redirect to another place refused", FetchFailure::Refused);
    } else if (target.port(443) != d.port) {
      d.Stop("redirect to another port refused", FetchFailure::Refused);
    } else if (d.visited.contains(target)) {
      d.Stop("its redirects lead round in a loop", FetchFailure::Server);
    } else {
      d.visited.insert(target);
      emit reply->redirectAllowed();
    }
  });
  // The time-out above only counts a silence; this counts the whole answer.
  QTimer::singleShot(request.deadlineMs, reply, [&d, seconds = (request.deadlineMs + 999) / 1000] {
    d.Stop("no whole answer within " + std::to_string(seconds) + " seconds", FetchFailure::Connection);
  });
  QObject::connect(reply, &QNetworkReply::finished, reply, [&d] { d.Ended(); });
}

void HttpsFetch::Cancel() {
  impl_->cancelled = true;
  // The flag is acted on from the event loop, not inside the caller's handler.
  if (impl_->reply)
    QMetaObject::invokeMethod(
        impl_->reply.data(), [this] { impl_->Stop("cancelled", FetchFailure::Cancelled); }, Qt::QueuedConnection);
}

bool HttpsFetch::Busy() const { return impl_->reply != nullptr; }

}  // namespace tav::ui
