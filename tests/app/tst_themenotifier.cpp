/*
 * Checks the process-wide ThemeNotifier: it starts in light mode, reports a mode change at once,
 * and then fades its colours to the new palette. Each test borrows the same global object, so
 * init() first puts it back to settled light colours without animation. The colour checks listen
 * on colorsChanged through a local QObject. Going through the meta-object lets one test cover
 * every QColor property without naming them.
 */
#include "themenotifier.h"

#include <QHash>
#include <QMetaProperty>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

using quorval::ThemeColors;
using quorval::ThemeNotifier;

// themeNotifier: light at first, listeners told at once, colours moving over 200 ms.
class ThemeNotifierTest : public QObject {
  Q_OBJECT

private Q_SLOTS:
  // Runs once, before the first init(), so it sees the notifier as constructed; two colours are
  // pinned by literal ARGB values rather than through ThemeColors, so a change to the light
  // palette itself is caught.
  void initTestCase() {
    // Before any test touches it, the process-wide notifier holds light.
    const ThemeNotifier &theme = quorval::ThemeNotifier::global();
    QCOMPARE(theme.mode(), ThemeNotifier::Light);
    QVERIFY(!theme.isDark());
    QCOMPARE(theme.pageBackground(), QColor(0xFFF8FAFCu));
    QCOMPARE(theme.card(), QColor(0xFFFFFFFFu));
  }

  // Without this reset a test could inherit dark mode or a fade still running from the test before
  // it.
  void init() { quorval::ThemeNotifier::global().setModeImmediately(ThemeNotifier::Light); }

  void changeNotifiesAtOnceThenAnimates() {
    ThemeNotifier &theme = quorval::ThemeNotifier::global();
    QSignalSpy modeSpy(&theme, &ThemeNotifier::modeChanged);
    QList<QColor> seen;
    QObject listener;
    // The listener object is the connection's context, so the connection ends with the test;
    // without it, later tests would append to the destroyed `seen` list captured by reference.
    connect(&theme, &ThemeNotifier::colorsChanged, &listener, [&]() { seen.append(theme.pageBackground()); });

    // Mode and isDark switch synchronously; only the colours lag behind.
    theme.setMode(ThemeNotifier::Dark);
    QCOMPARE(modeSpy.count(), 1);
    QVERIFY(theme.isDark());
    // The colours have not jumped: the change is animated.
    QCOMPARE(theme.pageBackground(), ThemeColors::light().pageBackground);

    // QTRY keeps the event loop running so the animation's timers can advance; 2000 ms leaves a
    // wide margin over a 200 ms fade.
    QTRY_COMPARE_WITH_TIMEOUT(theme.pageBackground(), ThemeColors::dark().pageBackground, 2000);
    QCOMPARE(theme.card(), ThemeColors::dark().card);
    QCOMPARE(theme.primary(), ThemeColors::dark().primary);
    QCOMPARE(theme.onBackground(), ThemeColors::dark().onBackground);
    // A colour equal to neither endpoint proves that at least one intermediate frame was emitted,
    // not just a jump at the end.
    const bool passedBetween = std::any_of(seen.cbegin(), seen.cend(), [](const QColor &c) {
      return c != ThemeColors::light().pageBackground && c != ThemeColors::dark().pageBackground;
    });
    QVERIFY2(passedBetween, "no colour between the two themes was shown");
    // The fade's frames emit colorsChanged only, so modeChanged still counts one.
    QCOMPARE(modeSpy.count(), 1);

    theme.setMode(ThemeNotifier::Dark); // the same mode again: nothing happens
    QCOMPARE(modeSpy.count(), 1);
  }

  void turningBackMidwayEndsOnTheNewMode() {
    ThemeNotifier &theme = quorval::ThemeNotifier::global();
    theme.setMode(ThemeNotifier::Dark);
    // 60 ms leaves the dark fade partway through when the mode is turned back.
    QTest::qWait(60);
    theme.setMode(ThemeNotifier::Light);
    QVERIFY(!theme.isDark());
    QTRY_COMPARE_WITH_TIMEOUT(theme.pageBackground(), ThemeColors::light().pageBackground, 2000);
    // 300 ms is longer than the fade, so any leftover first animation would have finished within
    // this wait.
    QTest::qWait(300); // the first animation must not come back and finish on dark
    QCOMPARE(theme.pageBackground(), ThemeColors::light().pageBackground);
    QCOMPARE(theme.card(), ThemeColors::light().card);
  }

  // Every colour a screen reads from the notifier fades with the rest of the window: none jumps.
  void everyColourRoleFades() {
    ThemeNotifier &theme = quorval::ThemeNotifier::global();
    const QMetaObject *meta = theme.metaObject();
    const auto snapshot = [&]() {
      QHash<QByteArray, QColor> colours;
      // propertyOffset skips properties inherited from base classes such as objectName; the
      // snapshot keeps only QColor-typed properties, keyed by name.
      for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i)
        if (meta->property(i).metaType() == QMetaType::fromType<QColor>())
          colours.insert(meta->property(i).name(), meta->property(i).read(&theme).value<QColor>());
      return colours;
    };
    // Both endpoint palettes are captured without animation, ending on light so the fade below
    // starts from there.
    theme.setModeImmediately(ThemeNotifier::Dark);
    const auto dark = snapshot();
    theme.setModeImmediately(ThemeNotifier::Light);
    const auto light = snapshot();
    // Without a lower bound, an empty snapshot would pass the final loop vacuously.
    QVERIFY(light.size() >= 20);
    QSet<QByteArray> between;
    QObject listener;
    // Each frame records the roles whose value matches neither endpoint, so each such role has
    // been seen mid-fade.
    connect(&theme, &ThemeNotifier::colorsChanged, &listener, [&]() {
      const auto now = snapshot();
      for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (it.value() != light.value(it.key()) && it.value() != dark.value(it.key()))
          between.insert(it.key());
    });
    theme.setMode(ThemeNotifier::Dark);
    QTRY_COMPARE_WITH_TIMEOUT(snapshot(), dark, 2000);
    // Roles with the same value in both palettes cannot show a value between them, so they are
    // exempt.
    for (auto it = light.cbegin(); it != light.cend(); ++it)
      if (it.value() != dark.value(it.key()))
        QVERIFY2(between.contains(it.key()), it.key().constData());
  }

  void startUpSetsTheModeWithoutAnimation() {
    ThemeNotifier &theme = quorval::ThemeNotifier::global();
    QSignalSpy modeSpy(&theme, &ThemeNotifier::modeChanged);
    theme.setModeImmediately(ThemeNotifier::Dark);
    // The immediate path still emits modeChanged once, and the colours are already final, with no
    // fade.
    QCOMPARE(modeSpy.count(), 1);
    QCOMPARE(theme.pageBackground(), ThemeColors::dark().pageBackground);
    QCOMPARE(theme.surface(), ThemeColors::dark().surface);
    QCOMPARE(theme.error(), ThemeColors::dark().error);
  }
};

// A GUI-less application is enough because only QColor values are compared and nothing is drawn.
QTEST_GUILESS_MAIN(ThemeNotifierTest)
#include "tst_themenotifier.moc"
