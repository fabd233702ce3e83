/*
 * Splits a notice on "\n" only. A "\r" left before each break is removed by trimming, and blank
 * lines are dropped.
 */
#include "noticeboard.h"

namespace quorval {

QStringList noticeUpdates(const QString &noticeText) {
  QStringList updates;
  for (const QStringView line : QStringView(noticeText).split(QLatin1Char('\n'))) {
    const QStringView kept = line.trimmed();
    if (!kept.isEmpty())
      updates.append(kept.toString());
  }
  return updates;
}

QString updateCountLine(qsizetype count) {
  return QString::number(count) + QStringLiteral(" updates");
}

} // namespace quorval
