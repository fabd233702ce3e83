#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <nlohmann/json.hpp>

#include <functional>

namespace quorval {

// State of the Profile page: the name and e-mail address of the signed-in user, fetched afresh
// when the page is built and again when the theme changes, and signing out of this device.
class ProfileScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool loading READ loading NOTIFY profileChanged)
  Q_PROPERTY(QString name READ name NOTIFY profileChanged)
  Q_PROPERTY(QString email READ email NOTIFY profileChanged)

public:
  explicit ProfileScreenState(QObject *parent = nullptr);

  [[nodiscard]] bool loading() const { return fetching; }
  [[nodiscard]] QString name() const { return shownName; }
  [[nodiscard]] QString email() const { return shownEmail; }

  // Starts a new fetch; the indicator shows until it ends. A fetch still under way is dropped.
  Q_INVOKABLE void reload();
  // "Log Out From Device": signs out; once that is done, signedOut tells the page to give way
  // to the sign-in screen. Further presses while it runs do nothing.
  Q_INVOKABLE void logOut();

Q_SIGNALS:
  void profileChanged();
  // The session is gone; sent only while this state (and so its page) still exists.
  void signedOut();

private:
  // The profile map: the user's pyqs_user row, else the map built from the signed-in user, or
  // an empty map when no one is signed in. Never fails; done runs unless this state has gone.
  void fetchLiveProfileData(std::function<void(nlohmann::ordered_json)> done);

  bool fetching = false;
  bool signingOut = false;
  quint64 fetches = 0; // the answer of an older fetch changes nothing
  QString shownName;
  QString shownEmail;
};

} // namespace quorval
