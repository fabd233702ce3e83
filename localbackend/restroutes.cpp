// The REST service: reads of app_settings and pyqs_user with select=, eq. filters, order,
// limit and offset, behind the row-level security of the hosted project.
#include "localbackend_p.h"

#include <algorithm>

namespace quorval::local {

namespace {

// The error body always holds code, details, hint (null) and message, in that order.
Reply restError(int status, const char *code, const QString &message, const ordered_json &details = nullptr) {
  return Reply::json(status,
                     {{"code", code}, {"details", details}, {"hint", nullptr}, {"message", message.toStdString()}});
}

Reply missingColumn(const QString &table, const QString &column) {
  return restError(400, "42703", QStringLiteral("column %1.%2 does not exist").arg(table, column));
}

// The text a filter value is compared with.
std::optional<std::string> cellText(const ordered_json &cell) {
  // A null cell never equals a filter value. Strings compare by their content and other values by
  // their JSON text, so eq.5 matches both the number 5 and the string "5".
  if (cell.is_null())
    return std::nullopt;
  if (cell.is_string())
    return cell.get<std::string>();
  return cell.dump();
}

bool hasColumn(const Table &table, const std::string &column) {
  return std::find(table.columns.begin(), table.columns.end(), column) != table.columns.end();
}

} // namespace

Reply LocalBackend::Impl::restRead(const Request &request, const QString &tableName) {
  const QByteArray profile = request.header("accept-profile");
  // An absent Accept-Profile header is treated like "public".
  if (!profile.isEmpty() && profile != "public")
    return restError(406, "PGRST106", QStringLiteral("The schema must be one of the following: public"));

  // The table is looked up before the caller, so an unknown table gives 404 even when the token is
  // bad.
  const auto found = tables.find(tableName.toStdString());
  if (found == tables.end())
    return restError(404, "PGRST205",
                     QStringLiteral("Could not find the table 'public.%1' in the schema cache").arg(tableName));
  const Table &table = found->second;

  const Caller caller = callerOf(request);
  // Only Anon and User go on; every token refusal ends here.
  switch (caller.kind) {
  case Caller::Kind::Malformed: {
    Reply r = restError(401, "PGRST301", QStringLiteral("Expected 3 parts in JWT; got %1").arg(caller.parts));
    r.headers.emplace_back("WWW-Authenticate", "Bearer error=\"invalid_token\"");
    return r;
  }
  case Caller::Kind::BadSignature: {
    Reply r = restError(401, "PGRST301", QStringLiteral("JWSError JWSInvalidSignature"));
    r.headers.emplace_back("WWW-Authenticate", "Bearer error=\"invalid_token\"");
    return r;
  }
  case Caller::Kind::Expired: {
    Reply r = restError(401, "PGRST303", QStringLiteral("JWT expired"));
    r.headers.emplace_back("WWW-Authenticate", "Bearer error=\"invalid_token\", error_description=\"JWT expired\"");
    return r;
  }
  case Caller::Kind::BadClaims:
    return restError(401, "PGRST301", QStringLiteral("JWT claims are not valid for this service"));
  case Caller::Kind::Anon:
  case Caller::Kind::User:
    break;
  }

  // select=
  std::vector<std::string> columns;
  // An absent or empty select means every column. "*" expands in table order and can be mixed,
  // e.g. "id,*" lists id twice, but the projected object holds that key once.
  QString select = request.queryValue(QStringLiteral("select"));
  if (select.isEmpty())
    select = QStringLiteral("*");
  for (const QString &part : select.split(QLatin1Char(','))) {
    // Trimmed, so "id, email" works.
    const QString column = part.trimmed();
    if (column == QLatin1String("*")) {
      columns.insert(columns.end(), table.columns.begin(), table.columns.end());
      continue;
    }
    if (!hasColumn(table, column.toStdString()))
      return missingColumn(tableName, column);
    columns.push_back(column.toStdString());
  }

  // Filters, order, limit and offset.
  std::vector<std::pair<std::string, std::string>> filters;
  std::vector<std::pair<std::string, bool>> order; // column, descending
  qsizetype limit = -1;
  qsizetype offset = 0;
  // Every query key other than select, apikey, limit, offset and order is read as a filter column.
  for (const auto &[key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
    if (key == QLatin1String("select") || key == QLatin1String("apikey"))
      continue;
    if (key == QLatin1String("limit") || key == QLatin1String("offset")) {
      bool ok = false;
      // "10x" or an empty value fails to parse; negatives are refused too. When a key repeats, the
      // last value wins.
      const qsizetype n = value.toLongLong(&ok);
      if (!ok || n < 0)
        return restError(400, "PGRST100", QStringLiteral("\"failed to parse %1 (%2)\"").arg(key, value));
      (key == QLatin1String("limit") ? limit : offset) = n;
      continue;
    }
    if (key == QLatin1String("order")) {
      for (const QString &term : value.split(QLatin1Char(','))) {
        const QStringList bits = term.split(QLatin1Char('.'));
        // Only "desc" after the first dot sorts descending; "name.asc" or "name.nullslast" sort
        // ascending, while "name.desc.nullsfirst" sorts descending.
        const bool desc = bits.size() > 1 && bits.at(1) == QLatin1String("desc");
        if (!hasColumn(table, bits.first().toStdString()))
          return missingColumn(tableName, bits.first());
        order.emplace_back(bits.first().toStdString(), desc);
      }
      continue;
    }
    if (!hasColumn(table, key.toStdString()))
      return missingColumn(tableName, key);
    // Only eq. is understood, and the rest of the value is compared as text, e.g. id=eq.7.
    if (!value.startsWith(QLatin1String("eq.")))
      return restError(400, "PGRST100", QStringLiteral("\"failed to parse filter (%1)\" (line 1, column 1)").arg(value),
                       "unexpected operator: only eq. is supported here");
    filters.emplace_back(key.toStdString(), value.mid(3).toStdString());
  }

  // Row-level security of the hosted project: rows are kept in lower case, like the auth
  // service's addresses, and compared exactly.
  const QString email = caller.isUser() ? caller.text("email").toLower() : QString();
  std::vector<const ordered_json *> rows;
  for (const ordered_json &row : table.rows) {
    // For the anonymous role the result is an empty array with status 200, not an error.
    if (!caller.isUser())
      continue; // the anonymous role reads nothing
    if (tableName == QLatin1String("pyqs_user")) {
      // The row's email cell is not lowered, so a row stored with capitals never matches a user.
      const auto own = cellText(row["email"]);
      if (!own || QString::fromStdString(*own) != email)
        continue;
    }
    bool keep = true;
    // Every filter must match.
    for (const auto &[column, wanted] : filters)
      keep = keep && cellText(row[column]) == wanted;
    if (keep)
      rows.push_back(&row);
  }
  // A stable sort keeps table order among rows that tie on every order column.
  if (!order.empty())
    std::stable_sort(rows.begin(), rows.end(), [&order](const ordered_json *a, const ordered_json *b) {
      for (const auto &[column, desc] : order) {
        const ordered_json &x = (*a)[column];
        const ordered_json &y = (*b)[column];
        // Equal values defer to the next order column; values of different JSON types are ordered
        // by nlohmann's operator<.
        if (x == y)
          continue;
        return desc ? y < x : x < y;
      }
      return false;
    });

  ordered_json result = ordered_json::array();
  // The limit counts from the offset: offset 2 and limit 3 over 10 rows give indices 2, 3 and 4.
  // An offset past the end gives no rows.
  for (qsizetype i = offset; i < static_cast<qsizetype>(rows.size()) && (limit < 0 || i - offset < limit); ++i) {
    ordered_json projected = ordered_json::object();
    for (const std::string &column : columns)
      projected[column] = (*rows[i])[column];
    result.push_back(std::move(projected));
  }

  if (request.header("accept").startsWith("application/vnd.pgrst.object+json")) {
    // A single object needs exactly one row; zero or several give 406, with the count in details.
    if (result.size() != 1)
      return restError(406, "PGRST116", QStringLiteral("JSON object requested, multiple (or no) rows returned"),
                       QStringLiteral("The result contains %1 rows").arg(result.size()).toStdString());
    return Reply::json(200, result.front());
  }
  Reply reply = Reply::json(200, result);
  reply.headers.emplace_back("Content-Range", result.empty()
                                                  ? QByteArray("*/*")
                                                  : QByteArray::number(offset) + '-' +
                                                        QByteArray::number(offset + result.size() - 1) + "/*");
  return reply;
}

} // namespace quorval::local
