#include "cataloguesupport.h"

#include "preferencestore.h"
#include "standinbrowser.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>

namespace quorval {

namespace {

constexpr auto ThemeKey = "isDarkTheme";

// Runs the event loop until done() holds or 20 s have passed.
bool waitFor(const std::function<bool()> &done) {
  QDeadlineTimer deadline(20000);
  // Each pass waits at most 50 ms for events, so the deadline and done() are checked often; done()
  // is read once more afterwards, so a success at the deadline still counts.
  while (!done() && !deadline.hasExpired())
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
  return done();
}

} // namespace

CatalogueSupport::CatalogueSupport(std::function<void()> restore, QObject *parent)
    : QObject(parent), restoreOpener(std::move(restore)) {
  credentials.setMemoryOnly(true);
}

CatalogueSupport::~CatalogueSupport() {
  restoreBackend();
}

bool CatalogueSupport::useDemoBackend() {
  if (!demoClient) {
    auto backend = std::make_unique<local::LocalBackend>();
    if (!backend->start(local::LocalBackend::defaultContentDir(), state.filePath(QStringLiteral("demo"))))
      return false;
    auto client = std::make_unique<BackendClient>(BackendSettings{backend->url(), backend->anonKey()}, &credentials);
    bool initialized = false;
    client->initialize([&initialized]() { initialized = true; });
    // Returning here drops the backend and the client, so the next call starts afresh.
    if (!waitFor([&initialized]() { return initialized; }))
      return false;

    StandInBrowser browser;
    browser.install(QStringLiteral("asha.patel@example.com"));
    bool failed = false;
    // Destroying scope at the end of this block disconnects the handlers and the sign-in callback
    // before failed goes out of scope.
    QObject scope; // the waits below end with it
    connect(&browser, &StandInBrowser::linkReady, client.get(), &BackendClient::handleCallbackLink);
    connect(&browser, &StandInBrowser::failed, &scope, [&failed]() { failed = true; });
    connect(client.get(), &BackendClient::authError, &scope, [&failed]() { failed = true; });
    client->signInWithGoogle(&scope, [&failed](const QString &error) { failed = failed || !error.isEmpty(); });
    // The result is not used; hasSession() below decides.
    waitFor([&]() { return failed || client->hasSession(); });
    browser.uninstall();
    restoreOpener();
    if (!client->hasSession())
      return false;
    // Kept only once a session exists, so a failed attempt leaves demoClient null and the next
    // call tries again.
    demo = std::move(backend);
    demoClient = std::move(client);
  }
  // original is taken only on the first swap, so switching between the two backends still keeps
  // the test program's client for restoreBackend.
  if (!swapped)
    original = BackendClient::global();
  swapped = true;
  BackendClient::setGlobal(demoClient.get());
  return true;
}

bool CatalogueSupport::useFailingPaidBackend() {
  if (!failingClient) {
    auto server = std::make_unique<StandInServer>();
    if (!server->start())
      return false;
    server->setHandler([this](const std::shared_ptr<StandInServer::Exchange> &exchange) {
      if (exchange->target.startsWith("/rest/v1/app_settings")) {
        // Left unanswered; a later app_settings request replaces the one held.
        heldSettings = exchange;
        return;
      }
      // Parsing without exceptions gives a discarded value for a bad body, which is not an object,
      // so prefix stays empty and the request gets the 500.
      const auto body = nlohmann::ordered_json::parse(exchange->body.toStdString(), nullptr, false);
      const std::string prefix = body.is_object() ? body.value("prefix", std::string()) : std::string();
      if (exchange->target.startsWith("/storage/v1/object/list/papers") && prefix == "free")
        exchange->answer(200, R"([{"name":"1_12-05-2024_office_assistant_mock.json"},{"name":"x.json"}])");
      else
        exchange->answer(500, R"({"statusCode":"500","error":"internal","message":"listing failed"})");
    });
    failingClient = std::make_unique<BackendClient>(BackendSettings{server->url(), QStringLiteral("anon")}, nullptr);
    failing = std::move(server);
  }
  // Each call clears the recorded requests and the held exchange, so a test sees only its own
  // traffic.
  failing->requests.clear();
  heldSettings.reset();
  if (!swapped)
    original = BackendClient::global();
  swapped = true;
  BackendClient::setGlobal(failingClient.get());
  return true;
}

bool CatalogueSupport::answerSettings() {
  // Taking the exchange out means it is answered at most once; a second call finds null and
  // returns false.
  const auto exchange = std::exchange(heldSettings, nullptr);
  if (!exchange || exchange->answered())
    return false;
  exchange->answer(200, R"([{"setting_key":"app_notice_board","setting_value":"Late notice"},)"
                        R"({"setting_key":"app_quote_text","setting_value":"Late quote"}])");
  return true;
}

bool CatalogueSupport::settingsWaiting() const {
  return heldSettings && !heldSettings->answered();
}

void CatalogueSupport::restoreBackend() {
  if (!swapped)
    return;
  BackendClient::setGlobal(original);
  swapped = false;
}

QStringList CatalogueSupport::failingRequests() const {
  QStringList requests;
  if (failing)
    for (const QByteArray &request : failing->requests)
      requests << QString::fromUtf8(request);
  return requests;
}

bool CatalogueSupport::hasStoredTheme() const {
  return PreferenceStore::global().contains(QString::fromLatin1(ThemeKey));
}

bool CatalogueSupport::storedDarkTheme() const {
  return PreferenceStore::global().getBool(QString::fromLatin1(ThemeKey));
}

void CatalogueSupport::forgetStoredTheme() {
  PreferenceStore::global().remove(QString::fromLatin1(ThemeKey));
}

} // namespace quorval
