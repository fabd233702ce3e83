#pragma once

#include "papersource.h"

namespace quorval {

class BackendClient;

// Fetches paper files through the backend client: a signed address of bucket "papers", then a
// plain download bounded by the paper size limit.
class BackendPaperSource : public PaperSource {
public:
  explicit BackendPaperSource(BackendClient *client) : backend(client) {}

  void signedUrl(const QString &filePath, int expiresIn, QObject *context,
                 std::function<void(Result<QString>)> done) override;
  void download(const QUrl &url, QObject *context, std::function<void(PaperDownload)> done) override;

private:
  BackendClient *backend;
};

} // namespace quorval
