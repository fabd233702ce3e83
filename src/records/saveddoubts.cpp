#include "saveddoubts.h"

#include "preferencestore.h"

#include <QString>
#include <QStringList>

namespace quorval::saveddoubts {

Json record(const Json &question, const std::string &examTitle, const std::string &filePath, int qIndex) {
  Json out = question.is_object() ? question : Json::object();
  out["examTitle"] = examTitle;
  out["filePath"] = filePath;
  out["qIndex"] = qIndex;
  return out;
}

std::string text(const Json &record) {
  return record.dump(-1, ' ', false, Json::error_handler_t::replace);
}

bool append(PreferenceStore &store, const Json &question, const std::string &examTitle, const std::string &filePath,
            int qIndex) {
  const QString key = QString::fromLatin1(PreferenceKey);
  QStringList list = store.getStringList(key);
  list.append(QString::fromStdString(text(record(question, examTitle, filePath, qIndex))));
  return store.setStringList(key, list);
}

} // namespace quorval::saveddoubts
