// The exam loader over real HTTP on loopback: the signed address it is given is fetched with the
// time stamp appended, and the status code decides.

#include "cbtsimulatorscreenstate.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QUrlQuery>

using namespace quorval;

namespace {

// Signs "papers/<path>" as <server>/object/sign/papers/<path>?token=t and downloads with a GET.
class HttpSource : public PaperSource {
public:
  // Keeps the loopback server's base address. Every signed address is built on it.
  explicit HttpSource(QUrl base) : base(std::move(base)) {}

  // The expiry argument is ignored. The answer is posted through a zero-delay timer on context, so
  // it arrives after start() returns, as a real network answer would. If context is destroyed
  // first, the callback is dropped.
  void signedUrl(const QString &filePath, int, QObject *context, std::function<void(Result<QString>)> done) override {
    QTimer::singleShot(
        0, context, [this, filePath, done] { done(base.toString() + "/object/sign/papers/" + filePath + "?token=t"); });
  }
  // A status of 0 means no HTTP response arrived, for example when the connection is refused. Only
  // then is the reply's error string passed on. Otherwise the error text is empty and the status
  // code decides the outcome.
  void download(const QUrl &url, QObject *context, std::function<void(PaperDownload)> done) override {
    QNetworkReply *reply = network.get(QNetworkRequest(url));
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done] {
      reply->deleteLater();
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      done(PaperDownload{status, reply->readAll(), status == 0 ? reply->errorString() : QString()});
    });
  }

private:
  QUrl base;
  QNetworkAccessManager network;
};

} // namespace

class TestPaperDownload : public QObject {
  Q_OBJECT

  QHttpServer server;
  QUrl base;
  // Every URL the route receives, including its query, so loads() can check what the loader
  // appended.
  QList<QUrl> requested;

private Q_SLOTS:
  void initTestCase() {
    // The <arg> placeholder captures the file name. Only "paper.json" gets the three-question
    // body. Any other name gets a 404 with a JSON error body.
    server.route("/object/sign/papers/free/<arg>", [this](const QString &name, const QHttpServerRequest &request) {
      requested << request.url();
      if (name != "paper.json")
        return QHttpServerResponse("application/json", "{\"error\":\"not found\"}",
                                   QHttpServerResponse::StatusCode::NotFound);
      return QHttpServerResponse("application/json", "{\"questions\":[{\"id\":61,\"questionText\":\"બંધારણ\"},{\"id\":"
                                                     "62},{\"id\":1,\"section\":\"Maths & Reasoning\"}]}");
    });
    // Port 0 lets the system choose a free port. A returned 0 means listening failed.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    base = QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
  }

  // Success means loading ends with no message and three questions. The first question is shown as
  // not-ans and the clock runs. Exactly one request reached the server, carrying the signing token
  // "t" plus a positive "t" time stamp added by the loader.
  void loads() {
    HttpSource source(base);
    ExamLaunch launch;
    launch.filePath = QStringLiteral("free/paper.json");
    CbtSimulatorScreenState state(launch, &source);
    QSignalSpy messages(&state, &CbtSimulatorScreenState::message);
    requested.clear();
    state.start();
    QTRY_VERIFY(!state.isLoading());
    QCOMPARE(messages.count(), 0);
    QCOMPARE(state.questionCount(), 3);
    QCOMPARE(state.sections(), QStringList({"Constitution", "Maths & Reasoning"}));
    QCOMPARE(state.currentSection(), QStringLiteral("Constitution"));
    QCOMPARE(state.statusAt(0), QStringLiteral("not-ans"));
    QVERIFY(state.isClockRunning());
    QCOMPARE(requested.size(), 1);
    const QUrlQuery query(requested.first());
    QCOMPARE(query.queryItemValue("token"), QStringLiteral("t"));
    QVERIFY(query.queryItemValue("t").toLongLong() > 0);
  }

  // A 404 ends loading with the fixed failure message, no questions and a stopped clock.
  void notFound() {
    HttpSource source(base);
    ExamLaunch launch;
    launch.filePath = QStringLiteral("free/missing.json");
    CbtSimulatorScreenState state(launch, &source);
    QSignalSpy messages(&state, &CbtSimulatorScreenState::message);
    state.start();
    QTRY_COMPARE(messages.count(), 1);
    QCOMPARE(messages.first().first().toString(), QStringLiteral("Error: Exception: Failed to load paper."));
    QVERIFY(!state.isLoading());
    QCOMPARE(state.questionCount(), 0);
    QVERIFY(!state.isClockRunning());
  }

  // The server listens and then closes its sockets, which leaves a known port that accepts
  // nothing. The resulting message must differ from the 404 text, since it carries the network
  // error.
  void connectionRefused() {
    QHttpServer closed;
    const quint16 port = closed.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    const auto servers = closed.servers();
    for (auto *tcp : servers)
      tcp->close();
    HttpSource source(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
    ExamLaunch launch;
    launch.filePath = QStringLiteral("free/paper.json");
    CbtSimulatorScreenState state(launch, &source);
    QSignalSpy messages(&state, &CbtSimulatorScreenState::message);
    state.start();
    QTRY_COMPARE(messages.count(), 1);
    const QString text = messages.first().first().toString();
    QVERIFY2(text.startsWith("Error: ") && text.size() > 7, qPrintable(text));
    QVERIFY(text != QStringLiteral("Error: Exception: Failed to load paper."));
    QVERIFY(!state.isClockRunning());
  }
};

// The test needs only a core application, with no GUI.
QTEST_GUILESS_MAIN(TestPaperDownload)
#include "tst_paperdownload.moc"
