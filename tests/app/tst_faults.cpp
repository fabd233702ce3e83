// Faults met through the windows: a preference file that cannot be read, garbage in the stored
// history and doubts, and hostile papers in the bucket. The application stays usable, nothing
// stored is lost, and every error is the clear one the user is meant to see.

#include "appharness.h"
#include "credentialstore.h"
#include "historyrecords.h"
#include "hostilepapers.h"
#include "localbackend.h"
#include "messagecenter.h"
#include "preferencestore.h"
#include "saveddoubts.h"
#include "startup.h"
#include "testfiles.h"
#include "themenotifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(QuorvalPlugin)

using namespace quorval;

class FaultsTest : public QObject {
  Q_OBJECT

  QTemporaryDir home;
  local::LocalBackend backend;
  CredentialStore credentials;
  std::unique_ptr<PreferenceStore> preferences;
  std::unique_ptr<AppHarness> app;

  QString path(const QString &name) const { return home.filePath(name); }

  // The application on preferences at file, signed in.
  void startSignedIn(const QString &file) {
    app.reset();
    preferences = std::make_unique<PreferenceStore>(file);
    PreferenceStore::setGlobal(preferences.get());
    app = std::make_unique<AppHarness>(BackendSettings{backend.url(), backend.anonKey()}, credentials, *preferences);
    QVERIFY(app->start());
    if (app->topName() == QLatin1String("AuthScreen"))
      QVERIFY(app->signInThroughTheScreen());
    QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));
  }

private Q_SLOTS:
  void initTestCase() {
    QVERIFY(home.isValid());
    qputenv("HOME", home.path().toUtf8());
    qputenv("QUORVAL_DATA_DIR", path(QStringLiteral("data")).toUtf8());
    qputenv("QUORVAL_NO_REGISTER", "1");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    prepareUi();
    ThemeNotifier::global().setModeImmediately(ThemeNotifier::Light);
    credentials.setMemoryOnly(true);

    // The demo accounts and settings, and the hostile papers as the free folder of the bucket.
    const QString demo = local::LocalBackend::defaultContentDir();
    const QString content = path(QStringLiteral("content"));
    for (const char *name : {"accounts.json", "app_settings.json"})
      QVERIFY(testfiles::copy(demo + QLatin1Char('/') + QLatin1String(name),
                              content + QLatin1Char('/') + QLatin1String(name)));
    QVERIFY(testfiles::write(content + QStringLiteral("/papers/paid/.emptyFolderPlaceholder"), {}));
    QString error;
    QVERIFY2(backend.start(content, path(QStringLiteral("backend")), 0, &error), qPrintable(error));
  }

  void cleanupTestCase() {
    app.reset();
    PreferenceStore::setGlobal(nullptr);
  }

  // A preference file that does not read is kept aside whole, and the application starts afresh.
  void corruptPreferenceFileIsKeptAside() {
    const QString file = path(QStringLiteral("corrupt/preferences.json"));
    const QByteArray garbage = "{\"exam_history_v2\":[\"{\\\"examName\\\":\\\"Half";
    QVERIFY(testfiles::write(file, garbage));
    startSignedIn(file);
    const QStringList aside =
        QDir(path(QStringLiteral("corrupt"))).entryList({QStringLiteral("preferences.json.corrupt-*")});
    QCOMPARE(aside.size(), 1);
    QFile kept(path(QStringLiteral("corrupt/")) + aside.first());
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), garbage);
    QVERIFY(app->selectRail(2));
    QCOMPARE(app->railPage()->objectName(), QStringLiteral("HistoryScreen"));
    QVERIFY(app->find(QStringLiteral("emptyText"))->isVisible());
  }

  // Stored lists holding what no writer of ours wrote: the records show, the rest is kept.
  void garbageInTheStoredLists() {
    const QString file = path(QStringLiteral("garbage/preferences.json"));
    const QString good =
        QString::fromStdString(history::text(history::record("Clerk 2023", {}, {}, 60, "free/clerk.json", "5-1-2025")));
    const QStringList history{QStringLiteral("not json"),
                              good,
                              QString(100, QLatin1Char('[')) + QString(100, QLatin1Char(']')),
                              QStringLiteral("[1,2,3]"),
                              QStringLiteral("{\"examName\":{\"deep\":[1,2]},\"score\":\"NaN\"}"),
                              QString(1 << 20, QLatin1Char('x')),
                              QString()};
    const QStringList doubts{QStringLiteral("{"), QStringLiteral("{\"qIndex\":\"four\",\"id\":[1]}"),
                             QStringLiteral("null")};
    {
      PreferenceStore store(file);
      QVERIFY(store.setStringList(QString::fromLatin1(history::PreferenceKey), history));
      QVERIFY(store.setStringList(QString::fromLatin1(saveddoubts::PreferenceKey), doubts));
    }
    startSignedIn(file);
    QVERIFY(app->selectRail(2));
    QTRY_VERIFY(app->find(QStringLiteral("historyCard1")));
    QVERIFY(!app->find(QStringLiteral("historyCard2")));
    QCOMPARE(app->find(QStringLiteral("title"), app->find(QStringLiteral("historyCard0")))->property("text").toString(),
             QStringLiteral("CLERK 2023"));
    // The odd record opens nothing and says why; deleting the good one keeps the garbage stored.
    app->clickAt(app->find(QStringLiteral("historyCard1")));
    QTRY_COMPARE(app->message(), QStringLiteral("જૂના વર્ઝનનો ડેટા હોવાથી સોલ્યુશન ખૂલશે નહિ."));
    QCOMPARE(app->depth(), 1);
    QVERIFY(app->click(QStringLiteral("deleteButton"), app->find(QStringLiteral("historyCard0"))));
    QStringList left = history;
    left.removeAt(1);
    QTRY_COMPARE(preferences->getStringList(QString::fromLatin1(history::PreferenceKey)), left);

    QVERIFY(app->selectRail(1));
    QTRY_VERIFY(app->find(QStringLiteral("doubtCard0")));
    QCOMPARE(app->find(QStringLiteral("badge"), app->find(QStringLiteral("doubtCard0")))->property("text").toString(),
             QStringLiteral("Q[1]"));
    app->clickAt(app->find(QStringLiteral("doubtCard0"))); // no paper: nothing opens
    QTest::qWait(100);
    QCOMPARE(app->depth(), 1);
  }

  // Every hostile paper through the catalogue's "Start": its own error on the exam screen, or the
  // paper when it loads; then back out, and the application goes on.
  void hostilePapers_data() { hostile::addRows(); }
  void hostilePapers() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QFETCH(int, questions);
    static int serial = 0;
    const QString title = QStringLiteral("hostile_%1").arg(++serial);
    const QString name = QStringLiteral("%1_01-01-2025_%2.json").arg(serial).arg(title);
    QVERIFY(testfiles::write(path(QStringLiteral("content/papers/free/")) + name, bytes));
    if (!app || app->topName() != QLatin1String("MainScreen"))
      startSignedIn(path(QStringLiteral("papers/preferences.json")));
    if (app->railPage()->objectName() != QLatin1String("DashboardScreen"))
      QVERIFY(app->selectRail(0));

    QVERIFY(app->click(QStringLiteral("courseCard")));
    QVERIFY(app->waitForTop(QStringLiteral("CourseDetailScreen")));
    QQuickItem *card = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT(
        [&]() {
          for (int i = 0; QQuickItem *candidate = app->find(QStringLiteral("paperCard%1").arg(i)); ++i)
            if (app->find(QStringLiteral("paperTitle"), candidate)->property("text").toString() ==
                title.toUpper().replace(QLatin1Char('_'), QLatin1Char(' ')))
              return (card = candidate) != nullptr;
          return false;
        }(),
        15000);
    QStringList messages;
    connect(&MessageCenter::global(), &MessageCenter::messageRequested, this,
            [&messages](const QString &text) { messages << text; });
    QVERIFY(app->click(QStringLiteral("startButton"), card));
    QVERIFY(app->waitForTop(QStringLiteral("CbtSimulatorScreen")));
    QObject *exam = app->top()->property("screenState").value<QObject *>();
    QTRY_VERIFY_WITH_TIMEOUT(!exam->property("loading").toBool(), 30000);
    if (message.isEmpty()) {
      QVERIFY(!exam->property("failed").toBool());
      QCOMPARE(exam->property("questionCount").toInt(), questions);
    } else {
      QVERIFY(exam->property("failed").toBool());
      QTRY_VERIFY2(messages.contains(QStringLiteral("Error: ") + message), qPrintable(messages.join(u'|')));
    }
    // Once loading has ended, leaving asks first, paper or not.
    QVERIFY(app->click(QStringLiteral("exitButton")));
    QVERIFY(app->click(QStringLiteral("confirmButton")));
    QVERIFY(app->waitForTop(QStringLiteral("CourseDetailScreen")));
    QTest::keyClick(app->window(), Qt::Key_Escape);
    QVERIFY(app->waitForTop(QStringLiteral("MainScreen")));
    QVERIFY(QFile::remove(path(QStringLiteral("content/papers/free/")) + name));
    disconnect(&MessageCenter::global(), nullptr, this, nullptr);
  }
};

QTEST_MAIN(FaultsTest)
#include "tst_faults.moc"
