// What survives a restart, in the state folder: the signing secret, the anonymous key, and
// the sessions with their refresh tokens.
#include "helpers.h"
#include "jwt.h"
#include "localbackend_p.h"
#include "localbackendlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

namespace quorval::local {

// Loads or creates the pieces in order. The secret comes first, since the anonymous key is checked
// against it and signed with it. Then comes the key, then the sessions, whose ids filter the
// refresh tokens. error must not be null, as each failure writes through it. Returns false only
// when the folder, secret or key cannot be made, read or written; an unreadable auth.json is moved
// aside and loading still succeeds.
bool LocalBackend::Impl::loadState(QString *error) {
  if (!QDir().mkpath(stateDir)) {
    *error = QStringLiteral("cannot create the state folder %1").arg(stateDir);
    return false;
  }
  const QDir dir(stateDir);

  // The signing secret: 32 bytes from the system's CSPRNG, made once.
  const QString secretFile = dir.filePath(QStringLiteral("jwt_secret"));
  if (QFileInfo::exists(secretFile)) {
    QFile f(secretFile);
    if (!f.open(QIODevice::ReadOnly)) {
      *error = QStringLiteral("cannot read %1: %2").arg(secretFile, f.errorString());
      return false;
    }
    secret = QByteArray::fromHex(f.readAll().trimmed());
    // A file that decodes to fewer than 32 bytes stops loading rather than being replaced, because
    // a new secret would fail the signature check of every token signed with the old one.
    if (secret.size() < 32) {
      *error = QStringLiteral("%1 does not hold a usable secret; remove it to make a new one").arg(secretFile);
      return false;
    }
  } else {
    secret = randomBytes(32);
    if (!writeFileAtomically(secretFile, secret.toHex() + '\n', true).ok()) {
      *error = QStringLiteral("cannot write %1").arg(secretFile);
      return false;
    }
  }

  // The anonymous key, kept while it still verifies with the secret.
  const QString keyFile = dir.filePath(QStringLiteral("anon_key"));
  anonKey.clear();
  {
    QFile f(keyFile);
    if (f.open(QIODevice::ReadOnly)) {
      const QString stored = QString::fromUtf8(f.readAll().trimmed());
      const auto verified = jwt::verify(stored, secret, now());
      // A key signed with an earlier secret fails the signature check, and an expired key or one
      // whose role is not anon is rejected as well, so each of these cases gets a fresh key below.
      if (verified.check == jwt::Check::Valid && verified.claims.value("role", "") == "anon")
        anonKey = stored;
    }
  }
  if (anonKey.isEmpty()) {
    const qint64 issued = now();
    // Valid for ten years: 10 × 365 × 24 × 3600 = 315,360,000 seconds after issue.
    anonKey = jwt::sign({{"iss", "supabase"},
                         {"ref", "localbackend"},
                         {"role", "anon"},
                         {"iat", issued},
                         {"exp", issued + 10LL * 365 * 24 * 3600}},
                        secret);
    if (!writeFileAtomically(keyFile, anonKey.toUtf8() + '\n').ok()) {
      *error = QStringLiteral("cannot write %1").arg(keyFile);
      return false;
    }
  }

  // Sessions and refresh tokens of earlier runs.
  sessions.clear();
  refreshTokens.clear();
  const QString authFile = dir.filePath(QStringLiteral("auth.json"));
  if (QFileInfo::exists(authFile)) {
    QString readError;
    const auto state = readJsonFile(authFile, &readError);
    // The corrupt file is kept under another name rather than deleted, and the run starts with no
    // sessions or tokens.
    if (!state || !state->is_object()) {
      const QString aside = corruptFileName(authFile);
      QFile::rename(authFile, aside);
      qCWarning(lcLocalBackend).noquote() << "unreadable sign-in state moved to" << aside;
    } else {
      const ordered_json storedSessions = state->value("sessions", ordered_json::object());
      const ordered_json storedTokens = state->value("refresh_tokens", ordered_json::object());
      for (const auto &[id, s] : storedSessions.items())
        if (s.is_object())
          sessions[QString::fromStdString(id)] = {textOf(s, "user_id"), s.value("created_at", qint64(0))};
      // Used tokens are kept for seven days (604,800 seconds) after creation; a used token without
      // created_at reads as 0 and is dropped.
      const qint64 keepUsedUntil = now() - 7 * 24 * 3600;
      for (const auto &[hash, t] : storedTokens.items()) {
        if (!t.is_object())
          continue;
        RefreshRecord record{textOf(t, "session_id"), t.value("used", false), t.value("created_at", qint64(0))};
        // Tokens whose session was not loaded are dropped, so the sessions map must be filled
        // before this loop.
        if (!sessions.count(record.sessionId) || (record.used && record.createdAt < keepUsedUntil))
          continue;
        refreshTokens[QString::fromStdString(hash)] = record;
      }
    }
  }
  return true;
}

// Rewrites the whole session and token maps each time. A failed write is only logged, so the file
// can lag behind memory until a later save succeeds.
void LocalBackend::Impl::saveAuthState() const {
  ordered_json state = {{"sessions", ordered_json::object()}, {"refresh_tokens", ordered_json::object()}};
  for (const auto &[id, s] : sessions)
    state["sessions"][id.toStdString()] = {{"user_id", s.userId.toStdString()}, {"created_at", s.createdAt}};
  for (const auto &[hash, t] : refreshTokens)
    state["refresh_tokens"][hash.toStdString()] = {
        {"session_id", t.sessionId.toStdString()}, {"used", t.used}, {"created_at", t.createdAt}};
  const QString file = QDir(stateDir).filePath(QStringLiteral("auth.json"));
  if (!writeFileAtomically(file, QByteArray::fromStdString(state.dump(1)), true).ok())
    qCWarning(lcLocalBackend).noquote() << "cannot write" << file;
}
} // namespace quorval::local
