#include "backendpapersource.h"

#include "backendclient.h"

namespace quorval {

void BackendPaperSource::signedUrl(const QString &filePath, int expiresIn, QObject *context,
                                   std::function<void(QString url, QString error)> done) {
  backend->createSignedUrl(filePath, expiresIn, context, [done](Result<QString> result) {
    if (result.ok())
      done(result.value(), QString());
    else
      done(QString(), result.error());
  });
}

void BackendPaperSource::download(const QUrl &url, QObject *context,
                                  std::function<void(int status, QByteArray body, QString transportError)> done) {
  backend->download(
      url, context, [done](BackendClient::Download d) { done(d.status, d.body, d.error); }, paper::MaxBytes);
}

} // namespace quorval
