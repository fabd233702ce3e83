/*
 * Drives the exam loader end to end against a backend started in process, covering signed address,
 * download and preparation. initTestCase starts the server and builds a client over a memory-only
 * credential store. It then signs in by replacing the URL opener with a handler that fetches the
 * authorize page itself. The client and network manager are shared by every test, so that sign-in
 * must succeed first. Each test opens papers through open(), which starts a screen state, gathers
 * its messages and waits for loading to end.
 */
#include "backendclient.h"
#include "backendpapersource.h"
#include "cbtsimulatorscreenstate.h"
#include "credentialstore.h"
#include "localbackend.h"
#include "urlopener.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QUuid>
#include <QtTest>

using namespace quorval;
using nlohmann::ordered_json;

namespace {

// Hands out signed addresses whose token has been tampered with.
class TamperedSource : public BackendPaperSource {
public:
  using BackendPaperSource::BackendPaperSource;
  // Appends "x" to each successful signed address so its token no longer verifies. Failed results
  // are passed through unchanged.
  void signedUrl(const QString &filePath, int expiresIn, QObject *context,
                 std::function<void(Result<QString>)> done) override {
    BackendPaperSource::signedUrl(filePath, expiresIn, context, [done](Result<QString> address) {
      done(address.ok() ? Result<QString>(address.value() + QStringLiteral("x")) : address);
    });
  }
};

} // namespace

// The exam screen's loader over the real network path: signed address, download, preparation.
class TestPaperFetch : public QObject {
  Q_OBJECT

  QTemporaryDir state;
  local::LocalBackend server;
  // A fresh UUID in the name keeps runs from sharing stored credentials.
  CredentialStore credentials{QStringLiteral("QuorvalTest-") + QUuid::createUuid().toString(QUuid::WithoutBraces)};
  std::unique_ptr<BackendClient> client;
  QNetworkAccessManager nam;

  struct Outcome {
    std::unique_ptr<CbtSimulatorScreenState> exam;
    QStringList messages;
  };
  // Builds a launch for the given path, collects every message signal and starts loading. It waits
  // up to 20 s, and qFatal aborts the whole run if loading never ends.
  Outcome open(const QString &filePath, PaperSource &source) {
    Outcome out;
    ExamLaunch launch;
    launch.examName = QStringLiteral("Demo");
    launch.filePath = filePath;
    out.exam = std::make_unique<CbtSimulatorScreenState>(launch, &source);
    QObject::connect(out.exam.get(), &CbtSimulatorScreenState::message,
                     [&messages = out.messages](const QString &m) { messages << m; });
    out.exam->start();
    if (!QTest::qWaitFor([&] { return !out.exam->isLoading(); }, 20000))
      qFatal("the paper never finished loading");
    return out;
  }

private Q_SLOTS:
  void initTestCase() {
    QString error;
    QVERIFY2(server.start(local::LocalBackend::defaultContentDir(), state.path(), 0, &error), qPrintable(error));
    credentials.setMemoryOnly(true);
    client = std::make_unique<BackendClient>(BackendSettings{server.url(), server.anonKey()}, &credentials);
    // Sign in as the first demo account through the authorize page.
    UrlOpener::global().setHandler([this](const QUrl &url) {
      QUrl hinted = url;
      QUrlQuery q(hinted);
      q.addQueryItem(QStringLiteral("login_hint"), server.accounts().first());
      hinted.setQuery(q);
      QNetworkRequest request(hinted);
      request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
      QNetworkReply *reply = nam.get(request);
      connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        client->handleCallbackLink(QUrl(QString::fromUtf8(reply->rawHeader("Location"))));
      });
      return true;
    });
    // The sign-in callback is ignored. Success is detected by polling hasSession for up to 10 s.
    client->signInWithGoogle(this, [](QString) {});
    QVERIFY(QTest::qWaitFor([&] { return client->hasSession(); }, 10000));
  }

  // Every .json entry in the free listing must load with no message and at least one question. Its
  // first question must be not-ans and its clock must run. Papers with 90 questions must have the
  // five sections in this order, and at least one such paper must exist.
  void everyDemoPaperLoads() {
    std::optional<Result<ordered_json>> listing;
    client->listPapers(QStringLiteral("free"), this, [&](Result<ordered_json> r) { listing.emplace(r); });
    QVERIFY(QTest::qWaitFor([&] { return listing.has_value(); }, 10000));
    QVERIFY(listing->ok());
    BackendPaperSource source(client.get());
    int full = 0;
    for (const auto &entry : listing->value()) {
      const QString name = QString::fromStdString(entry.at("name").get<std::string>());
      if (!name.endsWith(QLatin1String(".json")))
        continue;
      Outcome o = open(QStringLiteral("free/") + name, source);
      QVERIFY2(o.messages.isEmpty(), qPrintable(name + ": " + o.messages.join(' ')));
      QVERIFY(o.exam->questionCount() > 0);
      QCOMPARE(o.exam->statusAt(0), QStringLiteral("not-ans"));
      QVERIFY(o.exam->isClockRunning());
      if (o.exam->questionCount() == 90) {
        ++full;
        QCOMPARE(o.exam->sections(), QStringList({"Maths & Reasoning", "Constitution", "Current Affairs",
                                                  "Gujarati Comprehension", "English Comprehension"}));
      }
    }
    QVERIFY(full >= 1);
  }

  // Three failures are checked: a missing file, a tampered signature, and a path whose ".."
  // segments climb out of the folder. Each must end loading with exactly one message starting
  // "Error: ". The tampered signature yields the fixed failure text, with no questions and a
  // stopped clock.
  void failuresEndLoadingWithTheirMessage() {
    BackendPaperSource source(client.get());
    Outcome missing = open(QStringLiteral("free/no-such-paper.json"), source);
    QCOMPARE(missing.messages.size(), 1);
    QVERIFY(missing.messages.first().startsWith(QLatin1String("Error: ")));
    QVERIFY(missing.messages.first().size() > 7);
    QCOMPARE(missing.exam->questionCount(), 0);
    QVERIFY(!missing.exam->isClockRunning());

    TamperedSource tampered(client.get());
    Outcome refused =
        open(QStringLiteral("paid/") + QStringLiteral("2_21-01-2024_senior_clerk_full_mock.json"), tampered);
    QCOMPARE(refused.messages, QStringList{QStringLiteral("Error: Exception: Failed to load paper.")});
    QVERIFY(!refused.exam->isClockRunning());

    Outcome outside = open(QStringLiteral("free/../../accounts.json"), source);
    QCOMPARE(outside.messages.size(), 1);
    QVERIFY(outside.messages.first().startsWith(QLatin1String("Error: ")));
  }
};

QTEST_MAIN(TestPaperFetch)
#include "tst_paperfetch.moc"
