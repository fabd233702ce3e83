#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace quorval {

// State of the notice board: the updates of the notice text, one a line, and their count line.
class TelegramNoticeBoardState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  // The whole notice, one update a line.
  Q_PROPERTY(QString noticeText READ noticeText WRITE setNoticeText NOTIFY noticeTextChanged)
  // The non-blank lines, trimmed, top to bottom.
  Q_PROPERTY(QStringList updates READ updates NOTIFY noticeTextChanged)
  // "<count> updates"
  Q_PROPERTY(QString countLine READ countLine NOTIFY noticeTextChanged)

public:
  explicit TelegramNoticeBoardState(QObject *parent = nullptr) : QObject(parent) {}

  [[nodiscard]] QString noticeText() const { return text; }
  void setNoticeText(const QString &noticeText);
  [[nodiscard]] QStringList updates() const { return lines; }
  [[nodiscard]] QString countLine() const;

Q_SIGNALS:
  void noticeTextChanged();

private:
  QString text;
  QStringList lines;
};

} // namespace quorval
