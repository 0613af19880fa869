/*
 * Serves canned answers over TLS from two loopback ports that share one answer map and one request
 * counter. The constructor writes a fresh certificate and key, points OpenSSL's default trust at
 * that certificate, then loads both back into the Qt configuration of the two servers. Each
 * accepted socket goes to Serve, which collects the request, looks up its path and writes the
 * answer in the manner its flags ask for. All of this runs from Qt signals, so a test must keep
 * the event loop turning to get an answer.
 */
#include "tests/update/local_https_server.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <QFile>
#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTimer>
#include <QUrl>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace tav::test {
namespace {

// A self-signed certificate for 127.0.0.1, as PEM files.
bool WriteCertificate(const std::string& certPath, const std::string& keyPath) {
  EVP_PKEY* key = EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256");
  X509* cert = X509_new();
  if (!key || !cert) return false;
  // Version numbers count from zero: 2 means X.509 v3, which the extensions below need.
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
  // Valid from an hour ago until a day from now.
  X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert), 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
  X509_set_issuer_name(cert, name);
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  // Clients connect by address, so the name check needs an IP entry; a host name such as localhost
  // does not match it.
  for (const char* ext : {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"}) {
    const std::string e(ext);
    const auto eq = e.find('=');
    X509_EXTENSION* x = X509V3_EXT_conf(nullptr, &ctx, e.substr(0, eq).c_str(), e.substr(eq + 1).c_str());
    if (!x) return false;
    X509_add_ext(cert, x, -1);
    X509_EXTENSION_free(x);
  }
  // The signature covers the fields set above, so signing comes last.
  X509_sign(cert, key, EVP_sha256());
  FILE* c = std::fopen(certPath.c_str(), "w");
  FILE* k = std::fopen(keyPath.c_str(), "w");
  const bool ok = c && k && PEM_write_X509(c, cert) == 1 &&
                  PEM_write_PrivateKey(k, key, nullptr, nullptr, 0, nullptr, nullptr) == 1;
  if (c) std::fclose(c);
  if (k) std::fclose(k);
  X509_free(cert);
  EVP_PKEY_free(key);
  return ok;
}

QByteArray ReadAll(const std::string& path) {
  QFile f(QString::fromStdString(path));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

struct LocalHttpsServer::Impl {
  QSslServer server, otherPort;
  std::map<std::string, LocalAnswer> answers;
  int requests = 0;
  bool listening = false;

  void Serve(QSslSocket* socket) {
    // One buffer per connection, kept alive by the handler, because a request may arrive in
    // several pieces.
    auto buffer = std::make_shared<QByteArray>();
    QObject::connect(socket, &QSslSocket::readyRead, socket, [this, socket, buffer] {
      *buffer += socket->readAll();
      const qsizetype end = buffer->indexOf("\r\n\r\n");
      if (end < 0) return;
      // "GET /a%20b HTTP/1.1" gives the path "/a b", so keys in the answer map are matched in
      // decoded form.
      const QList<QByteArray> first = buffer->left(buffer->indexOf("\r\n")).split(' ');
      const std::string path = first.size() > 1 ? QUrl::fromPercentEncoding(first[1]).toStdString() : "";
      // Counted before the lookup, so 404s and silent answers count too.
      ++requests;
      const auto it = answers.find(path);
      const LocalAnswer answer = it == answers.end() ? LocalAnswer{404, "<html>Not Found</html>"} : it->second;
      if (answer.silent) return;
      QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) + " Answer\r\n";
      // A cut-short body of 10 bytes is announced as 110, so the client sees the connection close
      // too early.
      const qsizetype announced = static_cast<qsizetype>(answer.body.size()) + (answer.cutShort ? 100 : 0);
      reply += "Content-Length: " + QByteArray::number(announced) + "\r\n";
      if (!answer.location.empty()) reply += "Location: " + QByteArray::fromStdString(answer.location) + "\r\n";
      reply += "Connection: close\r\n\r\n";
      if (answer.trickleMs > 0) {
        socket->write(reply);
        // The socket owns the timer, so a client that leaves ends the trickle. At 100 ms, a 3-byte
        // body is sent by 300 ms and the close follows at 400.
        auto* timer = new QTimer(socket);
        auto left = std::make_shared<QByteArray>(QByteArray::fromStdString(answer.body));
        QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, left] {
          if (left->isEmpty()) {
            timer->stop();
            socket->disconnectFromHost();
            return;
          }
          socket->write(left->left(1));
          left->remove(0, 1);
        });
        timer->start(answer.trickleMs);
        return;
      }
      reply += QByteArray::fromStdString(answer.body);
      socket->write(reply);
      // Closes only after the pending bytes are written.
      socket->disconnectFromHost();
    });
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
  }
};

LocalHttpsServer::LocalHttpsServer(const std::string& folder) : impl_(std::make_unique<Impl>()) {
  const std::string cert = folder + "/server.pem", key = folder + "/server.key";
  if (!WriteCertificate(cert, key)) return;
  // Only this process and its children trust the certificate.
  ::setenv("SSL_CERT_FILE", cert.c_str(), 1);
  QSslConfiguration config = QSslConfiguration::defaultConfiguration();
  config.setLocalCertificate(QSslCertificate(ReadAll(cert)));
  config.setPrivateKey(QSslKey(ReadAll(key), QSsl::Ec));
  config.setPeerVerifyMode(QSslSocket::VerifyNone);
  impl_->listening = true;
  for (QSslServer* server : {&impl_->server, &impl_->otherPort}) {
    server->setSslConfiguration(config);
    QObject::connect(server, &QTcpServer::pendingConnectionAvailable, server, [this, server] {
      while (auto* s = qobject_cast<QSslSocket*>(server->nextPendingConnection())) impl_->Serve(s);
    });
    // Port 0 lets the system pick a free port; both servers must listen for listening() to be
    // true.
    impl_->listening = impl_->listening && server->listen(QHostAddress::LocalHost, 0);
  }
}

// Defined here because unique_ptr needs the complete Impl to destroy it.
LocalHttpsServer::~LocalHttpsServer() = default;
bool LocalHttpsServer::listening() const { return impl_->listening; }
std::string LocalHttpsServer::origin() const {
  return "https://127.0.0.1:" + std::to_string(impl_->server.serverPort());
}
std::string LocalHttpsServer::otherPortOrigin() const {
  return "https://127.0.0.1:" + std::to_string(impl_->otherPort.serverPort());
}
// The live map: a change applies from the next request on, at both ports.
std::map<std::string, LocalAnswer>& LocalHttpsServer::answers() { return impl_->answers; }
int LocalHttpsServer::requests() const { return impl_->requests; }

}  // namespace tav::test
