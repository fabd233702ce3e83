// quorval-bench-bare: the yardstick of quorval-bench, an application window with one Material
// button, started as quorval starts (Material style, a QML file compiled into the program). With
// QUORVAL_REPORT_FIRST_FRAME=1 it prints "bare: first frame" once its first frame is on the screen.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>

#include <cstdio>
#include <memory>
#include <utility>

int main(int argc, char *argv[]) {
  QGuiApplication app(argc, argv);
  QQuickStyle::setStyle(QStringLiteral("Material"));
  QQmlApplicationEngine engine;
  const bool report = qEnvironmentVariable("QUORVAL_REPORT_FIRST_FRAME") == QLatin1String("1");
  QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app, [report](QObject *object, const QUrl &) {
    auto *window = qobject_cast<QQuickWindow *>(object);
    if (!window) {
      QCoreApplication::exit(1);
      return;
    }
    if (!report)
      return;
    auto reported = std::make_shared<bool>(false);
    QObject::connect(window, &QQuickWindow::frameSwapped, window, [reported]() {
      if (std::exchange(*reported, true))
        return;
      std::fputs("bare: first frame\n", stdout);
      std::fflush(stdout);
    });
  });
  engine.load(QUrl(QStringLiteral("qrc:/qt/qml/QuorvalBenchBare/BareWindow.qml")));
  return app.exec();
}
