/*
 * Holds one process-wide message centre shared by C++ and QML: show emits a request at once while
 * a bar is attached, and otherwise keeps it until attachBar.
 */
#include "messagecenter.h"

#include <QJSEngine>

namespace quorval {

MessageCenter &MessageCenter::global() {
  static MessageCenter *instance = new MessageCenter; // lives as long as the process
  return *instance;
}

MessageCenter *MessageCenter::create(QQmlEngine *, QJSEngine *) {
  MessageCenter *instance = &global();
  // CppOwnership keeps the QML engine from deleting the shared object.
  QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
  return instance;
}

void MessageCenter::show(const QString &text, const QColor &background, int durationMs) {
  const Request request{text, background, durationMs > 0 ? durationMs : DefaultDurationMs};
  if (bars == 0) {
    // Only the newest unseen request is kept; an earlier one is replaced.
    pending = request;
    return;
  }
  pending.reset();
  Q_EMIT messageRequested(request.text, request.background, !request.background.isValid(), request.durationMs);
}

void MessageCenter::detachBar() {
  // Clamped so an extra detach leaves the count at zero, not negative.
  bars = std::max(0, bars - 1);
}

void MessageCenter::attachBar() {
  ++bars;
  if (!pending)
    return;
  const Request request = *std::exchange(pending, std::nullopt);
  Q_EMIT messageRequested(request.text, request.background, !request.background.isValid(), request.durationMs);
}

} // namespace quorval
