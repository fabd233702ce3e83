/*
 * Loads a picture from web, data, file or resource addresses, decodes it and paints it as a circle
 * cropped to cover the item. Each load bumps generation and aborts any earlier reply, so a
 * finished download is used only while its ticket still matches. Status moves through Null,
 * Loading, Ready and Error. Vector pictures keep their bytes, so a size change decodes them again
 * sharp; raster ones are only rescaled in paint, which caches the cropped result in scaled.
 */
#include "roundimage.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQmlFile>
#include <QQuickWindow>

#include <optional>

namespace quorval {

namespace {

// The bytes of a data: address ("data:[type][;base64],payload"); nullopt when malformed.
std::optional<QByteArray> dataUrlBytes(const QUrl &url) {
  // Without the scheme "data:,hello" becomes ",hello": the header before the first comma is empty
  // and the payload is "hello". Text with no comma is rejected.
  const QByteArray text = url.toEncoded(QUrl::RemoveScheme);
  const qsizetype comma = text.indexOf(',');
  if (comma < 0)
    return std::nullopt;
  const QByteArray header = text.left(comma);
  // Percent-decoding comes before base64 decoding, so base64 characters written as escapes such as
  // %2B still decode.
  const QByteArray payload = QByteArray::fromPercentEncoding(text.mid(comma + 1));
  if (header.endsWith(";base64")) {
    // AbortOnBase64DecodingErrors turns any invalid base64 character into a failure instead of
    // skipping it.
    auto decoded = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
      return std::nullopt;
    return *decoded;
  }
  return payload;
}

// The format of the common pictures by their first bytes, so the reader goes straight to its
// plugin instead of loading every image plugin to ask each; empty leaves it to the reader.
QByteArray sniffedFormat(const QByteArray &bytes) {
  if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
    return "png";
  if (bytes.startsWith("\xff\xd8\xff"))
    return "jpeg";
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
    return "gif";
  // WebP is a RIFF container, so the form type in bytes 8..11 tells it apart from other RIFF
  // files.
  if (bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
    return "webp";
  // SVG has no fixed signature: the first kilobyte, with leading white space trimmed, must start
  // like XML or an svg element and contain "<svg".
  const QByteArray head = bytes.left(1024).trimmed();
  if ((head.startsWith("<svg") || head.startsWith("<?xml")) && head.contains("<svg"))
    return "svg";
  return {};
}

} // namespace

RoundImage::RoundImage(QQuickItem *parent) : QQuickPaintedItem(parent) {
  setAntialiasing(true);
  setOpaquePainting(false);
}

RoundImage::~RoundImage() {
  abortReply();
}

void RoundImage::setSource(const QUrl &source) {
  if (source == url)
    return;
  url = source;
  Q_EMIT sourceChanged();
  // Before componentComplete the other properties may not be set yet, so loading waits;
  // componentComplete then loads once.
  if (isComponentComplete())
    load();
}

void RoundImage::componentComplete() {
  QQuickPaintedItem::componentComplete();
  load();
}

void RoundImage::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
  QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
  // A move that keeps the size keeps the cached crop.
  if (newGeometry.size() != oldGeometry.size()) {
    scaled = QImage();
    if (!encoded.isEmpty() && state == Ready)
      decode(encoded); // vector pictures are drawn again sharp at the new size
    update();
  }
}

void RoundImage::abortReply() {
  if (reply) {
    // Disconnecting first keeps the finished signal that abort() raises from reaching the lambdas
    // below.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
  }
  reply = nullptr;
}

void RoundImage::setStatus(Status next) {
  if (next == state)
    return;
  state = next;
  Q_EMIT statusChanged();
}

void RoundImage::load() {
  abortReply();
  // Invalidates the ticket of any reply still in flight.
  ++generation;
  image = QImage();
  scaled = QImage();
  encoded.clear();
  update();
  if (url.isEmpty()) {
    setStatus(Null);
    return;
  }
  const QString scheme = url.scheme();
  if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
    QQmlEngine *engine = qmlEngine(this);
    QNetworkAccessManager *network = engine ? engine->networkAccessManager() : nullptr;
    if (!network) {
      setStatus(Error);
      return;
    }
    setStatus(Loading);
    QNetworkRequest request(url);
    request.setTransferTimeout(TransferTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    reply = network->get(request);
    const int ticket = generation;
    connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
      // Received bytes are checked as they arrive, so a download larger than MaxBytes stops early
      // instead of being read whole.
      if (received > MaxBytes && reply) {
        abortReply();
        setStatus(Error);
      }
    });
    connect(reply, &QNetworkReply::finished, this, [this, ticket]() {
      // reply is cleared first, so a later load or the destructor does not abort a reply that has
      // already finished.
      QNetworkReply *done = reply;
      reply = nullptr;
      if (!done)
        return;
      done->deleteLater();
      // A reply for an earlier source that finishes after load moved on is dropped.
      if (ticket != generation)
        return;
      const int status = done->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      // A final status outside 200..299 counts as failure even when the network layer reports no
      // error.
      if (done->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        setStatus(Error);
        return;
      }
      decode(done->readAll());
    });
    return;
  }
  if (scheme == QLatin1String("data")) {
    const auto bytes = dataUrlBytes(url);
    if (!bytes) {
      setStatus(Error);
      return;
    }
    decode(*bytes);
    return;
  }
  QFile file(QQmlFile::urlToLocalFileOrQrc(url));
  // A missing file reports size 0 and then fails to open; a file over MaxBytes is refused before
  // anything is read.
  if (file.size() > MaxBytes || !file.open(QIODevice::ReadOnly)) {
    setStatus(Error);
    return;
  }
  decode(file.readAll());
}

void RoundImage::decode(const QByteArray &bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  // The sniffed format spares the reader from probing every plugin; an empty one lets it detect
  // the format itself.
  QImageReader reader(&buffer, sniffedFormat(bytes));
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  // A 40×40 item on a window with device pixel ratio 2 targets 80×80 pixels.
  const QSize target = (size() * dpr).toSize();
  const bool vector = reader.format() == "svg" || reader.format() == "svgz";
  if (vector && !target.isEmpty()) {
    // Draw the vector picture just large enough to cover the item.
    QSize natural = reader.size();
    // A picture with no natural size is rendered straight at the target size.
    if (natural.isEmpty())
      natural = target;
    // A 100×50 picture for an 80×80 target is rendered at 160×80, and paint later crops the middle
    // 80×80.
    reader.setScaledSize(natural.scaled(target, Qt::KeepAspectRatioByExpanding));
  }
  QImage decoded = reader.read();
  if (decoded.isNull()) {
    setStatus(Error);
    return;
  }
  // Raster bytes are not kept, because resizing rescales the decoded image instead.
  encoded = vector ? bytes : QByteArray();
  image = std::move(decoded);
  scaled = QImage();
  setStatus(Ready);
  update();
}

void RoundImage::paint(QPainter *painter) {
  if (image.isNull() || width() <= 0 || height() <= 0)
    return;
  const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
  const QSize target = (size() * dpr).toSize();
  if (scaled.size() != target) {
    const QImage cover = image.scaled(target, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    // Centre crop: for a cover of 160×80 and a target of 80×80 the offset is (40, 0).
    const QPoint offset((cover.width() - target.width()) / 2, (cover.height() - target.height()) / 2);
    scaled = cover.copy(QRect(offset, target));
  }
  painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
  QBrush brush(scaled);
  // The brush image is in device pixels; scaling it by 1/dpr maps it back to logical coordinates
  // so it lines up with the ellipse.
  brush.setTransform(QTransform::fromScale(1.0 / dpr, 1.0 / dpr));
  painter->setPen(Qt::NoPen);
  painter->setBrush(brush);
  painter->drawEllipse(QRectF(0, 0, width(), height()));
}

} // namespace quorval
