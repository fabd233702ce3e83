#pragma once

// Exam screens without the network, for the tests and the gallery: a paper source answering from
// memory, the demo paper, a small paper with passages and pictures, and states made from them.

#include "cbtsimulatorscreenstate.h"

#include <QByteArray>
#include <QObject>

namespace quorval::fixtures {

// Answers every signed-address request and download at once with the bytes it holds.
class MemoryPaperSource : public QObject, public PaperSource {
public:
  MemoryPaperSource(QByteArray paper, QObject *parent) : QObject(parent), bytes(std::move(paper)) {}
  void signedUrl(const QString &filePath, int, QObject *, std::function<void(Result<QString>)> done) override;
  void download(const QUrl &, QObject *, std::function<void(PaperDownload)> done) override;

private:
  QByteArray bytes;
};

// The 90-question demo paper (demo/papers/free/1_12-05-2024_office_assistant_mock.json).
[[nodiscard]] QByteArray demoPaper();
[[nodiscard]] QString demoPaperPath(); // its path in the bucket
// A picture as an inline data address (a small PNG of one colour).
[[nodiscard]] QString dataImage(const QColor &color, int width = 120, int height = 60);
// Four questions: a passage with text and picture, image options (data addresses), an option with
// an <img> inside its HTML, a question picture, and a line break inside an option.
[[nodiscard]] QByteArray picturePaper();

// A timed attempt of paper, not started: the screen starts it and it loads at once.
[[nodiscard]] CbtSimulatorScreenState *attempt(QObject *owner, const QByteArray &paper, const QString &examName,
                                               int initialIndex = -1);
// Review mode over paper with the given answers (index -> letter; others unanswered).
[[nodiscard]] CbtSimulatorScreenState *review(QObject *owner, const QByteArray &paper, const QString &examName,
                                              const std::map<int, QString> &answers);

} // namespace quorval::fixtures
