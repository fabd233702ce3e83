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
  // Roles of the screens, named by what they colour.
  QColor heading;             // titles on cards and title bars
  QColor mutedText;           // secondary labels (unselected rail labels)
  QColor cardBorder;          // thin outline of cards and dialogs
  QColor cardShadow;          // soft shadow under a card
  QColor divider;             // 1-unit rules between regions
  QColor hoverTint;           // under the pointer
  QColor railSelection;       // highlight behind the selected rail icon
  QColor railSelectedContent; // icon and label of the selected destination
  QColor railShadow;          // the rail's raised edge
  QColor invertedSurface;     // the sign-in button: black on light, white on dark
  QColor invertedSurfaceDown; // the same, pressed
  QColor onInvertedSurface;   // content on it
  QColor plainBar;            // a message bar without a colour of its own
  QColor onPlainBar;
  QColor examText;          // near-black body text of the exam screen; white on dark
  QColor examNeutralBorder; // thin border of an unchosen option card and of the marking badge
  QColor passageText;       // text inside the passage box
  QColor passageTint;       // fill of the passage box
  QColor counterLabel;      // labels under the palette counters
  QColor panelBackground;   // the exam side panel under the palette
  QColor panelTint;         // block behind the palette counters and legend
  // Records: result page, history and saved doubts.
  QColor resultHeading;         // "Section-wise Analysis"
  QColor tableText;             // body cells of the section table
  QColor tableGrid;             // grid lines of the section table
  QColor historyCardBorder;     // outline of a history card
  QColor doubtCardBorder;       // outline of a saved-doubt card
  QColor themeToggleIcon;       // the Home page's theme button: a near-black moon, a yellow sun
  QColor quoteTint;             // fill of the Home page's quote box
  QColor quoteText;             // the quote and its mark
  QColor noticeBoardBackground; // behind the notice board's bubbles
  QColor noticeBubble;          // a notice bubble
  QColor noticeBubbleText;      // the update inside a bubble
  QColor productTitle;          // the product's name in the About page's header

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
  Q_PROPERTY(QColor heading READ heading NOTIFY colorsChanged)
  Q_PROPERTY(QColor mutedText READ mutedText NOTIFY colorsChanged)
  Q_PROPERTY(QColor cardBorder READ cardBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor cardShadow READ cardShadow NOTIFY colorsChanged)
  Q_PROPERTY(QColor divider READ divider NOTIFY colorsChanged)
  Q_PROPERTY(QColor hoverTint READ hoverTint NOTIFY colorsChanged)
  Q_PROPERTY(QColor railSelection READ railSelection NOTIFY colorsChanged)
  Q_PROPERTY(QColor railSelectedContent READ railSelectedContent NOTIFY colorsChanged)
  Q_PROPERTY(QColor railShadow READ railShadow NOTIFY colorsChanged)
  Q_PROPERTY(QColor invertedSurface READ invertedSurface NOTIFY colorsChanged)
  Q_PROPERTY(QColor invertedSurfaceDown READ invertedSurfaceDown NOTIFY colorsChanged)
  Q_PROPERTY(QColor onInvertedSurface READ onInvertedSurface NOTIFY colorsChanged)
  Q_PROPERTY(QColor plainBar READ plainBar NOTIFY colorsChanged)
  Q_PROPERTY(QColor onPlainBar READ onPlainBar NOTIFY colorsChanged)
  Q_PROPERTY(QColor examText READ examText NOTIFY colorsChanged)
  Q_PROPERTY(QColor examNeutralBorder READ examNeutralBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor passageText READ passageText NOTIFY colorsChanged)
  Q_PROPERTY(QColor passageTint READ passageTint NOTIFY colorsChanged)
  Q_PROPERTY(QColor counterLabel READ counterLabel NOTIFY colorsChanged)
  Q_PROPERTY(QColor panelTint READ panelTint NOTIFY colorsChanged)
  Q_PROPERTY(QColor resultHeading READ resultHeading NOTIFY colorsChanged)
  Q_PROPERTY(QColor tableText READ tableText NOTIFY colorsChanged)
  Q_PROPERTY(QColor tableGrid READ tableGrid NOTIFY colorsChanged)
  Q_PROPERTY(QColor historyCardBorder READ historyCardBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor doubtCardBorder READ doubtCardBorder NOTIFY colorsChanged)
  Q_PROPERTY(QColor panelBackground READ panelBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor themeToggleIcon READ themeToggleIcon NOTIFY colorsChanged)
  Q_PROPERTY(QColor quoteTint READ quoteTint NOTIFY colorsChanged)
  Q_PROPERTY(QColor quoteText READ quoteText NOTIFY colorsChanged)
  Q_PROPERTY(QColor noticeBoardBackground READ noticeBoardBackground NOTIFY colorsChanged)
  Q_PROPERTY(QColor noticeBubble READ noticeBubble NOTIFY colorsChanged)
  Q_PROPERTY(QColor noticeBubbleText READ noticeBubbleText NOTIFY colorsChanged)
  Q_PROPERTY(QColor productTitle READ productTitle NOTIFY colorsChanged)
  // Material.theme of the current mode (Material.Light or Material.Dark).
  Q_PROPERTY(int materialTheme READ materialTheme NOTIFY modeChanged)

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
  [[nodiscard]] QColor heading() const { return shown.heading; }
  [[nodiscard]] QColor mutedText() const { return shown.mutedText; }
  [[nodiscard]] QColor cardBorder() const { return shown.cardBorder; }
  [[nodiscard]] QColor cardShadow() const { return shown.cardShadow; }
  [[nodiscard]] QColor divider() const { return shown.divider; }
  [[nodiscard]] QColor hoverTint() const { return shown.hoverTint; }
  [[nodiscard]] QColor railSelection() const { return shown.railSelection; }
  [[nodiscard]] QColor railSelectedContent() const { return shown.railSelectedContent; }
  [[nodiscard]] QColor railShadow() const { return shown.railShadow; }
  [[nodiscard]] QColor invertedSurface() const { return shown.invertedSurface; }
  [[nodiscard]] QColor invertedSurfaceDown() const { return shown.invertedSurfaceDown; }
  [[nodiscard]] QColor onInvertedSurface() const { return shown.onInvertedSurface; }
  [[nodiscard]] QColor plainBar() const { return shown.plainBar; }
  [[nodiscard]] QColor onPlainBar() const { return shown.onPlainBar; }
  [[nodiscard]] QColor examText() const { return shown.examText; }
  [[nodiscard]] QColor examNeutralBorder() const { return shown.examNeutralBorder; }
  [[nodiscard]] QColor passageText() const { return shown.passageText; }
  [[nodiscard]] QColor passageTint() const { return shown.passageTint; }
  [[nodiscard]] QColor counterLabel() const { return shown.counterLabel; }
  [[nodiscard]] QColor panelTint() const { return shown.panelTint; }
  [[nodiscard]] QColor resultHeading() const { return shown.resultHeading; }
  [[nodiscard]] QColor tableText() const { return shown.tableText; }
  [[nodiscard]] QColor tableGrid() const { return shown.tableGrid; }
  [[nodiscard]] QColor historyCardBorder() const { return shown.historyCardBorder; }
  [[nodiscard]] QColor doubtCardBorder() const { return shown.doubtCardBorder; }
  // A band colour written over its own tint: as it is in the light theme, at 80 % in the dark one.
  Q_INVOKABLE QColor bandText(const QColor &band) const;
  [[nodiscard]] QColor panelBackground() const { return shown.panelBackground; }
  [[nodiscard]] QColor themeToggleIcon() const { return shown.themeToggleIcon; }
  [[nodiscard]] QColor quoteTint() const { return shown.quoteTint; }
  [[nodiscard]] QColor quoteText() const { return shown.quoteText; }
  [[nodiscard]] QColor noticeBoardBackground() const { return shown.noticeBoardBackground; }
  [[nodiscard]] QColor noticeBubble() const { return shown.noticeBubble; }
  [[nodiscard]] QColor noticeBubbleText() const { return shown.noticeBubbleText; }
  [[nodiscard]] QColor productTitle() const { return shown.productTitle; }
  [[nodiscard]] int materialTheme() const { return isDark() ? 1 : 0; }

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

} // namespace quorval
