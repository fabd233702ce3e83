/*
 * Adapts the backend client to PaperSource: signed addresses are passed straight through, and
 * download replies are repacked into PaperDownload.
 */
#include "backendpapersource.h"

#include "backendclient.h"
#include "paperloader.h"

namespace quorval {

void BackendPaperSource::signedUrl(const QString &filePath, int expiresIn, QObject *context,
                                   std::function<void(Result<QString>)> done) {
  backend->createSignedUrl(filePath, expiresIn, context, std::move(done));
}

void BackendPaperSource::download(const QUrl &url, QObject *context, std::function<void(PaperDownload)> done) {
  backend->download(
      url, context,
      [done](BackendClient::Download d) {
        // The fields are copied in order: status, body, transport error text, and the too-large
        // flag; paper::MaxBytes is the download bound passed to the client.
        done(PaperDownload{d.status, d.body, d.error, d.tooLarge});
      },
      paper::MaxBytes);
}

} // namespace quorval
