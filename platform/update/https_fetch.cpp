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
  // Which Start the running request and its deadline belong to.
  int generation = 0;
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
    // A redirect's own page is no part of the file.
    if (status >= 300) return (void)reply->readAll();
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
    } else if (reply->error() == QNetworkReply::OperationCanceledError) {
      fail("no byte for " + std::to_string(timeoutMs / 1000) + " seconds", Connection);
    } else if (status >= 300 && status < 400) {
      const QVariant to = reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
      if (!to.isValid()) {
        fail("redirect to another place refused", Refused);
      } else if (Redirect(reply->url().resolved(to.toUrl()))) {
        return;
      } else {
        fail(failure, failureKind);
      }
    } else if (status >= 200 && status < 300) {
      // A 2xx whose body broke off, or came shorter than announced, is a
      // file cut short, not a success.
      if (reply->error() != QNetworkReply::NoError || (length.isValid() && length.toLongLong() != body.size())) {
        fail("the answer was cut short", CutShort);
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

  // Follows a redirect on the host and port first asked for, as a new
  // request of its own; false, with the failure set, when it may not be.
  bool Redirect(const QUrl& target) {
    if (!AcceptedUrl(target) || target.host() != host) {
      failure = "redirect to another place refused";
      failureKind = FetchFailure::Refused;
    } else if (target.port(443) != port) {
      failure = "redirect to another port refused";
      failureKind = FetchFailure::Refused;
    } else if (visited.contains(target)) {
      failure = "its redirects lead round in a loop";
      failureKind = FetchFailure::Server;
    } else if (visited.size() > kMostRedirects) {
      failure = "it sends the request on through more than " + std::to_string(kMostRedirects) + " redirects";
      failureKind = FetchFailure::Server;
    } else {
      visited.insert(target);
      reply->disconnect();
      reply->deleteLater();
      body.clear();
      Send(target);
      return true;
    }
    return false;
  }

  void Send(const QUrl& url) {
    QNetworkRequest r(url);
    r.setTransferTimeout(timeoutMs);
    r.setSslConfiguration(TrustedConfiguration());
    r.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    reply = manager.get(r);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { Take(); });
    QObject::connect(reply, &QNetworkReply::finished, reply, [this] { Ended(); });
  }
};

// Redirects are followed by the fetch itself, each checked before it is.
HttpsFetch::HttpsFetch() : impl_(std::make_unique<Impl>()) {
  impl_->manager.setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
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
  d.Send(url);
  // The time-out of a request only counts a silence; this counts the whole
  // answer, redirects and all.
  QTimer::singleShot(
      request.deadlineMs, &d.manager, [&d, generation = ++d.generation, seconds = (request.deadlineMs + 999) / 1000] {
        if (d.generation == generation && d.reply)
          d.Stop("no whole answer within " + std::to_string(seconds) + " seconds", FetchFailure::Connection);
      });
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
