#pragma once

#include "homepage.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace quorval {

// State of the Home page: the greeting, the quote and the notice text from app_settings (read
// once when the state is made; a failure is only logged), and the theme switch.
class DashboardScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // "Welcome, <name>! 👋" for the signed-in user.
  Q_PROPERTY(QString welcomeText READ welcomeText CONSTANT)
  // The quote from app_settings; empty until it arrives.
  Q_PROPERTY(QString quoteText READ quoteText NOTIFY settingsChanged)
  // The notice board's text from app_settings; "Welcome to Quorval!" until it arrives.
  Q_PROPERTY(QString noticeBoardText READ noticeBoardText NOTIFY settingsChanged)
  // Icon of the theme button: a sun in the dark theme, a moon in the light one.
  Q_PROPERTY(QString themeIcon READ themeIcon NOTIFY themeChanged)

public:
  explicit DashboardScreenState(QObject *parent = nullptr);

  [[nodiscard]] QString welcomeText() const { return welcome; }
  [[nodiscard]] QString quoteText() const { return settings.quoteText; }
  [[nodiscard]] QString noticeBoardText() const { return settings.noticeBoardText; }
  [[nodiscard]] QString themeIcon() const;

  // The theme button: light becomes dark and dark light, for the whole application, and the
  // choice is stored as the preference isDarkTheme.
  Q_INVOKABLE void toggleTheme();

Q_SIGNALS:
  void settingsChanged();
  void themeChanged();

private:
  // Reads app_settings and takes the notice and the quote from it.
  void fetchAppSettings();

  QString welcome;
  HomeSettings settings;
};

} // namespace quorval
