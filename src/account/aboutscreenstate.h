#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace quorval {

// State of the About page: the header's lines and the seven link tiles, in two cards, with the
// addresses of the product's settings (AppLinks). A tile opens its address outside the
// application.
class AboutScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString createdBy READ createdBy CONSTANT)
  Q_PROPERTY(QString founderCredit READ founderCredit CONSTANT)
  // Each card a list of tiles {index, title, subtitle, icon, colour, target}.
  Q_PROPERTY(QVariantList linkCard READ linkCard CONSTANT)
  Q_PROPERTY(QVariantList legalCard READ legalCard CONSTANT)

public:
  struct LinkTile {
    QString title;
    QString subtitle; // empty: none
    QString icon;     // Material Icons name
    QColor colour;
    QUrl target;
    int card = 0; // 0: links, 1: legal pages
  };

  explicit AboutScreenState(QObject *parent = nullptr);

  // "Created By " and the product website's domain name.
  [[nodiscard]] QString createdBy() const;
  [[nodiscard]] QString founderCredit() const;
  [[nodiscard]] QVariantList linkCard() const { return card(0); }
  [[nodiscard]] QVariantList legalCard() const { return card(1); }
  [[nodiscard]] const std::vector<LinkTile> &tiles() const { return links; }

  // A tap on tile index: opens its target. A target the system cannot open leaves the page as it
  // is; only the log hears of it ("Could not launch " and the address).
  Q_INVOKABLE void openTile(int index);

private:
  [[nodiscard]] QVariantList card(int which) const;
  // Asks the system to open address in the browser or the mail program; false when it could not.
  bool launchURL(const QString &address);

  std::vector<LinkTile> links;
};

} // namespace quorval
