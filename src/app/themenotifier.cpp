#include "themenotifier.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace quorval {

const ThemeColors &ThemeColors::light() {
  static const ThemeColors colors{
      .isDark = false,
      .pageBackground = QColor(0xFFF8FAFCu),
      .primary = QColor(0xFF1E3A8Au),
      .card = QColor(0xFFFFFFFFu),
      .schemePrimary = QColor(0xFF1E3A8Au),
      .onPrimary = QColor(0xFFFFFFFFu),
      .secondary = QColor(0xFF03DAC6u),
      .onSecondary = QColor(0xFF000000u),
      .error = QColor(0xFFB00020u),
      .onError = QColor(0xFFFFFFFFu),
      .surface = QColor(0xFFFFFFFFu),
      .onSurface = QColor(0xFF000000u),
      .background = QColor(0xFFFFFFFFu),
      .onBackground = QColor(0xFF000000u),
  };
  return colors;
}

const ThemeColors &ThemeColors::dark() {
  static const ThemeColors colors{
      .isDark = true,
      .pageBackground = QColor(0xFF0F172Au),
      .primary = QColor(0xFF3B82F6u),
      .card = QColor(0xFF1E293Bu),
      .schemePrimary = QColor(0xFF3B82F6u),
      .onPrimary = QColor(0xFF000000u),
      .secondary = QColor(0xFF03DAC6u),
      .onSecondary = QColor(0xFF000000u),
      .error = QColor(0xFFCF6679u),
      .onError = QColor(0xFF000000u),
      .surface = QColor(0xFF121212u),
      .onSurface = QColor(0xFFFFFFFFu),
      .background = QColor(0xFF121212u),
      .onBackground = QColor(0xFFFFFFFFu),
  };
  return colors;
}

namespace {

QColor mix(const QColor &a, const QColor &b, qreal t) {
  const auto channel = [t](float x, float y) { return x + (y - x) * float(t); };
  return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()), channel(a.blueF(), b.blueF()),
                          channel(a.alphaF(), b.alphaF()));
}

} // namespace

ThemeColors ThemeColors::blend(const ThemeColors &from, const ThemeColors &to, qreal t) {
  if (t >= 1.0)
    return to;
  if (t <= 0.0) {
    ThemeColors out = from;
    out.isDark = to.isDark;
    return out;
  }
  ThemeColors out;
  out.isDark = to.isDark;
  out.pageBackground = mix(from.pageBackground, to.pageBackground, t);
  out.primary = mix(from.primary, to.primary, t);
  out.card = mix(from.card, to.card, t);
  out.schemePrimary = mix(from.schemePrimary, to.schemePrimary, t);
  out.onPrimary = mix(from.onPrimary, to.onPrimary, t);
  out.secondary = mix(from.secondary, to.secondary, t);
  out.onSecondary = mix(from.onSecondary, to.onSecondary, t);
  out.error = mix(from.error, to.error, t);
  out.onError = mix(from.onError, to.onError, t);
  out.surface = mix(from.surface, to.surface, t);
  out.onSurface = mix(from.onSurface, to.onSurface, t);
  out.background = mix(from.background, to.background, t);
  out.onBackground = mix(from.onBackground, to.onBackground, t);
  return out;
}

ThemeNotifier::ThemeNotifier(QObject *parent) : QObject(parent) {
  animation.setDuration(AnimationMs);
  animation.setEasingCurve(QEasingCurve::InOutQuad);
  connect(&animation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { showBlend(value.toReal()); });
}

ThemeNotifier &ThemeNotifier::global() {
  static ThemeNotifier *instance = new ThemeNotifier; // lives as long as the process
  return *instance;
}

ThemeNotifier *ThemeNotifier::create(QQmlEngine *, QJSEngine *) {
  ThemeNotifier *instance = &global();
  QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
  return instance;
}

void ThemeNotifier::setMode(Mode mode) {
  if (mode == current)
    return;
  current = mode;
  Q_EMIT modeChanged();
  animation.stop();
  animation.setStartValue(darkness);
  animation.setEndValue(mode == Dark ? 1.0 : 0.0);
  animation.start();
}

void ThemeNotifier::setModeImmediately(Mode mode) {
  animation.stop();
  const bool changed = mode != current;
  current = mode;
  if (changed)
    Q_EMIT modeChanged();
  showBlend(mode == Dark ? 1.0 : 0.0);
}

void ThemeNotifier::showBlend(qreal value) {
  darkness = value;
  ThemeColors next = ThemeColors::blend(ThemeColors::light(), ThemeColors::dark(), darkness);
  next.isDark = current == Dark;
  shown = next;
  Q_EMIT colorsChanged();
}

} // namespace quorval
