/*
 * Provides the process-wide share sheet. share() only emits shareRequested for the view, which
 * lists choices() and passes the picked key to choose(). choose() copies the text to the clipboard
 * with a confirmation message, or opens a prefilled WhatsApp, Telegram or e-mail address through
 * UrlOpener and returns whether that open succeeded.
 */
#include "sharesheet.h"

#include "messagecenter.h"
#include "urlopener.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>
#include <QUrlQuery>

namespace quorval {

namespace {

// Every character that is not unreserved is percent-encoded, so "&", "+", "#" and line breaks
// in the text cannot end or change the parameter.
QString encoded(const QString &text) {
  // For "a & b" this gives "a%20%26%20b".
  return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

ShareSheet &ShareSheet::global() {
  static ShareSheet *instance = new ShareSheet; // lives as long as the process
  return *instance;
}

ShareSheet *ShareSheet::create(QQmlEngine *, QJSEngine *) {
  ShareSheet *instance = &global();
  // CppOwnership keeps the QML engine from deleting the shared object.
  QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
  return instance;
}

void ShareSheet::share(const QString &text) {
  Q_EMIT shareRequested(text);
}

QVariantList ShareSheet::choices() {
  const auto choice = [](const char *key, const char *label, const char *icon) {
    return QVariantMap{{QStringLiteral("key"), QString::fromLatin1(key)},
                       {QStringLiteral("label"), QString::fromLatin1(label)},
                       {QStringLiteral("icon"), QString::fromLatin1(icon)}};
  };
  // The list order is the order shown, and each key must match a branch in choose().
  return {choice("copy", "Copy", "content_copy"), choice("whatsapp", "WhatsApp", "chat"),
          choice("telegram", "Telegram", "send"), choice("email", "E-mail", "email")};
}

bool ShareSheet::choose(const QString &key, const QString &text) {
  if (key == QLatin1String("copy")) {
    copy(text);
    // The confirmation goes through MessageCenter, which holds it while no bar is attached.
    MessageCenter::global().show(QStringLiteral("Copied to clipboard"));
    return true;
  }
  if (key == QLatin1String("whatsapp"))
    return openWhatsApp(text);
  if (key == QLatin1String("telegram"))
    return openTelegram(text);
  if (key == QLatin1String("email"))
    return openEmail(text);
  // An unknown key opens nothing and reports false.
  return false;
}

void ShareSheet::copy(const QString &text) {
  if (QClipboard *clipboard = QGuiApplication::clipboard())
    clipboard->setText(text);
}

bool ShareSheet::openWhatsApp(const QString &text) {
  return UrlOpener::global().open(whatsAppUrl(text));
}
bool ShareSheet::openTelegram(const QString &text) {
  return UrlOpener::global().open(telegramUrl(text));
}
bool ShareSheet::openEmail(const QString &text) {
  return UrlOpener::global().open(emailUrl(text));
}

QUrl ShareSheet::whatsAppUrl(const QString &text) {
  // StrictMode makes QUrl treat malformed input as invalid instead of repairing it, so a bad
  // address fails to open rather than sending altered text.
  return QUrl(QStringLiteral("https://wa.me/?text=") + encoded(text), QUrl::StrictMode);
}

QUrl ShareSheet::telegramUrl(const QString &text) {
  // Telegram wants a url parameter; the whole text goes there and shows as the message.
  return QUrl(QStringLiteral("https://t.me/share/url?url=") + encoded(text), QUrl::StrictMode);
}

QUrl ShareSheet::emailUrl(const QString &text) {
  return QUrl(QStringLiteral("mailto:?body=") + encoded(text), QUrl::StrictMode);
}

} // namespace quorval
