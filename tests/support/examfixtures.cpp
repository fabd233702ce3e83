/*
 * Builds exam inputs that need no network. MemoryPaperSource answers signed-address and download
 * requests synchronously from the bytes it holds, and the demo and picture papers supply those
 * bytes. attempt routes a paper through such a source, so the screen loads it as it would after a
 * download. review prepares the questions up front and passes them with responses, so it uses no
 * source. Both states get C++ ownership, so the JavaScript engine does not collect them.
 */
#include "examfixtures.h"

#include "paperloader.h"
#include "responses.h"

#include <QBuffer>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QJSEngine>

namespace quorval::fixtures {

void MemoryPaperSource::signedUrl(const QString &filePath, int, QObject *, std::function<void(Result<QString>)> done) {
  // The address is only a label, because download ignores its url and hands back the held bytes
  // with status 200.
  done(QStringLiteral("http://127.0.0.1:9/storage/v1/object/sign/papers/") + filePath);
}

void MemoryPaperSource::download(const QUrl &, QObject *, std::function<void(PaperDownload)> done) {
  done(PaperDownload{200, bytes, QString()});
}

QByteArray demoPaper() {
  // QUORVAL_DEMO_PAPERS is joined to the literal by the preprocessor, and a missing file ends the
  // run through qFatal rather than yielding an empty paper.
  QFile file(QStringLiteral(QUORVAL_DEMO_PAPERS "/free/1_12-05-2024_office_assistant_mock.json"));
  if (!file.open(QIODevice::ReadOnly))
    qFatal("the demo paper is missing");
  return file.readAll();
}

QString demoPaperPath() {
  return QStringLiteral("free/1_12-05-2024_office_assistant_mock.json");
}

QString dataImage(const QColor &color, int width, int height) {
  QImage image(width, height, QImage::Format_ARGB32);
  image.fill(color);
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  // The PNG bytes are base64-encoded behind a data:image/png prefix, so the picture travels inside
  // the paper's own text.
  return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

QByteArray picturePaper() {
  const std::string blue = dataImage(QColor(0x0D, 0x6E, 0xFD)).toStdString();
  // Distinct colours let a test tell the pictures apart, and orange is 200 by 100 instead of the
  // 120 by 60 default.
  const std::string orange = dataImage(QColor(0xFF, 0x98, 0x00), 200, 100).toStdString();
  const std::string green = dataImage(QColor(0x4C, 0xAF, 0x50)).toStdString();
  Json questions = Json::array();
  Json first = Json::object();
  first["id"] = 61;
  first["section"] = "Gujarati Comprehension";
  first["passageText"] =
      "<p>નીચેનો ફકરો વાંચી પ્રશ્નોના જવાબ આપો. The chart below shows the rainfall of five districts.</p>";
  first["passageImage"] = orange;
  first["questionText"] = "<p>Which colour is the <b>first</b> picture?</p>";
  first["optA"] = blue;
  // optB has two spaces before its data address, so the paper includes an image option with
  // surrounding whitespace.
  first["optB"] = "  " + green;
  first["optC"] = "Both of them<br/>are the same";
  first["optD"] = "<p>This one: <img src=\"" + orange + "\"></p>";
  first["correctAnswer"] = "A";
  questions.push_back(first);
  Json second = Json::object();
  second["id"] = 62;
  second["section"] = "Gujarati Comprehension";
  second["questionText"] = "<p>Look at the picture <img src=\"" + green + "\"> and choose.</p>";
  second["questionImage"] = blue;
  // The second question gives its options as an array instead of optA to optD keys.
  second["options"] = Json::array({"Green", "Blue", "Orange", "None"});
  second["correctAnswer"] = "A";
  questions.push_back(second);
  Json third = Json::object();
  third["id"] = 63;
  third["section"] = "English Comprehension";
  // The third question's picture points at a file expected not to load.
  third["question"] = "A question with a broken picture: <img src=\"http://127.0.0.1:9/missing.png\">";
  third["optA"] = "yes";
  third["optB"] = "no";
  third["optC"] = "maybe";
  third["optD"] = "never";
  third["correctAnswer"] = "B";
  questions.push_back(third);
  return QByteArray::fromStdString(questions.dump());
}

CbtSimulatorScreenState *attempt(QObject *owner, const QByteArray &paper, const QString &examName, int initialIndex) {
  ExamLaunch launch;
  launch.examName = examName;
  launch.filePath = demoPaperPath();
  // A negative initialIndex leaves the launch's default start index untouched.
  if (initialIndex >= 0)
    launch.initialIndex = initialIndex;
  // The source is made without a parent and reparented once the state exists, so it is deleted
  // with the state that needs it at construction.
  auto *source = new MemoryPaperSource(paper, nullptr);
  auto *state = new CbtSimulatorScreenState(std::move(launch), source, owner);
  source->setParent(state);
  QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
  return state;
}

CbtSimulatorScreenState *review(QObject *owner, const QByteArray &paper, const QString &examName,
                                const std::map<int, QString> &answers) {
  // qFatal stops the run when the bytes do not prepare, so a broken fixture never shows as an
  // empty review.
  paper::Prepared prepared = paper::prepare(std::string_view(paper.constData(), paper.size()));
  if (!prepared.ok())
    qFatal("the review paper does not load");
  auto responses = std::make_shared<ResponseMap>(freshResponses(prepared.questions->size()));
  // Every question starts as NotAnswered, then the answers map overwrites ans and status for the
  // indices it names.
  for (std::size_t i = 0; i < prepared.questions->size(); ++i)
    (*responses)[int(i)]["status"] = status::NotAnswered;
  for (const auto &[index, letter] : answers) {
    (*responses)[index]["ans"] = letter.toStdString();
    (*responses)[index]["status"] = status::Answered;
  }
  ExamLaunch launch;
  launch.examName = examName;
  launch.filePath = demoPaperPath();
  launch.isReviewMode = true;
  launch.preloadedQuestions = prepared.questions;
  launch.savedResponses = responses;
  // No paper source is passed, because the questions already travel in the launch.
  auto *state = new CbtSimulatorScreenState(std::move(launch), nullptr, owner);
  QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
  return state;
}

} // namespace quorval::fixtures
