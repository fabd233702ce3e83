// The preference file as found on disk: read, kept aside when broken, written and read again.

#include "fuzzcheck.h"

#include "boundedjson.h"
#include "preferencestore.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>

using namespace quorval;
using nlohmann::ordered_json;

namespace {

// Every character kept, a leading U+FEFF too.
QString text(const std::string &s) {
  QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
  return decoder.decode(QByteArrayView(s.data(), qsizetype(s.size())));
}

QByteArray readAll(const QString &path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every key of object reads from the store as the file has it.
void checkSameValues(const PreferenceStore &store, const ordered_json &object) {
  for (const auto &[name, value] : object.items()) {
    const QString key = text(name);
    FUZZ_CHECK(store.contains(key));
    if (value.is_boolean())
      FUZZ_CHECK(store.getBool(key, !value.get<bool>()) == value.get<bool>());
    if (value.is_string())
      FUZZ_CHECK(store.getString(key) == text(value.get<std::string>()));
    if (value.is_array()) {
      QStringList texts;
      for (const auto &element : value)
        if (element.is_string())
          texts << text(element.get<std::string>());
      FUZZ_CHECK(store.getStringList(key) == texts);
    }
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char *data, std::size_t size) {
  static QTemporaryDir dir;
  FUZZ_CHECK(dir.isValid());
  const QString path = dir.filePath(QStringLiteral("preferences.json"));
  const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
  {
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    FUZZ_CHECK(file.write(bytes) == bytes.size());
  }

  const auto parsed = json::parseBounded(fuzzBytes(data, size));
  const bool readable = parsed && parsed->is_object();
  {
    PreferenceStore store(path);
    if (readable) {
      checkSameValues(store, *parsed);
      FUZZ_CHECK(readAll(path) == bytes); // reading never rewrites the file
    } else {
      // Kept aside byte for byte; the store starts empty.
      FUZZ_CHECK(!QFile::exists(path));
      const QStringList aside = QDir(dir.path()).entryList({"preferences.json.corrupt-*"}, QDir::Files);
      FUZZ_CHECK(aside.size() == 1);
      FUZZ_CHECK(readAll(dir.filePath(aside.first())) == bytes);
      FUZZ_CHECK(!store.contains(QStringLiteral("isDarkTheme")));
    }
    FUZZ_CHECK(store.setBool(QStringLiteral("isDarkTheme"), true));
  }

  // What was written reads back: the file's own values and the new one.
  PreferenceStore reopened(path);
  FUZZ_CHECK(reopened.getBool(QStringLiteral("isDarkTheme")));
  if (readable) {
    ordered_json expected = *parsed;
    expected["isDarkTheme"] = true;
    checkSameValues(reopened, expected);
  }

  for (const QString &name : QDir(dir.path()).entryList(QDir::Files | QDir::Hidden))
    QFile::remove(dir.filePath(name));
  return 0;
}
