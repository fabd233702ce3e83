#include "applifecycle.h"
#include "applinks.h"
#include "desktopintegration.h"
#include "messagecenter.h"
#include "sharesheet.h"
#include "urlopener.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace quorval;

// The shell's services: share sheet, lifecycle, product links, message requests and the
// desktop registration of quorval:// links.
class ShellServicesTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Runs after every test function and hands the opener an empty handler, so a recording or
  // failing handler set by one test does not carry into the next.
  void cleanup() { UrlOpener::global().setHandler({}); }

  // Rows mix characters that mean something inside a query (&, =, +, #, %, ?), a line break, and
  // Gujarati text with an emoji; each must come back unchanged.
  void shareAddressesCarryTheTextUnchanged_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("Hey! I am solving GSSSB 2023 on Quorval Pyq App.");
    QTest::newRow("separators") << QStringLiteral("a & b = c + d #1 50% ?x=1");
    QTest::newRow("lines") << QStringLiteral("first line\nsecond line");
    QTest::newRow("gujarati and emoji") << QStringLiteral("ગુજરાત ગૌણ સેવા 👋 https://www.quorval.com");
  }
  // Each address is parsed with QUrlQuery and fully decoded, so the test passes only when the
  // builder's encoding round-trips; the item counts catch text such as "?x=1" being split into
  // extra query items.
  void shareAddressesCarryTheTextUnchanged() {
    QFETCH(QString, text);
    const QUrl whatsApp = ShareSheet::whatsAppUrl(text);
    QCOMPARE(whatsApp.host(), QStringLiteral("wa.me"));
    QCOMPARE(QUrlQuery(whatsApp).queryItemValue(QStringLiteral("text"), QUrl::FullyDecoded), text);

    const QUrl telegram = ShareSheet::telegramUrl(text);
    QCOMPARE(telegram.host(), QStringLiteral("t.me"));
    QCOMPARE(QUrlQuery(telegram).queryItemValue(QStringLiteral("url"), QUrl::FullyDecoded), text);
    QCOMPARE(QUrlQuery(telegram).queryItems().size(), 1);

    const QUrl mail = ShareSheet::emailUrl(text);
    QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
    QCOMPARE(QUrlQuery(mail).queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded), text);
    QCOMPARE(QUrlQuery(mail).queryItems().size(), 1);
  }

  // The handler records each address and reports success, so the three choices can be compared, in
  // order, with what the static builders return; an unknown choice such as "fax" returns false.
  void shareChoices() {
    QList<QUrl> opened;
    UrlOpener::global().setHandler([&opened](const QUrl &url) {
      opened.append(url);
      return true;
    });
    const QString text = QStringLiteral("Paper & answers");
    QVERIFY(ShareSheet::global().choose(QStringLiteral("whatsapp"), text));
    QVERIFY(ShareSheet::global().choose(QStringLiteral("telegram"), text));
    QVERIFY(ShareSheet::global().choose(QStringLiteral("email"), text));
    QCOMPARE(opened,
             (QList<QUrl>{ShareSheet::whatsAppUrl(text), ShareSheet::telegramUrl(text), ShareSheet::emailUrl(text)}));
    QVERIFY(!ShareSheet::global().choose(QStringLiteral("fax"), text));

    // The spy exists before attachBar, so a message released by attaching would also be counted;
    // the copy choice must yield exactly one, with its text in argument 0 and true in argument 2.
    QSignalSpy messages(&MessageCenter::global(), &MessageCenter::messageRequested);
    MessageCenter::global().attachBar();
    QVERIFY(ShareSheet::global().choose(QStringLiteral("copy"), text));
    MessageCenter::global().detachBar();
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    QCOMPARE(messages.count(), 1);
    QCOMPARE(messages.at(0).at(0).toString(), QStringLiteral("Copied to clipboard"));
    QCOMPARE(messages.at(0).at(2).toBool(), true); // a plain bar
  }

  // With an opener that always fails, choose must return false and warn "Could not launch" plus
  // the address; ignoreMessage also fails the test if that warning never comes.
  void shareFailureIsLoggedNotHidden() {
    UrlOpener::global().setHandler([](const QUrl &) { return false; });
    const QUrl url = ShareSheet::emailUrl(QStringLiteral("x"));
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("Could not launch ") + url.toString()));
    QVERIFY(!ShareSheet::global().choose(QStringLiteral("email"), QStringLiteral("x")));
  }

  // Enum values travel as int and are cast back in the test; the second row shows that an active
  // application whose focus is elsewhere maps to Inactive, not Resumed.
  void lifecycleFromQt_data() {
    QTest::addColumn<int>("qtState");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<int>("expected");
    QTest::newRow("active, focused") << int(Qt::ApplicationActive) << true << int(AppLifecycle::Resumed);
    QTest::newRow("active, focus elsewhere") << int(Qt::ApplicationActive) << false << int(AppLifecycle::Inactive);
    QTest::newRow("inactive") << int(Qt::ApplicationInactive) << false << int(AppLifecycle::Inactive);
    QTest::newRow("hidden") << int(Qt::ApplicationHidden) << false << int(AppLifecycle::Hidden);
    QTest::newRow("suspended") << int(Qt::ApplicationSuspended) << false << int(AppLifecycle::Paused);
  }
  void lifecycleFromQt() {
    QFETCH(int, qtState);
    QFETCH(bool, focused);
    QFETCH(int, expected);
    QCOMPARE(int(AppLifecycle::fromQt(Qt::ApplicationState(qtState), focused)), expected);
  }

  // The first apply fixes a known starting state before the spy exists, so the identical call
  // after it must emit nothing. Of the next four calls the second Inactive repeats the first,
  // giving three signals: Inactive, Paused, Resumed. Once detached, apply leaves the state at
  // Detached, and the global stays detached for later tests in this program.
  void lifecycleNotifiesChangesOnlyAndEndsDetached() {
    AppLifecycle &lifecycle = AppLifecycle::global();
    lifecycle.apply(Qt::ApplicationActive, true);
    QSignalSpy spy(&lifecycle, &AppLifecycle::stateChanged);
    lifecycle.apply(Qt::ApplicationActive, true);
    QCOMPARE(spy.count(), 0);
    lifecycle.apply(Qt::ApplicationInactive, false);
    lifecycle.apply(Qt::ApplicationInactive, false);
    lifecycle.apply(Qt::ApplicationSuspended, false);
    lifecycle.apply(Qt::ApplicationActive, true);
    QCOMPARE(spy.count(), 3);
    QCOMPARE(spy.at(0).at(0).value<AppLifecycle::State>(), AppLifecycle::Inactive);
    QCOMPARE(spy.at(1).at(0).value<AppLifecycle::State>(), AppLifecycle::Paused);
    QCOMPARE(spy.at(2).at(0).value<AppLifecycle::State>(), AppLifecycle::Resumed);
    lifecycle.detach();
    lifecycle.apply(Qt::ApplicationActive, true);
    QCOMPARE(lifecycle.state(), AppLifecycle::Detached);
  }

  void linksDefaultWithoutAFile() {
    const AppLinks links(QStringLiteral("/nonexistent/quorval.conf"));
    QCOMPARE(links.logo().scheme(), QStringLiteral("qrc"));
    QVERIFY(QFile::exists(QLatin1Char(':') + links.logo().path()));
    QVERIFY(QFile::exists(QLatin1Char(':') + links.googleMark().path()));
    QCOMPARE(links.websiteDomain(), AppLinks::domainOf(links.website()));
    QVERIFY(!links.websiteDomain().startsWith(QLatin1String("www.")));
    QCOMPARE(links.supportMailto().toString(), QStringLiteral("mailto:") + links.supportEmail());
    QVERIFY(links.whatsAppChannel().path().startsWith(QLatin1String("/channel/")));
  }

  // Each row writes one key; taken says whether the value must replace the default. Rejected rows
  // are a logo that is not an address, a javascript: website, an e-mail with a query part, and a
  // credit one character over MaxCreditLength.
  void linksFromTheConfigFile_data() {
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("taken");
    QTest::newRow("logo on the web") << AppLinks::LogoKey << "https://cdn.example.org/logo.png" << true;
    QTest::newRow("logo inline") << AppLinks::LogoKey << "data:image/png;base64,iVBORw0KGgo=" << true;
    QTest::newRow("logo, no address") << AppLinks::LogoKey << "just words" << false;
    QTest::newRow("website") << AppLinks::WebsiteKey << "https://www.example.org" << true;
    QTest::newRow("website, script") << AppLinks::WebsiteKey << "javascript:alert(1)" << false;
    QTest::newRow("e-mail") << AppLinks::SupportEmailKey << "help@example.org" << true;
    QTest::newRow("e-mail with a header") << AppLinks::SupportEmailKey << "a@b.org?cc=x@y.org" << false;
    QTest::newRow("founder's credit") << AppLinks::FounderCreditKey << "Founded by the Example Team" << true;
    QTest::newRow("founder's credit, too long")
        << AppLinks::FounderCreditKey << QString(AppLinks::MaxCreditLength + 1, QLatin1Char('x')) << false;
  }
  void linksFromTheConfigFile() {
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(bool, taken);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorval.conf"));
    {
      // Scoped so the QSettings object is destroyed, and its file written, before AppLinks reads
      // the path.
      QSettings conf(path, QSettings::IniFormat);
      conf.setValue(key, value);
    }
    // An empty path yields the defaults that a rejected value must leave in place.
    const AppLinks defaults(QString{});
    if (!taken)
      QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("the default is kept")));
    const AppLinks links(path);
    // Picks the accessor that belongs to the key; any key not matched falls through to
    // supportEmail, which covers SupportEmailKey.
    const auto read = [&key](const AppLinks &l) {
      if (key == QLatin1String(AppLinks::LogoKey))
        return l.logo().toString();
      if (key == QLatin1String(AppLinks::WebsiteKey))
        return l.website().toString();
      if (key == QLatin1String(AppLinks::FounderCreditKey))
        return l.founderCredit();
      return l.supportEmail();
    };
    QCOMPARE(read(links), taken ? value : read(defaults));
  }

  // The message is shown while no bar is attached and the spy is made afterwards, so the single
  // signal at attachBar proves it was kept; argument 3 carries DefaultDurationMs when no duration
  // is given.
  void messageAskedBeforeAnyBarIsKept() {
    MessageCenter &center = MessageCenter::global();
    center.show(QStringLiteral("The sign-in will not be remembered"));
    QSignalSpy spy(&center, &MessageCenter::messageRequested); // the window's bar appears
    center.attachBar();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("The sign-in will not be remembered"));
    QCOMPARE(spy.at(0).at(3).toInt(), MessageCenter::DefaultDurationMs);
    center.detachBar();
    center.attachBar(); // shown once only
    QCOMPARE(spy.count(), 1);

    // With a bar attached the message goes out at once, carrying the given colour, false for a
    // plain bar, and the 1500 ms duration.
    center.show(QStringLiteral("Login Error: x"), MessageCenter::errorColor(), 1500);
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(1).at(1).value<QColor>(), MessageCenter::errorColor());
    QCOMPARE(spy.at(1).at(2).toBool(), false);
    QCOMPARE(spy.at(1).at(3).toInt(), 1500);
    center.detachBar();
  }

  void schemeHandlerRegistration() {
    QTemporaryDir dir;
    const QString applications = dir.filePath(QStringLiteral("applications"));
    const QString record = dir.filePath(QStringLiteral("xdg-mime-calls"));
    const QString fakeXdgMime = dir.filePath(QStringLiteral("xdg-mime"));
    writeScript(fakeXdgMime, QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1'\n").arg(record));
    // The space makes the registration quote the Exec program, as the next check expects.
    const QString executable = QStringLiteral("/opt/Quorval Pyq/bin/quorval");

    QVERIFY(DesktopIntegration::registerSchemeHandler(executable, applications, fakeXdgMime));
    QFile entry(applications + QStringLiteral("/quorval.desktop"));
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    QVERIFY2(text.contains(QStringLiteral("\nExec=\"/opt/Quorval Pyq/bin/quorval\" %u\n")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("\nMimeType=x-scheme-handler/quorval;\n")));
    QCOMPARE(readAll(record), QStringLiteral("default quorval.desktop x-scheme-handler/quorval\n"));

    // Registered already: nothing is written or run again.
    QVERIFY(!DesktopIntegration::registerSchemeHandler(executable, applications, fakeXdgMime));
    QCOMPARE(readAll(record), QStringLiteral("default quorval.desktop x-scheme-handler/quorval\n"));

    // Our own entry for a program that has moved is brought up to date.
    QVERIFY(DesktopIntegration::registerSchemeHandler(QStringLiteral("/usr/bin/quorval"), applications, fakeXdgMime));
    QVERIFY(readAll(entry.fileName()).contains(QStringLiteral("\nExec=/usr/bin/quorval %u\n")));

    // An entry the user changed by hand is never written over.
    const QString edited = readAll(entry.fileName())
                               .replace(QStringLiteral("Exec=/usr/bin/quorval %u"),
                                        QStringLiteral("Exec=/home/me/bin/quorval-wrapper %u"));
    QFile userEntry(entry.fileName());
    QVERIFY(userEntry.open(QIODevice::WriteOnly | QIODevice::Truncate));
    userEntry.write(edited.toUtf8());
    userEntry.close();
    // A hand-edited entry must make registration return false and leave the file byte for byte as
    // written.
    QVERIFY(!DesktopIntegration::registerSchemeHandler(executable, applications, fakeXdgMime));
    QCOMPARE(readAll(entry.fileName()), edited);
  }

  // Quotes appear only for a space, a double quote, a dollar or a hash; inside quotes the dollar
  // and the quote each get two backslashes, and a percent is doubled without quoting.
  void execQuotesOnlyWhenNeeded_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("program");
    QTest::newRow("plain") << QStringLiteral("/usr/local/bin/quorval") << QStringLiteral("/usr/local/bin/quorval");
    QTest::newRow("dots, dashes, plus") << QStringLiteral("/opt/q-1.0+x/quorval")
                                        << QStringLiteral("/opt/q-1.0+x/quorval");
    QTest::newRow("space") << QStringLiteral("/opt/Quorval Pyq/quorval")
                           << QStringLiteral("\"/opt/Quorval Pyq/quorval\"");
    QTest::newRow("dollar and quote") << QStringLiteral("/opt/a$b\"c/quorval")
                                      << QStringLiteral("\"/opt/a\\\\$b\\\\\"c/quorval\"");
    QTest::newRow("percent") << QStringLiteral("/opt/100%/quorval") << QStringLiteral("/opt/100%%/quorval");
    QTest::newRow("hash") << QStringLiteral("/opt/#1/quorval") << QStringLiteral("\"/opt/#1/quorval\"");
  }
  void execQuotesOnlyWhenNeeded() {
    QFETCH(QString, path);
    QFETCH(QString, program);
    // Both the bare program string and its place in the entry's Exec line, followed by " %u", are
    // checked.
    QCOMPARE(DesktopIntegration::execProgram(path), program);
    QVERIFY(
        DesktopIntegration::desktopEntry(path).contains(QStringLiteral("\nExec=") + program + QStringLiteral(" %u\n")));
  }

  // Given a launcher directory that does not yet exist, registration for a path needing quotes
  // creates a link named quorval there and writes that link, unquoted, into the Exec line.
  void pathNeedingQuotesGetsALauncherLink() {
    QTemporaryDir dir;
    const QString applications = dir.filePath(QStringLiteral("applications"));
    const QString fakeXdgMime = dir.filePath(QStringLiteral("xdg-mime"));
    writeScript(fakeXdgMime, QStringLiteral("#!/bin/sh\nexit 0\n"));
    const QString program = dir.filePath(QStringLiteral("Quorval Pyq/quorval"));
    QVERIFY(QDir().mkpath(QFileInfo(program).absolutePath()));
    writeScript(program, QStringLiteral("#!/bin/sh\n"));
    const QString launchers = dir.filePath(QStringLiteral("data/bin"));
    QVERIFY(DesktopIntegration::registerSchemeHandler(program, applications, fakeXdgMime, launchers));
    const QString link = launchers + QStringLiteral("/quorval");
    QCOMPARE(QFileInfo(link).symLinkTarget(), program);
    QVERIFY(readAll(applications + QStringLiteral("/quorval.desktop"))
                .contains(QStringLiteral("\nExec=") + link + QStringLiteral(" %u\n")));
  }

  void failedRegistrationIsTriedAgain() {
    QTemporaryDir dir;
    const QString applications = dir.filePath(QStringLiteral("applications"));
    const QString failing = dir.filePath(QStringLiteral("xdg-mime"));
    writeScript(failing, QStringLiteral("#!/bin/sh\nexit 3\n"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("xdg-mime could not")));
    QVERIFY(!DesktopIntegration::registerSchemeHandler(QStringLiteral("/usr/bin/quorval"), applications, failing));
    QVERIFY(!QFile::exists(applications + QStringLiteral("/quorval.desktop")));
  }

  void noRegistrationWhenTurnedOff() {
    QTemporaryDir home;
    // Points the data home at a temporary directory so any entry would land there; both variables
    // stay set for the rest of the process.
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    qputenv("QUORVAL_NO_REGISTER", "1");
    DesktopIntegration::registerAtStartup();
    QVERIFY(!QFile::exists(home.filePath(QStringLiteral("applications/quorval.desktop"))));
  }

private:
  // Owner read, write and execute bits let the file run as xdg-mime or as the program. A failing
  // QVERIFY here leaves this helper only; the calling test records the failure and continues.
  static void writeScript(const QString &path, const QString &body) {
    QFile script(path);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write(body.toUtf8());
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  }
  // Returns an empty string when the file cannot be opened, so comparisons with expected text
  // simply fail.
  static QString readAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
  }
};

// Creates the application object that the clipboard and other services need, then runs each
// private slot as a test.
QTEST_MAIN(ShellServicesTest)
#include "tst_shellservices.moc"
