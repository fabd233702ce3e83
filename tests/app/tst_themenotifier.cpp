#include "themenotifier.h"

#include <QSignalSpy>
#include <QTest>

using quorval::ThemeColors;
using quorval::ThemeNotifier;

// themeNotifier: light at first, listeners told at once, colours moving over 200 ms.
class ThemeNotifierTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void initTestCase() {
    // Before any test touches it, the process-wide notifier holds light.
    const ThemeNotifier &theme = quorval::themeNotifier();
    QCOMPARE(theme.mode(), ThemeNotifier::Light);
    QVERIFY(!theme.isDark());
    QCOMPARE(theme.pageBackground(), QColor(0xFFF8FAFCu));
    QCOMPARE(theme.card(), QColor(0xFFFFFFFFu));
  }

  void init() { quorval::themeNotifier().setModeImmediately(ThemeNotifier::Light); }

  void changeNotifiesAtOnceThenAnimates() {
    ThemeNotifier &theme = quorval::themeNotifier();
    QSignalSpy modeSpy(&theme, &ThemeNotifier::modeChanged);
    QList<QColor> seen;
    QObject listener;
    connect(&theme, &ThemeNotifier::colorsChanged, &listener, [&]() { seen.append(theme.pageBackground()); });

    theme.setMode(ThemeNotifier::Dark);
    QCOMPARE(modeSpy.count(), 1);
    QVERIFY(theme.isDark());
    // The colours have not jumped: the change is animated.
    QCOMPARE(theme.pageBackground(), ThemeColors::light().pageBackground);

    QTRY_COMPARE_WITH_TIMEOUT(theme.pageBackground(), ThemeColors::dark().pageBackground, 2000);
    QCOMPARE(theme.card(), ThemeColors::dark().card);
    QCOMPARE(theme.primary(), ThemeColors::dark().primary);
    QCOMPARE(theme.onBackground(), ThemeColors::dark().onBackground);
    const bool passedBetween = std::any_of(seen.cbegin(), seen.cend(), [](const QColor &c) {
      return c != ThemeColors::light().pageBackground && c != ThemeColors::dark().pageBackground;
    });
    QVERIFY2(passedBetween, "no colour between the two themes was shown");
    QCOMPARE(modeSpy.count(), 1);

    theme.setMode(ThemeNotifier::Dark); // the same mode again: nothing happens
    QCOMPARE(modeSpy.count(), 1);
  }

  void turningBackMidwayEndsOnTheNewMode() {
    ThemeNotifier &theme = quorval::themeNotifier();
    theme.setMode(ThemeNotifier::Dark);
    QTest::qWait(60);
    theme.setMode(ThemeNotifier::Light);
    QVERIFY(!theme.isDark());
    QTRY_COMPARE_WITH_TIMEOUT(theme.pageBackground(), ThemeColors::light().pageBackground, 2000);
    QTest::qWait(300); // the first animation must not come back and finish on dark
    QCOMPARE(theme.pageBackground(), ThemeColors::light().pageBackground);
    QCOMPARE(theme.card(), ThemeColors::light().card);
  }

  void startUpSetsTheModeWithoutAnimation() {
    ThemeNotifier &theme = quorval::themeNotifier();
    QSignalSpy modeSpy(&theme, &ThemeNotifier::modeChanged);
    theme.setModeImmediately(ThemeNotifier::Dark);
    QCOMPARE(modeSpy.count(), 1);
    QCOMPARE(theme.pageBackground(), ThemeColors::dark().pageBackground);
    QCOMPARE(theme.surface(), ThemeColors::dark().surface);
    QCOMPARE(theme.error(), ThemeColors::dark().error);
  }
};

QTEST_GUILESS_MAIN(ThemeNotifierTest)
#include "tst_themenotifier.moc"
