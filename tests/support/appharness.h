#pragma once

// The application started in the test's own process as main starts it, and driven through its
// window as a candidate would: find an item by its objectName, click it once it can take a click,
// wait for a page. For the tests that walk whole journeys.

#include "backendclient.h"

#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

namespace quorval {

// The first item named name at or below root, depth first; null when there is none.
inline QQuickItem *findItem(QQuickItem *root, const QString &name) {
  if (!root)
    return nullptr;
  if (root->objectName() == name)
    return root;
  const auto children = root->childItems();
  for (QQuickItem *child : children)
    if (QQuickItem *found = findItem(child, name))
      return found;
  return nullptr;
}

class CredentialStore;
class PreferenceStore;

class AppHarness : public QObject {
  Q_OBJECT

public:
  AppHarness(BackendSettings settings, CredentialStore &credentials, PreferenceStore &preferences);
  ~AppHarness() override;

  // Start-up as main runs it; true once the first page shows.
  bool start();
  // The backend client's transfer timeout from the next start on (a short one lets a test wait
  // out a service that never answers).
  void setTransferTimeout(int ms) { transferTimeoutMs = ms; }
  void quit();

  [[nodiscard]] BackendClient *client() const { return backend.get(); }
  [[nodiscard]] QQuickWindow *window() const { return shown; }
  [[nodiscard]] QQuickItem *find(const QString &name, QQuickItem *within = nullptr) const;
  [[nodiscard]] QQuickItem *top() const;
  [[nodiscard]] QString topName() const;
  [[nodiscard]] int depth() const;
  [[nodiscard]] bool settled() const;
  // The page the shell's rail shows.
  [[nodiscard]] QQuickItem *railPage() const;
  [[nodiscard]] static bool clickable(QQuickItem *item);

  // Each waits (up to timeoutMs) and says false when what it waited for did not come.
  bool click(const QString &name, QQuickItem *within = nullptr, int timeoutMs = 10000);
  void clickAt(QQuickItem *item);
  bool waitForTop(const QString &page, int timeoutMs = 15000);
  bool selectRail(int destination);
  // The sign-in button, a stand-in browser that follows the authorize page, and the shell.
  bool signInThroughTheScreen();
  // The text of the window's message bar while it shows one, else empty.
  [[nodiscard]] QString message() const;

private:
  BackendSettings settings;
  CredentialStore &credentials;
  PreferenceStore &preferences;
  std::unique_ptr<BackendClient> backend;
  std::unique_ptr<QQmlApplicationEngine> engine;
  QPointer<QQuickWindow> shown;
  int transferTimeoutMs = BackendClient::TransferTimeoutMs;
};

} // namespace quorval
