#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace quorval {

// The product's addresses: the logo and Google "G" pictures (bundled by default), the website,
// the Telegram and WhatsApp channels, the companion tools website, the support e-mail, and the
// About page's line crediting the founder.
// Each can be set in quorval.conf (the backend's config file); a missing or unusable value
// keeps the default.
class AppLinks : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(QUrl logo READ logo CONSTANT)
  Q_PROPERTY(QUrl googleMark READ googleMark CONSTANT)
  Q_PROPERTY(QUrl website READ website CONSTANT)
  Q_PROPERTY(QString websiteDomain READ websiteDomain CONSTANT)
  Q_PROPERTY(QUrl telegramChannel READ telegramChannel CONSTANT)
  Q_PROPERTY(QUrl whatsAppChannel READ whatsAppChannel CONSTANT)
  Q_PROPERTY(QUrl toolsWebsite READ toolsWebsite CONSTANT)
  Q_PROPERTY(QString toolsDomain READ toolsDomain CONSTANT)
  Q_PROPERTY(QString supportEmail READ supportEmail CONSTANT)
  Q_PROPERTY(QUrl supportMailto READ supportMailto CONSTANT)
  Q_PROPERTY(QString founderCredit READ founderCredit CONSTANT)

public:
  // Keys of quorval.conf.
  static constexpr auto LogoKey = "logo_url";
  static constexpr auto GoogleMarkKey = "google_logo_url";
  static constexpr auto WebsiteKey = "website";
  static constexpr auto TelegramKey = "telegram_channel";
  static constexpr auto WhatsAppKey = "whatsapp_channel";
  static constexpr auto ToolsKey = "tools_website";
  static constexpr auto SupportEmailKey = "support_email";
  static constexpr auto FounderCreditKey = "founder_credit";
  // The longest credit line taken from the file; a longer one keeps the default.
  static constexpr int MaxCreditLength = 200;

  // The defaults, overridden by the file at configPath when it exists.
  explicit AppLinks(const QString &configPath, QObject *parent = nullptr);

  // The process-wide links, read from BackendSettings::configFilePath() on first use.
  [[nodiscard]] static AppLinks &global();
  static AppLinks *create(QQmlEngine *, QJSEngine *);

  [[nodiscard]] QUrl logo() const { return logoUrl; }
  [[nodiscard]] QUrl googleMark() const { return googleMarkUrl; }
  [[nodiscard]] QUrl website() const { return websiteUrl; }
  [[nodiscard]] QString websiteDomain() const { return domainOf(websiteUrl); }
  [[nodiscard]] QUrl telegramChannel() const { return telegramUrl; }
  [[nodiscard]] QUrl whatsAppChannel() const { return whatsAppUrl; }
  [[nodiscard]] QUrl toolsWebsite() const { return toolsUrl; }
  [[nodiscard]] QString toolsDomain() const { return domainOf(toolsUrl); }
  [[nodiscard]] QString supportEmail() const { return email; }
  [[nodiscard]] QUrl supportMailto() const { return QUrl(QStringLiteral("mailto:") + email); }
  [[nodiscard]] QString founderCredit() const { return credit; }

  // "www.example.com" -> "example.com"
  [[nodiscard]] static QString domainOf(const QUrl &url);

private:
  QUrl logoUrl;
  QUrl googleMarkUrl;
  QUrl websiteUrl;
  QUrl telegramUrl;
  QUrl whatsAppUrl;
  QUrl toolsUrl;
  QString email;
  QString credit;
};

} // namespace quorval
