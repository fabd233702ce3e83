#pragma once

// What the screen tests of the Home page, the notice board and the paper catalogue need: the
// local backend with the demo data and a signed-in demo user, a service whose "paid" listing
// fails, and the stored theme preference. Each backend becomes the process-wide client only
// while a test asks for it.

#include "backendclient.h"
#include "credentialstore.h"
#include "localbackend.h"
#include "standinserver.h"

#include <QObject>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace quorval {

class CatalogueSupport : public QObject {
  Q_OBJECT

public:
  // restoreOpener puts the test program's own stand-in browser back after a demo sign-in.
  explicit CatalogueSupport(std::function<void()> restoreOpener, QObject *parent = nullptr);
  ~CatalogueSupport() override;

  // The local backend with the demo data, asha.patel@example.com signed in; false when the
  // backend could not start or the sign-in failed.
  Q_INVOKABLE bool useDemoBackend();
  // A service on loopback whose listing of "free" holds two papers and whose listing of "paid"
  // fails with a server error. Its app_settings answer waits for answerSettings().
  Q_INVOKABLE bool useFailingPaidBackend();
  // Answers the waiting app_settings request with the notice "Late notice" and the quote
  // "Late quote"; false when no request waits.
  Q_INVOKABLE bool answerSettings();
  // Whether an app_settings request waits for its answer.
  Q_INVOKABLE bool settingsWaiting() const;
  // Puts the client of the test program back.
  Q_INVOKABLE void restoreBackend();
  // Listing requests the failing service has answered.
  Q_INVOKABLE QStringList failingRequests() const;

  Q_INVOKABLE bool hasStoredTheme() const;
  Q_INVOKABLE bool storedDarkTheme() const;
  Q_INVOKABLE void forgetStoredTheme();

private:
  std::function<void()> restoreOpener;
  BackendClient *original = nullptr;
  bool swapped = false;
  QTemporaryDir state;
  CredentialStore credentials;
  std::unique_ptr<local::LocalBackend> demo;
  std::unique_ptr<BackendClient> demoClient;
  std::unique_ptr<StandInServer> failing;
  std::shared_ptr<StandInServer::Exchange> heldSettings; // the waiting app_settings request
  std::unique_ptr<BackendClient> failingClient;
};

} // namespace quorval
