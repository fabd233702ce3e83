/*
 * Holds link and picture addresses, starting from built-in defaults. Each is replaced by the INI
 * file's value only when that value passes a check for its kind: picture schemes, http(s) web
 * addresses with a host, a simple e-mail pattern, or a credit line within the length limit.
 * Rejected values are logged and the default stays. One instance, built from the backend's config
 * path on first use, serves the process and QML.
 */
#include "applinks.h"

#include "applog.h"

#include "backendsettings.h"

#include <QFile>
#include <QJSEngine>
#include <QRegularExpression>
#include <QSettings>

namespace quorval {

namespace {

// A picture may come from the web, a file, the bundled resources or an inline data address.
bool usablePicture(const QUrl &url) {
  static const QStringList schemes{QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("qrc"),
                                   QStringLiteral("file"), QStringLiteral("data")};
  // An invalid or relative address has no scheme in the list, so it is rejected.
  return url.isValid() && schemes.contains(url.scheme());
}

bool usableWebAddress(const QUrl &url) {
  return url.isValid() && !url.host().isEmpty() &&
         (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"));
}

bool usableEmail(const QString &text) {
  static const QRegularExpression pattern(QStringLiteral(R"(^[^\s@:/?#]+@[^\s@:/?#]+\.[^\s@:/?#]+$)"));
  return pattern.match(text).hasMatch();
}

} // namespace

AppLinks::AppLinks(const QString &configPath, QObject *parent)
    : QObject(parent), logoUrl(QStringLiteral("qrc:/qt/qml/Quorval/images/logo.svg")),
      googleMarkUrl(QStringLiteral("qrc:/qt/qml/Quorval/images/google-g.svg")),
      websiteUrl(QStringLiteral("https://www.quorval.com")),
      telegramUrl(QStringLiteral("https://t.me/quorval_official")),
      whatsAppUrl(QStringLiteral("https://whatsapp.com/channel/0029VbQuorvalPyqOfficial1")),
      toolsUrl(QStringLiteral("https://civiltools.quorval.com")), email(QStringLiteral("support@quorval.com")),
      credit(QStringLiteral("Founder & CEO, Quorval Team")) {
  // With no file at that path, every default stays.
  if (configPath.isEmpty() || !QFile::exists(configPath))
    return;
  const QSettings conf(configPath, QSettings::IniFormat);
  const auto text = [&conf](const char *key) { return conf.value(QLatin1String(key)).toString().trimmed(); };
  const auto pick = [&text](const char *key, QUrl &target, bool (*usable)(const QUrl &)) {
    const QString value = text(key);
    if (value.isEmpty())
      return;
    // StrictMode makes a malformed value invalid instead of repairing it, so the check rejects it.
    const QUrl url(value, QUrl::StrictMode);
    if (usable(url))
      target = url;
    else
      qCWarning(lcApp, "the setting %s (%s) is not a usable address; the default is kept", key, qPrintable(value));
  };
  pick(LogoKey, logoUrl, usablePicture);
  pick(GoogleMarkKey, googleMarkUrl, usablePicture);
  pick(WebsiteKey, websiteUrl, usableWebAddress);
  pick(TelegramKey, telegramUrl, usableWebAddress);
  pick(WhatsAppKey, whatsAppUrl, usableWebAddress);
  pick(ToolsKey, toolsUrl, usableWebAddress);
  // An empty value fails the pattern but is not logged; only a non-empty mismatch warns.
  const QString mail = text(SupportEmailKey);
  if (usableEmail(mail))
    email = mail;
  else if (!mail.isEmpty())
    qCWarning(lcApp, "the setting %s (%s) is not an e-mail address; the default is kept", SupportEmailKey,
              qPrintable(mail));
  // One line of plain text.
  const QString line = text(FounderCreditKey).simplified();
  // simplified() folds the value onto one line first, so the limit counts collapsed whitespace.
  // E.g. a 201-character line keeps the default, while a 200-character line is taken.
  if (line.size() > MaxCreditLength)
    qCWarning(lcApp, "the setting %s is longer than %d characters; the default is kept", FounderCreditKey,
              MaxCreditLength);
  else if (!line.isEmpty())
    credit = line;
}

AppLinks &AppLinks::global() {
  static AppLinks *instance = new AppLinks(BackendSettings::configFilePath()); // lives as long as the process
  return *instance;
}

AppLinks *AppLinks::create(QQmlEngine *, QJSEngine *) {
  AppLinks *instance = &global();
  QJSEngine::setObjectOwnership(instance, QJSEngine::CppOwnership);
  return instance;
}

QString AppLinks::domainOf(const QUrl &url) {
  QString host = url.host();
  if (host.startsWith(QLatin1String("www.")))
    host.remove(0, 4);
  return host;
}

} // namespace quorval
