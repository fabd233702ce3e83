/*
 * Small shared helpers: reading a string field of a JSON object into a QString with every
 * character kept, writing a file through a temporary that replaces the old one only on commit,
 * picking an unused name to set a corrupt file aside, and filling a buffer from the system random
 * generator.
 */
#include "helpers.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringDecoder>

namespace quorval {

QString textField(const nlohmann::ordered_json &value, const char *key, const QString &fallback) {
  if (!value.is_object())
    return fallback;
  const auto it = value.find(key);
  if (it == value.end() || !it->is_string())
    return fallback;
  // get_ref reads the stored string in place; it is only reached once is_string() has held.
  return fromUtf8Exact(it->get_ref<const std::string &>());
}

QString fromUtf8Exact(const std::string &text) {
  // ConvertInitialBom makes the decoder emit a leading U+FEFF as a character instead of dropping
  // it.
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

Status writeFileAtomically(const QString &path, const QByteArray &bytes, bool ownerOnly) {
  const QString folder = QFileInfo(path).absolutePath();
  if (!QDir().mkpath(folder))
    return Status::failure(QStringLiteral("cannot create the folder %1").arg(folder));
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly))
    return Status::failure(file.errorString());
  // The permissions are set before any byte is written.
  if (ownerOnly)
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // A short write discards the temporary file, so the old file at path stays as it was.
  if (file.write(bytes) != bytes.size()) {
    const QString problem = file.errorString();
    file.cancelWriting();
    return Status::failure(problem);
  }
  if (!file.commit())
    return Status::failure(file.errorString());
  return Done{};
}

QString corruptFileName(const QString &path) {
  const QString stamp =
      path + QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
  QString aside = stamp;
  // The numbering starts at 2, so the first clash of ".corrupt-<stamp>" gives
  // ".corrupt-<stamp>-2", and the next clash gives "-3".
  for (int n = 2; QFile::exists(aside); ++n)
    aside = stamp + QLatin1Char('-') + QString::number(n);
  return aside;
}

QByteArray randomBytes(qsizetype count) {
  QByteArray bytes(count, Qt::Uninitialized);
  QRandomGenerator *generator = QRandomGenerator::system();
  for (qsizetype i = 0; i < count; ++i)
    bytes[i] = char(generator->bounded(256));
  return bytes;
}

} // namespace quorval
