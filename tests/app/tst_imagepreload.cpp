// Pictures of a paper are fetched once: the exam's pre-load fills the disk cache of the QML
// engine's network access, which the Image elements read, so showing a pre-loaded picture
// downloads nothing more. Served by a real HTTP server on loopback.

#include "examscreens.h"
#include "startup.h"

#include <QAbstractNetworkCache>
#include <QBuffer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QImage>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

class TestImagePreload : public QObject {
  Q_OBJECT

private Q_SLOTS:
  void preloadedPictureIsNotFetchedAgain() {
    QTemporaryDir cacheHome;
    qputenv("XDG_CACHE_HOME", cacheHome.path().toUtf8());

    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");

    int requests = 0;
    QHttpServer server;
    server.route("/pictures/<arg>", [&](const QString &) {
      ++requests;
      QHttpServerResponse response("image/png", png);
      response.setHeader("Cache-Control", "public, max-age=3600");
      return response;
    });
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    QVERIFY(port != 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/pictures/chart.png").arg(port);

    QQmlEngine engine;
    quorval::prepareEngine(engine);
    QQmlComponent component(&engine);
    component.setData("import QtQuick\nItem {}", QUrl(QStringLiteral("qrc:/test/Host.qml")));
    std::unique_ptr<QObject> host(component.create());
    QVERIFY(host);

    quorval::ExamScreens::global().preloadImages(host.get(), {url, QStringLiteral("data:image/png;base64,AAAA")});
    QTRY_COMPARE(requests, 1);
    QAbstractNetworkCache *cache = engine.networkAccessManager()->cache();
    QVERIFY(cache);
    QTRY_VERIFY(cache->metaData(QUrl(url)).isValid());

    // An Image element showing the picture reads it from that cache.
    QQmlComponent picture(&engine);
    picture.setData(QStringLiteral("import QtQuick\nImage { source: \"%1\"; asynchronous: true }").arg(url).toUtf8(),
                    QUrl(QStringLiteral("qrc:/test/Picture.qml")));
    std::unique_ptr<QObject> item(picture.create());
    QVERIFY(item);
    QTRY_COMPARE(item->property("status").toInt(), 1); // Image.Ready
    QCOMPARE(item->property("sourceSize").toSize(), QSize(40, 20));
    QCOMPARE(requests, 1);
  }
};

QTEST_MAIN(TestImagePreload)
#include "tst_imagepreload.moc"
