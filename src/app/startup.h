#pragma once

#include <QByteArray>
#include <QObject>
#include <QStringList>

#include <functional>

class QObject;
class QQmlEngine;
class QQmlApplicationEngine;

namespace quorval {

class BackendClient;
class PreferenceStore;

// Hands quorval:// links (from our own command line, or from later processes through the single
// instance) to the backend client, holding them back until the stored session is restored.
class LinkForwarder : public QObject {
  Q_OBJECT
public:
  explicit LinkForwarder(BackendClient &client, QObject *parent = nullptr);

  void deliver(const QString &link);
  // The client is initialised: links held back go now, later ones at once.
  void open();

private:
  BackendClient &client;
  bool isOpen = false;
  QStringList waiting;
};

// Before the QML engine exists: the renderer (Qt Quick's software renderer where OpenGL is only
// emulated on the processor), the Material style, the fonts and the en_US locale.
void prepareUi();

// True for the name of an OpenGL renderer that draws on the processor (llvmpipe and the like).
[[nodiscard]] bool isSoftwareRasterizer(const QByteArray &renderer);

// The engine can find the module Quorval.
void prepareEngine(QQmlEngine &engine);

// The start-up sequence once the backend client exists, each step awaited before the next: the
// client restores a stored session (initialize), the preference store gives "isDarkTheme",
// themeNotifier takes it without animation, and QuorvalApp is loaded, so the first frame
// already has the right theme and the right first page. shown gets the root window (nullptr
// when QuorvalApp could not be loaded). The client's notices become message bars.
void showApplication(QQmlApplicationEngine &engine, BackendClient &client, PreferenceStore &preferences,
                     std::function<void(QObject *root)> shown = {});

// Shows the root window, restored and on top, and asks the window manager for the focus.
void bringToFront(QObject *root);

} // namespace quorval
