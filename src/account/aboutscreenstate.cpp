/*
 * Builds a fixed list of link tiles for an about screen from the global AppLinks and hands them
 * out by card. card(which) turns the tiles of one card into maps for the interface, each carrying
 * its position in the whole list. openTile takes that position back and opens the tile's target
 * through UrlOpener. The first five tiles form card 0 and the terms and privacy tiles form card 1,
 * so indexes in card 1 start at 5.
 */
#include "aboutscreenstate.h"

#include "applinks.h"
#include "colorcodes.h"
#include "urlopener.h"

namespace quorval {

namespace {

// The website's address with path appended ("https://example.com" + "/terms").
QUrl below(const QUrl &website, const QString &path) {
  // Trailing slashes are dropped before path is added, so a site address ending in "/" still gives
  // a single slash before "terms".
  QString base = website.toString();
  while (base.endsWith(QLatin1Char('/')))
    base.chop(1);
  return QUrl(base + path);
}

QColor code(std::uint32_t argb) {
  // The value is read as 0xAARRGGBB, with alpha in the top byte.
  return QColor::fromRgba(argb);
}

} // namespace

AboutScreenState::AboutScreenState(QObject *parent) : QObject(parent) {
  const AppLinks &site = AppLinks::global();
  // Each tile holds title, subtitle (empty where there is none), icon name, colour, target address
  // and card number, in that order.
  links = {
      {QStringLiteral("Join Telegram Channel"),
       {},
       QStringLiteral("send"),
       code(colorcodes::Blue),
       site.telegramChannel(),
       0},
      {QStringLiteral("WhatsApp Channel"),
       {},
       QStringLiteral("chat_bubble_outline"),
       code(colorcodes::Green),
       site.whatsAppChannel(),
       0},
      {QStringLiteral("Cutoff & Rank Analysis"), site.websiteDomain(), QStringLiteral("language"),
       code(colorcodes::Purple), site.website(), 0},
      {QStringLiteral("Civil Engineering Tools"), site.toolsDomain(), QStringLiteral("engineering"),
       code(colorcodes::Teal), site.toolsWebsite(), 0},
      {QStringLiteral("Contact Support"), site.supportEmail(), QStringLiteral("mail_outline"), code(colorcodes::Orange),
       site.supportMailto(), 0},
      {QStringLiteral("Terms & Condition"),
       {},
       QStringLiteral("gavel"),
       code(colorcodes::BlueGrey),
       below(site.website(), QStringLiteral("/terms")),
       1},
      {QStringLiteral("Privacy Policy"),
       {},
       QStringLiteral("privacy_tip"),
       code(colorcodes::LightRed),
       below(site.website(), QStringLiteral("/privacy")),
       1},
  };
}

QString AboutScreenState::createdBy() const {
  return QStringLiteral("Created By ") + AppLinks::global().websiteDomain();
}

QString AboutScreenState::founderCredit() const {
  return AppLinks::global().founderCredit();
}

QVariantList AboutScreenState::card(int which) const {
  QVariantList out;
  for (std::size_t i = 0; i < links.size(); ++i) {
    const LinkTile &tile = links[i];
    if (tile.card != which)
      continue;
    // index is the position in the whole list, not within the card, because openTile expects that.
    out.append(QVariantMap{{QStringLiteral("index"), int(i)},
                           {QStringLiteral("title"), tile.title},
                           {QStringLiteral("subtitle"), tile.subtitle},
                           {QStringLiteral("icon"), tile.icon},
                           {QStringLiteral("colour"), tile.colour},
                           {QStringLiteral("target"), tile.target.toString()}});
  }
  return out;
}

void AboutScreenState::openTile(int index) {
  // Out-of-range indexes are ignored, and the opener's result is not passed back.
  if (index < 0 || std::size_t(index) >= links.size())
    return;
  launchURL(links[std::size_t(index)].target.toString());
}

bool AboutScreenState::launchURL(const QString &address) {
  // The opener writes "Could not launch <address>" to the log when the system refuses.
  return UrlOpener::global().open(QUrl(address));
}

} // namespace quorval
