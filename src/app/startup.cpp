#include "startup.h"

#include "appfonts.h"
#include "backendclient.h"
#include "messagecenter.h"
#include "preferencestore.h"
#include "themenotifier.h"

#include <QLocale>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

namespace quorval {

namespace {
constexpr auto RootUrl = "qrc:/qt/qml/Quorval/QuorvalApp.qml";
}

LinkForwarder::LinkForwarder(BackendClient &backend, QObject *parent) : QObject(parent), client(backend) {}

void LinkForwarder::deliver(const QString &link) {
  if (isOpen)
    client.handleCallbackLink(QUrl(link));
  else
    waiting.append(link);
}

void LinkForwarder::open() {
  isOpen = true;
  for (const QString &link : std::exchange(waiting, {}))
    client.handleCallbackLink(QUrl(link));
}

void prepareUi() {
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  AppFonts::install();
}

void prepareEngine(QQmlEngine &engine) {
  engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void showApplication(QQmlApplicationEngine &engine, BackendClient &client, PreferenceStore &preferences,
                     std::function<void(QObject *root)> shown) {
  QObject::connect(&client, &BackendClient::notice, &MessageCenter::global(),
                   [](const QString &message) { MessageCenter::global().show(message); });
  QPointer<QQmlApplicationEngine> guard(&engine);
  QPointer<PreferenceStore> store(&preferences);
  client.initialize([guard, store, shown]() {
    if (!guard)
      return;
    const bool dark = store && store->getBool(QStringLiteral("isDarkTheme"), false);
    themeNotifier().setModeImmediately(dark ? ThemeNotifier::Dark : ThemeNotifier::Light);
    guard->load(QUrl(QString::fromLatin1(RootUrl)));
    QObject *root = guard->rootObjects().isEmpty() ? nullptr : guard->rootObjects().constFirst();
    if (shown)
      shown(root);
  });
}

} // namespace quorval
