#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace quorval {

// State of the root frame: which page comes first, decided once when the frame starts.
class QuorvalAppState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool startsSignedIn READ startsSignedIn CONSTANT)

public:
  explicit QuorvalAppState(QObject *parent = nullptr);

  // True when the backend client held a session (an expired one too) as the frame started:
  // the first page is MainScreen, else AuthScreen.
  [[nodiscard]] bool startsSignedIn() const { return signedIn; }

private:
  bool signedIn = false;
};

} // namespace quorval
