/*
 * Runs the application inside the test process and drives its QML window. start builds a
 * BackendClient and a QQmlApplicationEngine, then waits for the first page. The query methods find
 * items by objectName below the window's content item and read the page stack's currentItem, depth
 * and busy properties. The client is installed as the global backend for the run and removed by
 * quit, which start calls first, so one harness can be started again. Actions poll through
 * waitFor, which runs the event loop every 20 ms until a condition holds or the deadline passes.
 */
#include "appharness.h"

#include "credentialstore.h"
#include "preferencestore.h"
#include "standinbrowser.h"
#include "startup.h"

#include <QDeadlineTimer>
#include <QTest>

namespace quorval {

namespace {

// The condition is checked before the deadline, so it returns true at once when the condition
// already holds, even with a zero timeout. qWait keeps timers, replies and bindings running
// between checks.
template <typename Condition> bool waitFor(Condition condition, int timeoutMs) {
  const QDeadlineTimer deadline(timeoutMs);
  while (!condition()) {
    if (deadline.hasExpired())
      return false;
    QTest::qWait(20);
  }
  return true;
}

} // namespace

AppHarness::AppHarness(BackendSettings settings, CredentialStore &credentials, PreferenceStore &preferences)
    : settings(std::move(settings)), credentials(credentials), preferences(preferences) {}

AppHarness::~AppHarness() {
  quit();
}

bool AppHarness::start() {
  // Tearing down the earlier run first keeps a second start from leaving two engines or two
  // clients alive.
  quit();
  backend = std::make_unique<BackendClient>(settings, &credentials);
  backend->setTransferTimeout(transferTimeoutMs);
  BackendClient::setGlobal(backend.get());
  engine = std::make_unique<QQmlApplicationEngine>();
  prepareEngine(*engine);
  // The connection is made before showApplication creates the root object, otherwise the window
  // would never be recorded in shown.
  connect(engine.get(), &QQmlApplicationEngine::objectCreated, this, [this](QObject *object, const QUrl &) {
    if (auto *window = qobject_cast<QQuickWindow *>(object))
      shown = window;
  });
  bool ready = false;
  showApplication(*engine, *backend, preferences, [&ready](QObject *root) { ready = root != nullptr; });
  // ready only says the root object was created. The wait also needs the window exposed, the page
  // stack idle and a current page.
  return waitFor([&]() { return ready && shown && shown->isExposed() && settled() && top(); }, 15000);
}

void AppHarness::quit() {
  engine.reset();
  // The global pointer is cleared only while it still points at this harness's client, so another
  // client installed meanwhile is left in place.
  if (backend && BackendClient::global() == backend.get())
    BackendClient::setGlobal(nullptr);
  backend.reset();
  QTest::qWait(50); // deferred deletions
}

QQuickItem *AppHarness::find(const QString &name, QQuickItem *within) const {
  // With no within, the search starts at the window's content item, and it returns null before any
  // window has been shown.
  return findItem(within ? within : (shown ? shown->contentItem() : nullptr), name);
}

QQuickItem *AppHarness::top() const {
  QQuickItem *stack = find(QStringLiteral("pageStack"));
  return stack ? stack->property("currentItem").value<QQuickItem *>() : nullptr;
}

QString AppHarness::topName() const {
  return top() ? top()->objectName() : QString();
}

int AppHarness::depth() const {
  QQuickItem *stack = find(QStringLiteral("pageStack"));
  return stack ? stack->property("depth").toInt() : -1;
}

bool AppHarness::settled() const {
  QQuickItem *stack = find(QStringLiteral("pageStack"));
  return stack && !stack->property("busy").toBool();
}

QQuickItem *AppHarness::railPage() const {
  QQuickItem *loader = top() ? find(QStringLiteral("pageLoader"), top()) : nullptr;
  return loader ? loader->property("item").value<QQuickItem *>() : nullptr;
}

// An item counts as clickable only if it is enabled and has width, every ancestor is visible and
// not fully transparent, and its centre lies inside the window, where clickAt will press.
bool AppHarness::clickable(QQuickItem *item) {
  if (!item || !item->isEnabled() || item->width() <= 0)
    return false;
  for (QQuickItem *up = item; up; up = up->parentItem())
    if (!up->isVisible() || up->opacity() <= 0)
      return false;
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  const QQuickWindow *window = item->window();
  return window && centre.x() >= 0 && centre.y() >= 0 && centre.x() < window->width() && centre.y() < window->height();
}

bool AppHarness::click(const QString &name, QQuickItem *within, int timeoutMs) {
  QQuickItem *item = nullptr;
  // item is reassigned on each poll, so the click goes to the item found when the condition first
  // held.
  if (!waitFor([&]() { return clickable(item = find(name, within)); }, timeoutMs)) {
    qWarning("cannot click %s", qPrintable(name));
    return false;
  }
  clickAt(item);
  return true;
}

void AppHarness::clickAt(QQuickItem *item) {
  // qWait(0) runs pending events before the centre is mapped, so the press lands where the item is
  // now.
  QTest::qWait(0);
  const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
  QTest::mouseClick(shown, Qt::LeftButton, {}, centre.toPoint());
}

bool AppHarness::waitForTop(const QString &page, int timeoutMs) {
  if (waitFor([&]() { return topName() == page && settled(); }, timeoutMs))
    return true;
  qWarning("%s shows instead of %s", qPrintable(topName()), qPrintable(page));
  return false;
}

bool AppHarness::selectRail(int destination) {
  // The button name is built from the number, so 2 gives railDestination2. After the click it
  // waits until the loaded page has a screenState object.
  return click(QStringLiteral("railDestination%1").arg(destination)) &&
         waitFor([&]() { return railPage() && railPage()->property("screenState").value<QObject *>(); }, 10000);
}

bool AppHarness::signInThroughTheScreen() {
  if (!waitForTop(QStringLiteral("AuthScreen")))
    return false;
  StandInBrowser browser;
  browser.install();
  connect(&browser, &StandInBrowser::linkReady, backend.get(), &BackendClient::handleCallbackLink);
  return click(QStringLiteral("signInButton")) && waitForTop(QStringLiteral("MainScreen")) && backend->hasSession();
}

QString AppHarness::message() const {
  QQuickItem *bar = find(QStringLiteral("messageBar"));
  // A hidden bar gives empty text even if its text item still holds an earlier message.
  if (!bar || !bar->isVisible())
    return {};
  QQuickItem *text = find(QStringLiteral("messageBarText"), bar);
  return text ? text->property("text").toString() : QString();
}

} // namespace quorval
