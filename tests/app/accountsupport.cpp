#include "accountsupport.h"

#include "backendclient.h"
#include "credentialstore.h"
#include "localbackend.h"
#include "standinbrowser.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTest>

namespace {

// Each account's pyqs_user value is what the profile row query finds: one row, a row with a null
// name, nothing, or two rows.
constexpr auto Accounts = R"([
  {"id": "a-row", "email": "row@example.com", "user_metadata": {"name": "Account Name"},
   "pyqs_user": {"name": "Row Name", "email": "row@example.com"}},
  {"id": "a-null", "email": "nullname@example.com", "user_metadata": {"name": "Account Name"},
   "pyqs_user": {"name": null, "email": "nullname@example.com"}},
  {"id": "a-full", "email": "fullname@example.com", "user_metadata": {"full_name": "Full Name Only"}},
  {"id": "a-two", "email": "tworows@example.com", "user_metadata": {"name": "Account Name"},
   "pyqs_user": [{"name": "One", "email": "tworows@example.com"}, {"name": "Two", "email": "tworows@example.com"}]}
])";

} // namespace

AccountSupport::AccountSupport(std::function<void()> restore, QObject *parent)
    : QObject(parent), restoreBrowser(std::move(restore)) {}

AccountSupport::~AccountSupport() {
  restore();
}

bool AccountSupport::start() {
  // Once a client exists, later calls reuse it without starting another backend.
  if (client)
    return true;
  const QDir root(dir.path());
  if (!root.mkpath(QStringLiteral("content/papers/free")) || !root.mkpath(QStringLiteral("content/papers/paid")) ||
      !quorval::testfiles::write(root.filePath(QStringLiteral("content/accounts.json")), Accounts) ||
      !quorval::testfiles::write(root.filePath(QStringLiteral("content/app_settings.json")), "[]")) {
    qWarning("the local backend's content could not be written");
    return false;
  }
  backend = std::make_unique<quorval::local::LocalBackend>();
  QString error;
  if (!backend->start(root.filePath(QStringLiteral("content")), root.filePath(QStringLiteral("state")), 0, &error)) {
    qWarning("the local backend did not start: %s", qPrintable(error));
    return false;
  }
  credentials = std::make_unique<quorval::CredentialStore>();
  credentials->setMemoryOnly(true);
  client = std::make_unique<quorval::BackendClient>(quorval::BackendSettings{backend->url(), backend->anonKey()},
                                                    credentials.get());
  bool ready = false;
  client->initialize([&ready]() { ready = true; });
  // Waits up to 10 s for the initialize callback; capturing ready by reference holds because
  // qWaitFor returns before start does.
  return QTest::qWaitFor([&ready]() { return ready; }, 10000);
}

bool AccountSupport::signIn(const QString &account) {
  if (!start())
    return false;
  // previous is recorded only when this client is swapped in, so repeated sign-ins keep the test
  // program's client to hand back.
  if (quorval::BackendClient::global() != client.get()) {
    previous = quorval::BackendClient::global();
    quorval::BackendClient::setGlobal(client.get());
  }
  // Signing out first means each sign-in starts from no session, so the address check below tests
  // the account just asked for.
  if (client->hasSession())
    client->signOut();
  const QString failure = quorval::StandInBrowser::signIn(*client, account, 15000);
  restoreBrowser();
  if (!client->hasSession() || client->currentUser()->email != account) {
    qWarning("the sign-in as %s did not work: %s", qPrintable(account), qPrintable(failure));
    return false;
  }
  return true;
}

void AccountSupport::restore() {
  // Acts only while this client holds the process-wide slot, so a second call, or one after
  // another swap, changes nothing.
  if (client && quorval::BackendClient::global() == client.get()) {
    if (client->hasSession())
      client->signOut();
    quorval::BackendClient::setGlobal(previous);
  }
}

bool AccountSupport::hasSession() const {
  return client && client->hasSession();
}

int AccountSupport::requestCount() const {
  return backend ? backend->requestCount() : 0;
}
