#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorval {

// The font families the screens use. Every text gets Noto Sans, then Noto Sans Gujarati, then
// Noto Color Emoji as the application font, so English, Gujarati and emoji mix in one text with
// no family set on it (naming the emoji font on a text would draw its letters and digits from
// that font). Icons come from the Material Icons font, named by meaning.
class AppFonts : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QString text READ text CONSTANT)
  Q_PROPERTY(QString gujarati READ gujarati CONSTANT)
  Q_PROPERTY(QString icons READ icons CONSTANT)

public:
  using QObject::QObject;

  [[nodiscard]] static QString text() { return QStringLiteral("Noto Sans"); }
  [[nodiscard]] static QString gujarati() { return QStringLiteral("Noto Sans Gujarati"); }
  [[nodiscard]] static QString emoji() { return QStringLiteral("Noto Color Emoji"); }
  [[nodiscard]] static QString icons() { return QStringLiteral("Material Icons"); }

  // Loads the icon font and makes Noto Sans, then Noto Sans Gujarati, the application's default
  // font. Call once after the QGuiApplication exists. False when the icon font is missing.
  static bool install();
};

} // namespace quorval
