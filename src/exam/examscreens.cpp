/*
 * Builds exam screen states for QML and asks the shell to open the exam screen. createState and
 * open(ExamLaunch) both go through makeState, which attaches a paper source over the global
 * backend client when there is one. stateFor builds a state without any source. The open overloads
 * end by emitting openRequested with a property map and leave the push to whoever listens. A
 * screen later takes ownership of an unparented state through adopt. saveBookmark, shareText and
 * preloadImages are separate helpers for the screen.
 */
#include "examscreens.h"

#include "applinks.h"
#include "backendclient.h"
#include "backendpapersource.h"
#include "colorcodes.h"
#include "messagecenter.h"
#include "preferencestore.h"
#include "saveddoubts.h"

#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>

namespace quorval {

namespace {

// The paper source of one screen's state, dying with it.
class OwnedPaperSource : public QObject, public BackendPaperSource {
public:
  OwnedPaperSource(BackendClient *client, QObject *parent) : QObject(parent), BackendPaperSource(client) {}
};

} // namespace

ExamScreens &ExamScreens::global() {
  // Allocated on the first call and never deleted, so the reference handed to QML and C++ stays
  // valid until the process exits.
  static ExamScreens *instance = new ExamScreens; // lives as long as the process
  return *instance;
}

// The QML engine calls this factory for the singleton. Both engine arguments are ignored, so every
// engine gets the same process-wide instance.
ExamScreens *ExamScreens::create(QQmlEngine *, QJSEngine *) {
  ExamScreens *instance = &global();
  // C++ ownership keeps the JavaScript garbage collector from deleting the shared instance when a
  // QML reference to it goes away.
  QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
  return instance;
}

CbtSimulatorScreenState *ExamScreens::createState(QObject *owner, const QString &examName, const QString &filePath,
                                                  bool isReviewMode, int initialIndex) const {
  ExamLaunch launch;
  launch.examName = examName;
  launch.filePath = filePath;
  launch.isReviewMode = isReviewMode;
  // A negative index leaves initialIndex at its default, so -1 from QML means there is no starting
  // question.
  if (initialIndex >= 0)
    launch.initialIndex = initialIndex;
  return makeState(owner, std::move(launch));
}

CbtSimulatorScreenState *ExamScreens::makeState(QObject *owner, ExamLaunch launch) {
  BackendClient *client = BackendClient::global();
  // The source is made without a parent because the state does not exist yet. Without a backend
  // client the state gets no source at all.
  auto *source = client ? new OwnedPaperSource(client, nullptr) : nullptr;
  auto *state = new CbtSimulatorScreenState(std::move(launch), source, owner);
  if (source)
    source->setParent(state); // dies with the state, after it has closed
  // The state is created in C++ but handed to QML, so its ownership is pinned to C++ to stop the
  // JavaScript engine from collecting it while it is still in use.
  QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
  return state;
}

CbtSimulatorScreenState *ExamScreens::stateFor(QObject *owner, ExamLaunch launch) {
  // No backend client is looked up and no source is attached.
  auto *state = new CbtSimulatorScreenState(std::move(launch), nullptr, owner);
  QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
  return state;
}

bool ExamScreens::saveBookmark(CbtSimulatorScreenState *state) const {
  // Refuses while loading, after a failure or with an empty paper, so the lookup below has a
  // question to read.
  if (!state || state->isLoading() || state->hasFailed() || state->questionCount() == 0)
    return false;
  const int index = state->currentIndex();
  const Json &question = (*state->questionList())[static_cast<std::size_t>(index)];
  // The question, exam name, file path and index go to the saved-doubt store. A failed write
  // returns false before any message is shown.
  if (!saveddoubts::append(PreferenceStore::global(), question, state->examName().toStdString(),
                           state->filePath().toStdString(), index))
    return false;
  MessageCenter::global().show(QStringLiteral("⭐ ડાઉટ સેવ થઈ ગયો!"), QColor::fromRgba(colorcodes::SuccessBar),
                               SavedMessageMs);
  return true;
}

QString ExamScreens::shareText(const QString &examName) const {
  // Joins fixed text, the exam name as given and the website address taken from AppLinks.
  return QStringLiteral("Hey! I am solving ") + examName +
         QStringLiteral(" on Quorval Pyq App. Download the app now for real TCS pattern CBT mock tests! ") +
         AppLinks::global().website().toString();
}

void ExamScreens::preloadImages(QObject *context, const QStringList &urls) const {
  // qmlEngine gives null for an object that no QML engine created, and then nothing is fetched.
  QQmlEngine *engine = qmlEngine(context);
  if (!engine)
    return;
  QNetworkAccessManager *network = engine->networkAccessManager();
  for (const QString &address : urls) {
    const QUrl url(address);
    // Invalid addresses and every scheme other than http or https are skipped, for example a data:
    // or file: address.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
      continue;
    QNetworkRequest request(url);
    // PreferCache lets an address that is already cached be served from the cache instead of being
    // fetched again.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(constants::NetworkTimeoutMs);
    QNetworkReply *reply = network->get(request);
    // The body lands in the cache; nothing else wants it.
    connect(reply, &QNetworkReply::finished, reply, &QObject::deleteLater);
  }
}

void ExamScreens::open(const QVariantMap &launch) {
  QVariantMap properties;
  // Only the four launch keys are copied. A missing examName or filePath becomes an empty string,
  // and a missing isReviewMode becomes false.
  properties.insert(QStringLiteral("examName"), launch.value(QStringLiteral("examName")).toString());
  properties.insert(QStringLiteral("filePath"), launch.value(QStringLiteral("filePath")).toString());
  properties.insert(QStringLiteral("isReviewMode"), launch.value(QStringLiteral("isReviewMode")).toBool());
  bool ok = false;
  // toInt reports a missing or non-numeric value through ok. Such a value, for example "abc",
  // becomes -1, the same "none" that createState understands.
  const int index = launch.value(QStringLiteral("initialIndex")).toInt(&ok);
  properties.insert(QStringLiteral("initialIndex"), ok ? index : -1);
  Q_EMIT openRequested(properties);
}

void ExamScreens::open(ExamLaunch launch) {
  // With a null owner the state has no parent until the opened screen calls adopt.
  open(makeState(nullptr, std::move(launch)));
}

void ExamScreens::open(CbtSimulatorScreenState *state) {
  // The map carries only the state, under screenState, in place of the launch keys.
  Q_EMIT openRequested({{QStringLiteral("screenState"), QVariant::fromValue(state)}});
}

void ExamScreens::adopt(QObject *screen, QObject *state) const {
  // A state that already has a parent keeps it, so adopt never takes a state away from the owner
  // it was given at creation.
  if (screen && state && !state->parent())
    state->setParent(screen);
}

} // namespace quorval
