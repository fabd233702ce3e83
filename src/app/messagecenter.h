#pragma once

#include "colorcodes.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlEngine;
class QJSEngine;

namespace quorval {

// Where screens ask for a message bar: a text, an optional background colour (none gives the
// toolkit's plain bar) and a duration. The window's MessageBar shows the requests; one asked for
// before any bar exists is kept and shown when the first bar appears.
class MessageCenter : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

public:
  static constexpr int DefaultDurationMs = 4000;

  [[nodiscard]] static MessageCenter &global();
  static MessageCenter *create(QQmlEngine *, QJSEngine *);

  // The red of error bars ("Login Error: …").
  [[nodiscard]] static QColor errorColor() { return QColor::fromRgba(colorcodes::ErrorBar); }

  Q_INVOKABLE void show(const QString &text, const QColor &background = QColor(), int durationMs = DefaultDurationMs);
  // A MessageBar appears (and sees a request no bar has seen yet) or goes away.
  Q_INVOKABLE void attachBar();
  Q_INVOKABLE void detachBar();

Q_SIGNALS:
  // plain: the toolkit's own bar colours; otherwise background with white text.
  void messageRequested(const QString &text, const QColor &background, bool plain, int durationMs);

private:
  // Only global() makes one; QML gets the same object through create().
  explicit MessageCenter(QObject *parent = nullptr) : QObject(parent) {}
  struct Request {
    QString text;
    QColor background;
    int durationMs = DefaultDurationMs;
  };
  std::optional<Request> pending;
  int bars = 0;
};

} // namespace quorval
