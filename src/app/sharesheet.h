#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorval {

// The share sheet for one text. A desktop has none of its own, so share() asks the window's
// ShareDialog to offer the text with Copy, WhatsApp, Telegram and E-mail; the last three open
// the services' share addresses through the URL opener.
class ShareSheet : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QVariantList choices READ choices CONSTANT)

public:
  [[nodiscard]] static ShareSheet &global();
  static ShareSheet *create(QQmlEngine *, QJSEngine *);

  Q_INVOKABLE void share(const QString &text);

  // The dialog's choices in order: [{key, label, icon}] with the keys copy, whatsapp, telegram
  // and email.
  [[nodiscard]] static QVariantList choices();
  // Carries out one choice for text; false for an unknown key or an address that could not be
  // opened. Copy confirms with a plain message bar.
  Q_INVOKABLE bool choose(const QString &key, const QString &text);

  // The dialog's choices. copy puts the text on the clipboard; the others return false when
  // the address could not be opened (the opener logs "Could not launch …").
  Q_INVOKABLE void copy(const QString &text);
  Q_INVOKABLE bool openWhatsApp(const QString &text);
  Q_INVOKABLE bool openTelegram(const QString &text);
  Q_INVOKABLE bool openEmail(const QString &text);

  [[nodiscard]] static QUrl whatsAppUrl(const QString &text);
  [[nodiscard]] static QUrl telegramUrl(const QString &text);
  [[nodiscard]] static QUrl emailUrl(const QString &text);

Q_SIGNALS:
  void shareRequested(const QString &text);

private:
  // Only global() makes one; QML gets the same object through create().
  explicit ShareSheet(QObject *parent = nullptr) : QObject(parent) {}
};

} // namespace quorval
