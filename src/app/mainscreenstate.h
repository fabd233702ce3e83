#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

namespace quorval {

// State of the main shell: the five rail destinations and the selected one. The view shows
// only the selected destination's page and builds it again on every visit.
class MainScreenState : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(int selectedIndex READ selectedIndex WRITE select NOTIFY selectedIndexChanged)
  Q_PROPERTY(QVariantList destinations READ destinations CONSTANT)
  Q_PROPERTY(QUrl currentPage READ currentPage NOTIFY selectedIndexChanged)
  Q_PROPERTY(QVariantMap currentPageProperties READ currentPageProperties NOTIFY selectedIndexChanged)

public:
  struct Destination {
    const char *label;
    const char *icon; // Material Icons name
    const char *page; // QML type in the module Quorval
  };
  static const Destination Destinations[5];

  explicit MainScreenState(QObject *parent = nullptr);

  [[nodiscard]] int selectedIndex() const { return selected; }
  // Selects a destination; the one already selected, or an index out of range, changes nothing.
  Q_INVOKABLE void select(int index);

  // [{label, icon, page}] in rail order.
  [[nodiscard]] QVariantList destinations() const;
  // The selected destination's page, or the placeholder while that page is not part of the
  // module yet.
  [[nodiscard]] QUrl currentPage() const;
  // Initial properties for currentPage (the placeholder's title).
  [[nodiscard]] QVariantMap currentPageProperties() const;

  // Where a page of the module lives.
  [[nodiscard]] static QUrl pageUrl(const QString &type);
  [[nodiscard]] static bool pageExists(const QString &type);

Q_SIGNALS:
  void selectedIndexChanged();

private:
  int selected = 0;
};

} // namespace quorval
