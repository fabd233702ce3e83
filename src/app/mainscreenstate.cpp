/*
 * Backs the main shell's rail with a fixed table of five destinations, the selected index, and the
 * page QML should load for it. Each read checks the module's resources for the destination's page;
 * a missing page is replaced by the placeholder, which gets the destination's label as its title.
 * currentPage and currentPageProperties test the same file, so they agree.
 */
#include "mainscreenstate.h"

#include <QFile>

namespace quorval {

namespace {
constexpr auto ModuleResource = ":/qt/qml/Quorval/";
constexpr auto Placeholder = "DestinationPlaceholder";
} // namespace

const MainScreenState::Destination MainScreenState::Destinations[5] = {
    {"Home", "home", "DashboardScreen"},      {"Doubts", "star", "BookmarksScreen"},
    {"History", "schedule", "HistoryScreen"}, {"About", "info", "AboutScreen"},
    {"Profile", "person", "ProfileScreen"},
};

MainScreenState::MainScreenState(QObject *parent) : QObject(parent) {}

void MainScreenState::select(int index) {
  // Keeps selected within 0..4, which the page getters rely on when they index Destinations
  // unchecked.
  if (index == selected || index < 0 || index >= int(std::size(Destinations)))
    return;
  selected = index;
  Q_EMIT selectedIndexChanged();
}

QVariantList MainScreenState::destinations() const {
  QVariantList list;
  for (const Destination &d : Destinations)
    list.append(QVariantMap{{QStringLiteral("label"), QString::fromLatin1(d.label)},
                            {QStringLiteral("icon"), QString::fromLatin1(d.icon)},
                            {QStringLiteral("page"), QString::fromLatin1(d.page)}});
  return list;
}

QUrl MainScreenState::pageUrl(const QString &type) {
  // For "HistoryScreen" this gives qrc:/qt/qml/Quorval/HistoryScreen.qml; pageExists tests the
  // same path without the scheme.
  return QUrl(QStringLiteral("qrc") + QLatin1String(ModuleResource) + type + QStringLiteral(".qml"));
}

bool MainScreenState::pageExists(const QString &type) {
  return QFile::exists(QLatin1String(ModuleResource) + type + QStringLiteral(".qml"));
}

QUrl MainScreenState::currentPage() const {
  const QString page = QString::fromLatin1(Destinations[selected].page);
  return pageExists(page) ? pageUrl(page) : pageUrl(QLatin1String(Placeholder));
}

QVariantMap MainScreenState::currentPageProperties() const {
  if (pageExists(QString::fromLatin1(Destinations[selected].page)))
    return {};
  return {{QStringLiteral("title"), QString::fromLatin1(Destinations[selected].label)}};
}

} // namespace quorval
