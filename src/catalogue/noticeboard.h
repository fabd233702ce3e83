#pragma once

#include <QString>
#include <QStringList>

namespace quorval {

// The updates of a notice text, one a line: lines blank after trimming are dropped, the others
// are shown trimmed.
[[nodiscard]] QStringList noticeUpdates(const QString &noticeText);

// "<count> updates", whatever the count.
[[nodiscard]] QString updateCountLine(qsizetype count);

} // namespace quorval
