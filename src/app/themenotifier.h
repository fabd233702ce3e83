#pragma once

#include <QColor>
#include <QObject>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorval {

// The colours of one theme; the light and the dark table, and any blend of the two while a
// theme change is animating.
struct ThemeColors {
  bool isDark = false;
  QColor pageBackground;
  QColor primary;
  QColor card;
  QColor schemePrimary;
  QColor onPrimary;
  QColor secondary;
  QColor onSecondary;
  QColor error;
  QColor onError;
  QColor surface;
  QColor onSurface;
  QColor background;
  QColor onBackground;

  [[nodiscard]] static const ThemeColors &light();
  [[nodiscard]] static const ThemeColors &dark();
  // t = 0 gives from, t = 1 gives to; isDark is taken from to.
  [[nodiscard]] static ThemeColors blend(const ThemeColors &from, const ThemeColors &to, qreal t);
};

// The process-wide theme mode (`themeNotifier`) with the colours of the current theme.
// A new mode notifies at once (isDark follows immediately); the colours then move to the new
// table over 200 ms. Start-up sets the mode without animation before the first frame.
class ThemeNotifier : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(Mode mode READ mode WRITE setMode NOTIFY modeChanged)
  Q_PROPERTY(bool isDark READ isDark NOTIFY modeChanged)
  Q_PROPERTY(int animationDuration READ animationDuration CONSTANT)
  Q_PROPERTY(QColor pageBackground READ pageBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor primary READ primary NOTIFY colorsChanged)
  Q_PROPERTY(QColor card READ card NOTIFY colorsChanged)
  Q_PROPERTY(QColor onPrimary READ onPrimary NOTIFY colorsChanged)
  Q_PROPERTY(QColor secondary READ secondary NOTIFY colorsChanged)
  Q_PROPERTY(QColor onSecondary READ onSecondary NOTIFY colorsChanged)
  Q_PROPERTY(QColor error READ error NOTIFY colorsChanged)
  Q_PROPERTY(QColor onError READ onError NOTIFY colorsChanged)
  Q_PROPERTY(QColor surface READ surface NOTIFY colorsChanged)
  Q_PROPERTY(QColor onSurface READ onSurface NOTIFY colorsChanged)
  Q_PROPERTY(QColor background READ background NOTIFY colorsChanged)
  Q_PROPERTY(QColor onBackground READ onBackground NOTIFY colorsChanged)

public:
  enum Mode { Light, Dark };
  Q_ENUM(Mode)

  static constexpr int AnimationMs = 200;

  [[nodiscard]] static ThemeNotifier &global();
  static ThemeNotifier *create(QQmlEngine *, QJSEngine *);

  [[nodiscard]] Mode mode() const { return current; }
  [[nodiscard]] bool isDark() const { return current == Dark; }
  [[nodiscard]] int animationDuration() const { return AnimationMs; }

  // A new mode: listeners hear of it at once, the colours follow over 200 ms.
  void setMode(Mode mode);
  // A new mode with the colours in place at once (start-up, pictures of screens).
  void setModeImmediately(Mode mode);

  [[nodiscard]] const ThemeColors &colors() const { return shown; }
  [[nodiscard]] QColor pageBackground() const { return shown.pageBackground; }
  [[nodiscard]] QColor primary() const { return shown.primary; }
  [[nodiscard]] QColor card() const { return shown.card; }
  [[nodiscard]] QColor onPrimary() const { return shown.onPrimary; }
  [[nodiscard]] QColor secondary() const { return shown.secondary; }
  [[nodiscard]] QColor onSecondary() const { return shown.onSecondary; }
  [[nodiscard]] QColor error() const { return shown.error; }
  [[nodiscard]] QColor onError() const { return shown.onError; }
  [[nodiscard]] QColor surface() const { return shown.surface; }
  [[nodiscard]] QColor onSurface() const { return shown.onSurface; }
  [[nodiscard]] QColor background() const { return shown.background; }
  [[nodiscard]] QColor onBackground() const { return shown.onBackground; }

Q_SIGNALS:
  void modeChanged();
  void colorsChanged();

private:
  explicit ThemeNotifier(QObject *parent = nullptr);
  void showBlend(qreal darkness);

  Mode current = Light;
  qreal darkness = 0.0; // 0 = light table, 1 = dark table
  ThemeColors shown = ThemeColors::light();
  QVariantAnimation animation;
};

// The handle the rest of the application uses.
inline ThemeNotifier &themeNotifier() {
  return ThemeNotifier::global();
}

} // namespace quorval
