#pragma once

#include "constants.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class QNetworkReply;

namespace quorval {

// A picture drawn as a circle filling the item (cropped to cover it). The source may be a web
// address, a file, a bundled resource or an inline data address; status tells the view when to
// draw its fallback instead.
class RoundImage : public QQuickPaintedItem {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
  Q_PROPERTY(Status status READ status NOTIFY statusChanged)

public:
  enum Status { Null, Loading, Ready, Error };
  Q_ENUM(Status)

  static constexpr qint64 MaxBytes = 8 * 1024 * 1024;
  static constexpr int TransferTimeoutMs = constants::NetworkTimeoutMs;

  explicit RoundImage(QQuickItem *parent = nullptr);
  ~RoundImage() override;

  [[nodiscard]] QUrl source() const { return url; }
  void setSource(const QUrl &source);
  [[nodiscard]] Status status() const { return state; }

  void paint(QPainter *painter) override;

Q_SIGNALS:
  void sourceChanged();
  void statusChanged();

protected:
  void componentComplete() override;
  void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
  void load();
  void decode(const QByteArray &bytes);
  void setStatus(Status next);
  void abortReply();

  QUrl url;
  Status state = Null;
  QByteArray encoded; // kept so a vector picture can be drawn again at a new size
  QImage image;
  QImage scaled; // image cropped and scaled for the current size
  QPointer<QNetworkReply> reply;
  int generation = 0;
};

} // namespace quorval
