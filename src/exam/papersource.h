#pragma once

#include "result.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace quorval {

// One download of a paper file: the status code and body, or status 0 and the transport error.
struct PaperDownload {
  int status = 0;
  QByteArray body;
  QString transportError;
  bool tooLarge = false; // the source stopped at the largest paper the exam accepts
};

// Where the exam screen gets a paper file from. The application's implementation goes through
// the backend client; tests and tools bring their own. Callbacks run on the calling thread, at
// most once, and never after context has been destroyed.
class PaperSource {
public:
  virtual ~PaperSource() = default;
  // The full download address of an object of bucket "papers", or the error's text.
  virtual void signedUrl(const QString &filePath, int expiresIn, QObject *context,
                         std::function<void(Result<QString>)> done) = 0;
  // A GET without extra headers.
  virtual void download(const QUrl &url, QObject *context, std::function<void(PaperDownload)> done) = 0;
};

} // namespace quorval
