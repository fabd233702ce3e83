#pragma once

#include <QObject>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace quorval {
class BackendClient;
class CredentialStore;
namespace local {
class LocalBackend;
}
} // namespace quorval

// For the account screens' tests, as the context property accountSupport: a local backend on
// loopback whose accounts cover the profile's cases, and a client signed in to one of them that
// stands in as the process-wide client until restore().
//
// Accounts (e-mail: metadata; pyqs_user rows):
//   row@example.com       name "Account Name";  one row, name "Row Name"
//   nullname@example.com  name "Account Name";  one row, name null
//   fullname@example.com  full_name "Full Name Only"; no row
//   tworows@example.com   name "Account Name";  two rows
class AccountSupport : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool hasSession READ hasSession)
  Q_PROPERTY(int requestCount READ requestCount)

public:
  // restoreBrowser puts the test program's own stand-in browser back after a sign-in.
  explicit AccountSupport(std::function<void()> restoreBrowser, QObject *parent = nullptr);
  ~AccountSupport() override;

  // Signs account in through the local backend's sign-in page; false (with a warning) when that
  // did not work.
  Q_INVOKABLE bool signIn(const QString &account);
  // The test program's own client (no session) is the process-wide one again.
  Q_INVOKABLE void restore();

  [[nodiscard]] bool hasSession() const;
  [[nodiscard]] int requestCount() const;

private:
  bool start();

  std::function<void()> restoreBrowser;
  QTemporaryDir dir;
  std::unique_ptr<quorval::local::LocalBackend> backend;
  std::unique_ptr<quorval::CredentialStore> credentials;
  std::unique_ptr<quorval::BackendClient> client;
  quorval::BackendClient *previous = nullptr;
};
