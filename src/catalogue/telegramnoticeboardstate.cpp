/*
 * Keeps the notice text and its split lines together. The setter recomputes the lines and signals
 * only when the text really changes.
 */
#include "telegramnoticeboardstate.h"

#include "noticeboard.h"

namespace quorval {

void TelegramNoticeBoardState::setNoticeText(const QString &noticeText) {
  if (noticeText == text)
    return;
  text = noticeText;
  lines = noticeUpdates(text);
  Q_EMIT noticeTextChanged();
}

QString TelegramNoticeBoardState::countLine() const {
  return updateCountLine(lines.size());
}

} // namespace quorval
