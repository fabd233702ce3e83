#pragma once

// Small helpers more than one layer needs: reading a JSON text as a QString, writing a file
// atomically, naming a corrupt file set aside, and random bytes for secrets.

#include "result.h"

#include <QByteArray>
#include <QString>

#include <nlohmann/json.hpp>

namespace quorval {

// A UTF-8 text as it was written, every character kept (QString::fromUtf8 drops a leading
// U+FEFF, which in a stored text or a section name is a character, not a byte-order mark).
[[nodiscard]] QString fromUtf8Exact(const std::string &text);

// The text under key of a JSON object as a QString; fallback when value is no object, the key
// is absent or its value is not a text.
[[nodiscard]] QString textField(const nlohmann::ordered_json &value, const char *key, const QString &fallback = {});

// Writes bytes to path so that the file is always either the old or the new content (a temporary
// file, flushed, then renamed over the old one). Creates the folder when needed. ownerOnly: the
// file is readable and writable by its owner alone (secrets).
[[nodiscard]] Status writeFileAtomically(const QString &path, const QByteArray &bytes, bool ownerOnly = false);

// Where a file that cannot be read is set aside: path + ".corrupt-" + local time
// (yyyyMMdd-HHmmss-zzz), with "-2", "-3", … added when that name is taken.
[[nodiscard]] QString corruptFileName(const QString &path);

// count bytes from the system's cryptographically secure generator.
[[nodiscard]] QByteArray randomBytes(qsizetype count);

} // namespace quorval
