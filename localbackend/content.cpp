// The content served: demo accounts with their profile rows, and the settings table.
#include "helpers.h"
#include "localbackend_p.h"

#include <QDir>
#include <QFile>
#include <QUuid>

namespace quorval::local {

// Reads the whole file and parses it. On a read or parse failure it fills *error, which must not
// be null, and returns nullopt.
std::optional<ordered_json> readJsonFile(const QString &file, QString *error) {
  QFile f(file);
  if (!f.open(QIODevice::ReadOnly)) {
    *error = QStringLiteral("cannot read %1: %2").arg(file, f.errorString());
    return std::nullopt;
  }
  const QByteArray bytes = f.readAll();
  // With a null callback and exceptions off, invalid JSON yields a discarded value instead of
  // throwing.
  ordered_json j = ordered_json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
  if (j.is_discarded()) {
    *error = QStringLiteral("%1 is not valid JSON").arg(file);
    return std::nullopt;
  }
  return j;
}

QString textOf(const ordered_json &object, const char *key) {
  return textField(object, key);
}

// Linear search. The pointer points into accounts and stops being valid when loadContent clears
// the vector or a push_back reallocates it.
const Account *LocalBackend::Impl::accountById(const QString &id) const {
  for (const Account &a : accounts)
    if (a.id == id)
      return &a;
  return nullptr;
}

const Account *LocalBackend::Impl::accountByEmail(const QString &email) const {
  for (const Account &a : accounts)
    if (a.email.compare(email, Qt::CaseInsensitive) == 0)
      return &a;
  return nullptr;
}

namespace {

// Keeps the columns of the table, in table order; absent ones become null.
ordered_json shapeRow(const Table &table, const ordered_json &source) {
  // For example, the profile columns with source {"name":"A","x":1} give
  // {"id":null,"email":null,"name":"A","created_at":null}; "x" is dropped.
  ordered_json row = ordered_json::object();
  for (const std::string &column : table.columns) {
    const auto it = source.find(column);
    row[column] = it != source.end() ? *it : ordered_json(nullptr);
  }
  return row;
}

} // namespace

// Rebuilds accounts and both tables from contentDir. A missing file is skipped, but a present file
// that is unreadable or badly shaped stops the load, returning false with *error set.
bool LocalBackend::Impl::loadContent(QString *error) {
  accounts.clear();
  tables.clear();
  Table &settings = tables["app_settings"];
  settings.columns = {"id", "setting_key", "setting_value", "updated_at"};
  Table &profiles = tables["pyqs_user"];
  profiles.columns = {"id", "email", "name", "created_at"};

  const QDir dir(contentDir);
  if (!dir.exists()) {
    *error = QStringLiteral("content folder %1 does not exist").arg(contentDir);
    return false;
  }

  if (dir.exists(QStringLiteral("accounts.json"))) {
    const auto list = readJsonFile(dir.filePath(QStringLiteral("accounts.json")), error);
    if (!list)
      return false;
    if (!list->is_array()) {
      *error = QStringLiteral("accounts.json must hold an array of accounts");
      return false;
    }
    for (const ordered_json &entry : *list) {
      Account account;
      if (entry.is_object()) {
        account.id = textOf(entry, "id");
        account.email = textOf(entry, "email").toLower(); // the auth service keeps addresses in lower case
        account.createdAt = textOf(entry, "created_at");
        if (const auto meta = entry.find("user_metadata"); meta != entry.end() && meta->is_object())
          account.userMetadata = *meta;
      }
      // Checked against the accounts already pushed. Emails are lowercased and compared ignoring
      // case, so "A@x" and "a@x" clash. A non-object entry has an empty id and fails here.
      if (account.id.isEmpty() || account.email.isEmpty() || accountById(account.id) || accountByEmail(account.email)) {
        *error = QStringLiteral("accounts.json: every account needs a distinct \"id\" and \"email\"");
        return false;
      }
      if (account.createdAt.isEmpty())
        account.createdAt = QStringLiteral("2024-01-01T00:00:00.000Z");
      // Its profile rows: one object, or a list of them.
      if (const auto rows = entry.find("pyqs_user"); rows != entry.end()) {
        // A single object is wrapped in a one-element array, so both forms share the loop below.
        const ordered_json list = rows->is_array() ? *rows : ordered_json::array({*rows});
        for (const ordered_json &row : list) {
          if (!row.is_object()) {
            *error = QStringLiteral("accounts.json: \"pyqs_user\" of %1 must be an object").arg(account.email);
            return false;
          }
          ordered_json shaped = shapeRow(profiles, row);
          // A null email takes the account's email, and a string is lowercased. Other types are
          // kept as they are.
          if (shaped["email"].is_null())
            shaped["email"] = account.email.toStdString();
          else if (shaped["email"].is_string()) // like the hosted table's rule: lower case only
            shaped["email"] = QString::fromStdString(shaped["email"].get<std::string>()).toLower().toStdString();
          // A missing id is a UUID v5 from a fixed namespace and the account id followed by the
          // count of profile rows so far. For example, account "u1" as the third row gives the
          // name "u12", so the same file yields the same ids on each load.
          if (shaped["id"].is_null())
            shaped["id"] = QUuid::createUuidV5(QUuid(QStringLiteral("{6f1c1d2e-5a43-4b0e-9d51-3f3c9a1e8b70}")),
                                               account.id + QString::number(profiles.rows.size()))
                               .toString(QUuid::WithoutBraces)
                               .toStdString();
          profiles.rows.push_back(std::move(shaped));
        }
      }
      accounts.push_back(std::move(account));
    }
  }

  if (dir.exists(QStringLiteral("app_settings.json"))) {
    const auto rows = readJsonFile(dir.filePath(QStringLiteral("app_settings.json")), error);
    if (!rows)
      return false;
    if (!rows->is_array()) {
      *error = QStringLiteral("app_settings.json must hold an array of rows");
      return false;
    }
    for (const ordered_json &row : *rows) {
      if (!row.is_object()) {
        *error = QStringLiteral("app_settings.json: every row must be an object");
        return false;
      }
      ordered_json shaped = shapeRow(settings, row);
      // A missing id becomes the 1-based position among all settings rows: the third row gets 3,
      // whether or not earlier rows had ids.
      if (shaped["id"].is_null())
        shaped["id"] = settings.rows.size() + 1;
      settings.rows.push_back(std::move(shaped));
    }
  }
  return true;
}
} // namespace quorval::local
