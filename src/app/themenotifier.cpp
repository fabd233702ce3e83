/*
 * Holds the light and dark colour tables and the process-wide theme singleton that QML reads them
 * through. A mode change stores the mode and emits modeChanged at once, then a QVariantAnimation
 * runs a darkness value from where it stands towards 0 or 1. Each animation step calls showBlend,
 * which mixes the two tables channel by channel at that darkness, stores the result as the shown
 * colours and emits colorsChanged. setModeImmediately skips the animation and jumps to the end
 * value. The shown table's isDark follows the mode, not the darkness, so it flips before the
 * colours finish moving.
 */
#include "themenotifier.h"

#include <QJSEngine>
#include <QQmlEngine>

namespace quorval {

const ThemeColors &ThemeColors::light() {
  // A function-local static built on the first call, so the returned reference stays valid for the
  // rest of the process.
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
      .heading = QColor(0xFF0F172Au),
      .mutedText = QColor::fromRgbF(0, 0, 0, 0.64f),
      .cardBorder = QColor(0xFFE2E8F0u),
      .cardShadow = QColor::fromRgbF(15 / 255.f, 23 / 255.f, 42 / 255.f, 0.08f),
      .divider = QColor(0xFFE0E0E0u),
      .hoverTint = QColor::fromRgbF(0, 0, 0, 0.04f),
      .railSelection = QColor(0xFFEFF6FFu),
      .railSelectedContent = QColor(0xFF1E3A8Au),
      .railShadow = QColor::fromRgbF(0, 0, 0, 0.07f),
      .invertedSurface = QColor(0xFF000000u),
      .invertedSurfaceDown = QColor(0xFF334155u),
      .onInvertedSurface = QColor(0xFFFFFFFFu),
      .plainBar = QColor(0xFF333333u),
      .onPlainBar = QColor(0xFFFFFFFFu),
      .examText = QColor(0xFF212121u),
      .examNeutralBorder = QColor(0xFFE0E0E0u),
      .passageText = QColor(0xFF212121u),
      .passageTint = QColor(0xFFFFF3E0u),
      .counterLabel = QColor(0xFF9E9E9Eu),
      .panelBackground = QColor(0xFFFFFFFFu),
      .panelTint = QColor(0xFFF4F5F8u),
      .resultHeading = QColor(0xFF1E3A8Au),
      .tableText = QColor::fromRgbF(0, 0, 0, 0.87f),
      .tableGrid = QColor(0xFFE0E0E0u),
      .historyCardBorder = QColor(Qt::transparent),
      .doubtCardBorder = QColor(0xFFE0E0E0u),
      .themeToggleIcon = QColor::fromRgbF(0, 0, 0, 0.87f),
      .quoteTint = QColor(0xFFE8F5E9u),
      .quoteText = QColor(0xFF2E7D32u),
      .noticeBoardBackground = QColor(0xFFE5DDD5u),
      .noticeBubble = QColor(0xFFFFFFFFu),
      .noticeBubbleText = QColor(0xFF212121u),
      .productTitle = QColor(0xFF1E293Bu),
  };
  return colors;
}

const ThemeColors &ThemeColors::dark() {
  // Must set the same roles as light(): blend mixes every role listed in Roles, so a role set in
  // only one table would blend against a default-constructed QColor.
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
      .heading = QColor(0xFFFFFFFFu),
      .mutedText = QColor::fromRgbF(1, 1, 1, 0.64f),
      .cardBorder = QColor::fromRgbF(1, 1, 1, 0.08f),
      .cardShadow = QColor::fromRgbF(0, 0, 0, 0.35f),
      .divider = QColor::fromRgbF(1, 1, 1, 0.10f),
      .hoverTint = QColor::fromRgbF(1, 1, 1, 0.06f),
      .railSelection = QColor(0xFF1E3A8Au),
      .railSelectedContent = QColor(0xFFFFFFFFu),
      .railShadow = QColor::fromRgbF(0, 0, 0, 0.30f),
      .invertedSurface = QColor(0xFFFFFFFFu),
      .invertedSurfaceDown = QColor(0xFFE2E8F0u),
      .onInvertedSurface = QColor(0xFF000000u),
      .plainBar = QColor(0xFFFFFFFFu),
      .onPlainBar = QColor(0xFF121212u),
      .examText = QColor(0xFFFFFFFFu),
      .examNeutralBorder = QColor::fromRgbF(1, 1, 1, 0.24f),
      .passageText = QColor(0xFFE0E0E0u),
      .passageTint = QColor::fromRgbF(1.0f, 152 / 255.f, 0, 0.10f),
      .counterLabel = QColor::fromRgbF(1, 1, 1, 0.70f),
      .panelBackground = QColor(0xFF0F172Au),
      .panelTint = QColor(0xFF1E293Bu),
      .resultHeading = QColor(0xFFFFFFFFu),
      .tableText = QColor::fromRgbF(1, 1, 1, 0.70f),
      .tableGrid = QColor::fromRgbF(1, 1, 1, 0.24f),
      .historyCardBorder = QColor::fromRgbF(1, 1, 1, 0.10f),
      .doubtCardBorder = QColor::fromRgbF(1, 1, 1, 0.10f),
      .themeToggleIcon = QColor(0xFFFFEB3Bu),
      .quoteTint = QColor::fromRgbF(76 / 255.f, 175 / 255.f, 80 / 255.f, 0.15f),
      .quoteText = QColor(0xFF81C784u),
      .noticeBoardBackground = QColor(0xFF0F172Au),
      .noticeBubble = QColor(0xFF1E293Bu),
      .noticeBubbleText = QColor(0xFFFFFFFFu),
      .productTitle = QColor(0xFFFFFFFFu),
  };
  return colors;
}

namespace {

// Linear interpolation in floating-point RGB, alpha included; e.g. t = 0.25 between alpha 1.0 and
// 0.64 gives 1.0 + (0.64 − 1.0) × 0.25 = 0.91. t is not clamped here; blend handles both ends
// before calling it.
QColor mix(const QColor &a, const QColor &b, qreal t) {
  const auto channel = [t](float x, float y) { return x + (y - x) * float(t); };
  return QColor::fromRgbF(channel(a.redF(), b.redF()), channel(a.greenF(), b.greenF()), channel(a.blueF(), b.blueF()),
                          channel(a.alphaF(), b.alphaF()));
}

// Every colour of a theme; a theme change blends each of them.
constexpr QColor ThemeColors::*Roles[] = {
    &ThemeColors::pageBackground,
    &ThemeColors::primary,
    &ThemeColors::card,
    &ThemeColors::schemePrimary,
    &ThemeColors::onPrimary,
    &ThemeColors::secondary,
    &ThemeColors::onSecondary,
    &ThemeColors::error,
    &ThemeColors::onError,
    &ThemeColors::surface,
    &ThemeColors::onSurface,
    &ThemeColors::background,
    &ThemeColors::onBackground,
    &ThemeColors::heading,
    &ThemeColors::mutedText,
    &ThemeColors::cardBorder,
    &ThemeColors::cardShadow,
    &ThemeColors::divider,
    &ThemeColors::hoverTint,
    &ThemeColors::railSelection,
    &ThemeColors::railSelectedContent,
    &ThemeColors::railShadow,
    &ThemeColors::invertedSurface,
    &ThemeColors::invertedSurfaceDown,
    &ThemeColors::onInvertedSurface,
    &ThemeColors::plainBar,
    &ThemeColors::onPlainBar,
    &ThemeColors::examText,
    &ThemeColors::examNeutralBorder,
    &ThemeColors::passageText,
    &ThemeColors::passageTint,
    &ThemeColors::counterLabel,
    &ThemeColors::panelBackground,
    &ThemeColors::panelTint,
    &ThemeColors::resultHeading,
    &ThemeColors::tableText,
    &ThemeColors::tableGrid,
    &ThemeColors::historyCardBorder,
    &ThemeColors::doubtCardBorder,
    &ThemeColors::themeToggleIcon,
    &ThemeColors::quoteTint,
    &ThemeColors::quoteText,
    &ThemeColors::noticeBoardBackground,
    &ThemeColors::noticeBubble,
    &ThemeColors::noticeBubbleText,
    &ThemeColors::productTitle,
};

} // namespace

// The ends return whole tables instead of mixing them, so t = 1 gives exactly to with no float
// rounding, and t outside [0, 1] clamps to an end. Between them only the roles listed in Roles are
// mixed; a ThemeColors field missing from Roles keeps its default-constructed value in the result.
ThemeColors ThemeColors::blend(const ThemeColors &from, const ThemeColors &to, qreal t) {
  if (t >= 1.0)
    return to;
  // At t ≤ 0 the colours are from's, but isDark still comes from to, the same as in the mixed case
  // below.
  if (t <= 0.0) {
    ThemeColors out = from;
    out.isDark = to.isDark;
    return out;
  }
  ThemeColors out;
  out.isDark = to.isDark;
  for (QColor ThemeColors::*role : Roles)
    out.*role = mix(from.*role, to.*role, t);
  return out;
}

// Each value the animation emits goes to showBlend, so the shown colours follow the
// InOutQuad-eased darkness frame by frame.
ThemeNotifier::ThemeNotifier(QObject *parent) : QObject(parent) {
  animation.setDuration(AnimationMs);
  animation.setEasingCurve(QEasingCurve::InOutQuad);
  connect(&animation, &QVariantAnimation::valueChanged, this,
          [this](const QVariant &value) { showBlend(value.toReal()); });
}

// Created on first use and never deleted; it has no parent, so nothing else owns it.
ThemeNotifier &ThemeNotifier::global() {
  static ThemeNotifier *instance = new ThemeNotifier; // lives as long as the process
  return *instance;
}

// QML's singleton factory hands back the same object as global(); CppOwnership keeps the JS engine
// from deleting an object that C++ code goes on using.
ThemeNotifier *ThemeNotifier::create(QQmlEngine *, QJSEngine *) {
  ThemeNotifier *instance = &global();
  QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
  return instance;
}

// Only the alpha changes: in dark mode a band with alpha 1.0 comes back at 0.8 and one at 0.5 at
// 0.4; in light mode the colour is returned unchanged. It reads the mode, not the animated
// darkness, so it switches at once.
QColor ThemeNotifier::bandText(const QColor &band) const {
  QColor out = band;
  if (isDark())
    out.setAlphaF(band.alphaF() * 0.8f);
  return out;
}

// Setting the mode it already has does nothing: no signal and no restarted animation. The
// animation starts from the current darkness, not from the old end, so a toggle in the middle of a
// fade turns back from where the colours stand; e.g. at darkness 0.4, going back to Light animates
// 0.4 → 0 over the full 200 ms.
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

// Unlike setMode, this always redraws, even when the mode is unchanged: a stopped animation may
// have left darkness partway, and showBlend at exactly 0 or 1 puts the full table in place.
// modeChanged fires only on a real change.
void ThemeNotifier::setModeImmediately(Mode mode) {
  animation.stop();
  const bool changed = mode != current;
  current = mode;
  if (changed)
    Q_EMIT modeChanged();
  showBlend(mode == Dark ? 1.0 : 0.0);
}

// Stores darkness as well as the colours, because the next setMode starts its animation from this
// value.
void ThemeNotifier::showBlend(qreal value) {
  darkness = value;
  ThemeColors next = ThemeColors::blend(ThemeColors::light(), ThemeColors::dark(), darkness);
  next.isDark = current == Dark;
  shown = next;
  Q_EMIT colorsChanged();
}

} // namespace quorval
