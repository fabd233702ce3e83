// The auth service: the authorize page standing in for Google, the PKCE code exchange,
// refresh-token rotation, the user and logout.
#include "jwt.h"
#include "localbackend_p.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QUuid>

namespace quorval::local {

namespace {

// Builds the error body shared by the auth routes: the HTTP status repeated as "code", a
// machine-readable "error_code" and a readable "msg". For example, authError(404,
// "flow_state_not_found", m) answers 404 with
// {"code":404,"error_code":"flow_state_not_found","msg":m}.
Reply authError(int status, const char *code, const QString &message) {
  return Reply::json(status, {{"code", status}, {"error_code", code}, {"msg", message.toStdString()}});
}

// Refresh tokens are stored only under this hex SHA-256 digest of their UTF-8 text. refreshGrant
// hashes the token it is given and looks up the digest, and logout prunes records by their
// session, not by token.
QString tokenHash(const QString &token) {
  return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

// target with extra query items appended, each value percent-encoded.
QString withQuery(const QString &target, const std::vector<std::pair<QString, QString>> &items) {
  QString out = target;
  QChar separator = target.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
  for (const auto &[key, value] : items) {
    out += separator + key + QLatin1Char('=') + QString::fromLatin1(QUrl::toPercentEncoding(value));
    separator = QLatin1Char('&');
  }
  return out;
}

// A text field of a request body: absent and null read as empty (as the auth service reads
// them); any other type is a refusal in the service's words.
std::optional<Reply> readText(const ordered_json &body, const char *key, QString *out) {
  // A returned Reply means "refuse with this", and nullopt means *out was set. The callers check
  // emptiness themselves, so an absent field and an empty string get the same refusal later.
  const auto it = body.find(key);
  if (it == body.end() || it->is_null()) {
    out->clear();
    return std::nullopt;
  }
  if (!it->is_string())
    return authError(
        400, "bad_json",
        QStringLiteral("Could not parse request body as JSON: %1 must be a string").arg(QLatin1String(key)));
  *out = QString::fromStdString(it->get<std::string>());
  return std::nullopt;
}

bool looksLikeChallenge(const QString &challenge) {
  // The pattern is static, so it is compiled once. It accepts only letters, digits, '.', '_', '~'
  // and '-', with a length from 43 to 128 characters.
  static const QRegularExpression form(QStringLiteral("^[A-Za-z0-9._~-]{43,128}$"));
  return form.match(challenge).hasMatch();
}

} // namespace

// Checks the query, prunes stale sign-in state, then either redirects at once with a code (a known
// login_hint) or serves a page of account links. Each link carries a one-off choice token, which
// authorizeContinue turns into a code. The page's cancel link goes to authorizeCancel.
Reply LocalBackend::Impl::authorize(const Request &request) {
  const QString provider = request.queryValue(QStringLiteral("provider"));
  const QString redirectTo = request.queryValue(QStringLiteral("redirect_to"));
  const QString flowType = request.queryValue(QStringLiteral("flow_type"));
  const QString challenge = request.queryValue(QStringLiteral("code_challenge"));
  const QString method = request.queryValue(QStringLiteral("code_challenge_method"));

  if (provider != QLatin1String("google"))
    return authError(400, "validation_failed", QStringLiteral("Unsupported provider: provider is not enabled"));
  // redirect_to must be an exact member of allowedRedirects. It is checked before any redirect is
  // built, so no reply from here ever redirects to an unlisted address.
  if (!allowedRedirects.contains(redirectTo))
    return authError(400, "validation_failed", QStringLiteral("redirect_to is not an allowed redirect address"));
  // A code challenge makes it a PKCE flow, with or without flow_type (as the hosted service reads it).
  if ((!flowType.isEmpty() && flowType != QLatin1String("pkce")) || challenge.isEmpty())
    return authError(400, "validation_failed", QStringLiteral("only the PKCE flow with a code_challenge is supported"));
  // The comparison ignores case, so "S256" passes. An absent or empty method fails here, as does
  // any other value.
  if (method.compare(QLatin1String("s256"), Qt::CaseInsensitive) != 0)
    return authError(400, "validation_failed", QStringLiteral("code challenge method not supported: use s256"));
  if (!looksLikeChallenge(challenge))
    return authError(400, "validation_failed",
                     QStringLiteral("code challenge has to be between 43 and 128 characters"));

  // Forget sign-ins that were never finished.
  const qint64 t = now();
  // The order matters: choices are pruned after flows, so choices left pointing at a flow erased
  // just now go too. The ">" keeps an entry that is exactly CodeLifetime old. Pruning happens only
  // on calls to this route, which is why later lookups recheck age.
  for (auto it = flows.begin(); it != flows.end();)
    it = (t - it->second.createdAt > CodeLifetime) ? flows.erase(it) : std::next(it);
  for (auto it = choices.begin(); it != choices.end();)
    it = flows.count(it->second.flow) ? std::next(it) : choices.erase(it);
  for (auto it = codes.begin(); it != codes.end();)
    it = (t - it->second.createdAt > CodeLifetime) ? codes.erase(it) : std::next(it);

  // With login_hint naming a demo account the choice is already made.
  if (const Account *hinted = accountByEmail(request.queryValue(QStringLiteral("login_hint")))) {
    const QString code = randomToken(32);
    // The code remembers the challenge, the user and the time. pkceGrant checks the verifier
    // against this challenge and the time against CodeLifetime.
    codes[code] = {challenge, hinted->id, t};
    return Reply::redirect(withQuery(redirectTo, {{QStringLiteral("code"), code}}));
  }

  // The flow token keys the pending sign-in. The choice tokens made below each point at it, one
  // per account.
  const QString flow = randomToken(24);
  flows[flow] = {challenge, redirectTo, t};
  const QString base = baseUrl.toString();
  QString items;
  for (const Account &account : accounts) {
    const QString choice = randomToken(24);
    choices[choice] = {flow, account.id};
    // The email comes from accounts.json and appears both in an attribute and in text, so it is
    // HTML-escaped.
    const QString email = account.email.toHtmlEscaped();
    items +=
        QStringLiteral("<li><a class=\"continue\" data-email=\"%1\" href=\"%2/auth/v1/authorize/continue?choice=%3\">"
                       "Continue as %1</a></li>\n")
            .arg(email, base, choice);
  }
  // The three-argument arg replaces %1, %2 and %3 in one pass, so a '%' sequence inside items or
  // base is not substituted again.
  const QString page =
      QStringLiteral(
          "<!DOCTYPE html>\n<html lang=\"en\">\n<head><meta charset=\"utf-8\"><title>Sign in to Quorval</title>\n"
          "<style>body{font-family:sans-serif;max-width:30em;margin:3em auto;padding:0 1em;color:#222}"
          "ul{list-style:none;padding:0}a{display:block;margin:.5em 0;padding:.8em 1em;border:1px solid #ccd;"
          "border-radius:8px;text-decoration:none;color:#1e3a8a}a.cancel{color:#b91c1c;text-align:center}</style>\n"
          "</head>\n<body>\n<h1>Choose an account</h1>\n"
          "<p>to continue to Quorval. This local stand-in for Google sign-in asks for no password.</p>\n"
          "<ul>\n%1</ul>\n<p><a class=\"cancel\" href=\"%2/auth/v1/authorize/cancel?flow=%3\">Cancel</a></p>\n"
          "</body>\n</html>\n")
          .arg(items, base, flow);
  return Reply::html(200, page);
}

Reply LocalBackend::Impl::authorizeContinue(const Request &request) {
  const auto choice = choices.find(request.queryValue(QStringLiteral("choice")));
  // An unknown choice maps to flows.end(), so an unknown choice, a pruned flow and a stale flow
  // all get the same 404. choice is only dereferenced later when the flow was found, which needs a
  // found choice.
  const auto flow = choice != choices.end() ? flows.find(choice->second.flow) : flows.end();
  if (flow == flows.end() || now() - flow->second.createdAt > CodeLifetime)
    return authError(404, "flow_state_not_found", QStringLiteral("invalid flow state, no valid flow state found"));
  const QString code = randomToken(32);
  codes[code] = {flow->second.challenge, choice->second.userId, now()};
  const QString target = withQuery(flow->second.redirectTo, {{QStringLiteral("code"), code}});
  // The id is copied because erase invalidates flow. It is then used to drop every sibling choice,
  // so the other account links on the same page stop working and the flow is single-use.
  const QString flowId = flow->first;
  flows.erase(flow);
  for (auto it = choices.begin(); it != choices.end();)
    it = it->second.flow == flowId ? choices.erase(it) : std::next(it);
  return Reply::redirect(target);
}

Reply LocalBackend::Impl::authorizeCancel(const Request &request) {
  const auto flow = flows.find(request.queryValue(QStringLiteral("flow")));
  if (flow == flows.end())
    return authError(404, "flow_state_not_found", QStringLiteral("invalid flow state, no valid flow state found"));
  // Sends the browser back with error parameters instead of a code. The flow and its choices are
  // consumed exactly as in authorizeContinue.
  const QString target =
      withQuery(flow->second.redirectTo,
                {{QStringLiteral("error"), QStringLiteral("access_denied")},
                 {QStringLiteral("error_code"), QStringLiteral("access_denied")},
                 {QStringLiteral("error_description"), QStringLiteral("The user cancelled the sign-in")}});
  const QString flowId = flow->first;
  flows.erase(flow);
  for (auto it = choices.begin(); it != choices.end();)
    it = it->second.flow == flowId ? choices.erase(it) : std::next(it);
  return Reply::redirect(target);
}

Reply LocalBackend::Impl::token(const Request &request) {
  // The body must be a JSON object before the grant is looked at, so an unsupported grant sent
  // with a bad body gets bad_json. grant_type is read from the query string, not the body.
  const ordered_json body = parseBody(request.body);
  if (body.is_discarded() || !body.is_object())
    return authError(400, "bad_json", QStringLiteral("Could not parse request body as JSON"));
  const QString grant = request.queryValue(QStringLiteral("grant_type"));
  if (grant == QLatin1String("pkce"))
    return pkceGrant(body);
  if (grant == QLatin1String("refresh_token"))
    return refreshGrant(body);
  return authError(400, "validation_failed", QStringLiteral("unsupported_grant_type"));
}

Reply LocalBackend::Impl::pkceGrant(const ordered_json &body) {
  QString code;
  QString verifier;
  if (auto refused = readText(body, "auth_code", &code))
    return *refused;
  if (auto refused = readText(body, "code_verifier", &verifier))
    return *refused;
  // readText turns absent and null into empty, so a missing field lands here rather than at
  // bad_json.
  if (code.isEmpty() || verifier.isEmpty())
    return authError(400, "validation_failed",
                     QStringLiteral("invalid request: both auth code and code verifier should be non-empty"));
  const auto it = codes.find(code);
  if (it == codes.end())
    return authError(404, "flow_state_not_found", QStringLiteral("invalid flow state, no valid flow state found"));
  // Every code is good for one attempt only, whatever its outcome.
  const AuthCode issued = it->second;
  codes.erase(it);
  // An expired code answers 422, apart from the 404 for an unknown one.
  if (now() - issued.createdAt > CodeLifetime)
    return authError(422, "flow_state_expired", QStringLiteral("invalid flow state, flow state has expired"));
  // S256 recomputed: base64url of the SHA-256 of the verifier's UTF-8. It is compared with the
  // stored challenge through jwt::equalConstantTime.
  const QByteArray computed = jwt::base64Url(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256));
  if (!jwt::equalConstantTime(computed, issued.challenge.toUtf8()))
    return authError(400, "bad_code_verifier",
                     QStringLiteral("code challenge does not match previously saved code verifier"));
  const Account *account = accountById(issued.userId);
  if (!account)
    return authError(404, "user_not_found", QStringLiteral("User from flow state does not exist"));

  // Each successful exchange opens a new session under a random UUID. Its creation time becomes
  // the amr timestamp in every token issued for it.
  const QString sessionId = QUuid::createUuid().toString(QUuid::WithoutBraces);
  sessions[sessionId] = {account->id, now()};
  return issueSession(*account, sessionId);
}

Reply LocalBackend::Impl::refreshGrant(const ordered_json &body) {
  QString given;
  if (auto refused = readText(body, "refresh_token", &given))
    return *refused;
  if (given.isEmpty())
    return authError(400, "validation_failed", QStringLiteral("refresh_token required"));
  const auto it = refreshTokens.find(tokenHash(given));
  // A token whose session has been ended counts as not found, even if its record were still
  // present.
  if (it == refreshTokens.end() || !sessions.count(it->second.sessionId))
    return authError(400, "refresh_token_not_found", QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
  // Spent records are kept, not erased, so reuse of a rotated token is told apart from an unknown
  // token.
  if (it->second.used)
    return authError(400, "refresh_token_already_used", QStringLiteral("Invalid Refresh Token: Already Used"));
  const SessionRecord &session = sessions.at(it->second.sessionId);
  const Account *account = accountById(session.userId);
  if (!account)
    return authError(400, "refresh_token_not_found", QStringLiteral("Invalid Refresh Token: Refresh Token Not Found"));
  // The token is marked only after every check passes, so a refused refresh leaves it usable. The
  // session id is kept, and issueSession adds a fresh refresh token to the same session.
  it->second.used = true; // rotated: this token is spent
  return issueSession(*account, it->second.sessionId);
}

// exp is issued + accessLifetime; with issued 1000 and accessLifetime 3600, exp is 4600 and
// expires_in is 3600. The access token is signed with secret and not stored; only the new refresh
// token's digest is kept, and saveAuthState runs before the reply is built.
Reply LocalBackend::Impl::issueSession(const Account &account, const QString &sessionId) {
  const qint64 issued = now();
  const qint64 expiresAt = issued + accessLifetime;
  const ordered_json claims = {
      {"aud", "authenticated"},
      {"exp", expiresAt},
      {"iat", issued},
      {"iss", (baseUrl.toString() + QStringLiteral("/auth/v1")).toStdString()},
      {"sub", account.id.toStdString()},
      {"email", account.email.toStdString()},
      {"phone", ""},
      {"app_metadata", {{"provider", "google"}, {"providers", {"google"}}}},
      {"user_metadata", account.userMetadata},
      {"role", "authenticated"},
      {"aal", "aal1"},
      {"amr", ordered_json::array({{{"method", "oauth"}, {"timestamp", sessions[sessionId].createdAt}}})},
      {"session_id", sessionId.toStdString()},
      {"is_anonymous", false}};
  const QString refresh = randomToken(24);
  refreshTokens[tokenHash(refresh)] = {sessionId, false, issued};
  saveAuthState();
  return Reply::json(200, {{"access_token", jwt::sign(claims, secret).toStdString()},
                           {"token_type", "bearer"},
                           {"expires_in", accessLifetime},
                           {"expires_at", expiresAt},
                           {"refresh_token", refresh.toStdString()},
                           {"user", userJson(account)}});
}

// id, email and created_at come from the account, while last_sign_in_at and updated_at are the
// current time, so they change on every call. identity_id is a name-based UUID v5 from the account
// id and "google", so it is the same on each call for one account.
ordered_json LocalBackend::Impl::userJson(const Account &account) const {
  const std::string id = account.id.toStdString();
  const std::string email = account.email.toStdString();
  const std::string created = account.createdAt.toStdString();
  const std::string signedIn = isoTime(now()).toStdString();
  // identity_data is user_metadata with email, email_verified and sub set on top, overwriting any
  // same-named metadata keys.
  ordered_json identityData = account.userMetadata;
  identityData["email"] = email;
  identityData["email_verified"] = true;
  identityData["sub"] = id;
  const std::string identityId =
      QUuid::createUuidV5(QUuid(account.id), QStringLiteral("google")).toString(QUuid::WithoutBraces).toStdString();
  return {{"id", id},
          {"aud", "authenticated"},
          {"role", "authenticated"},
          {"email", email},
          {"email_confirmed_at", created},
          {"phone", ""},
          {"confirmed_at", created},
          {"last_sign_in_at", signedIn},
          {"app_metadata", {{"provider", "google"}, {"providers", {"google"}}}},
          {"user_metadata", account.userMetadata},
          {"identities", ordered_json::array({{{"identity_id", identityId},
                                               {"id", id},
                                               {"user_id", id},
                                               {"identity_data", identityData},
                                               {"provider", "google"},
                                               {"last_sign_in_at", signedIn},
                                               {"created_at", created},
                                               {"updated_at", signedIn},
                                               {"email", email}}})},
          {"created_at", created},
          {"updated_at", signedIn},
          {"is_anonymous", false}};
}

// Classifies the caller with callerOf. Each kind other than User writes a refusal and returns
// null. A User must also name an existing account in sub and a live session in session_id. refusal
// must not be null; sessionId may be.
const Account *LocalBackend::Impl::authUser(const Request &request, Reply *refusal, QString *sessionId) const {
  const Caller caller = callerOf(request);
  const auto badJwt = [refusal](const char *why) {
    *refusal = authError(
        403, "bad_jwt", QStringLiteral("invalid JWT: unable to parse or verify signature, %1").arg(QLatin1String(why)));
    return nullptr;
  };
  switch (caller.kind) {
  case Caller::Kind::Anon:
    // No bearer answers 401, while a bearer that yields only an anonymous caller answers 403.
    if (!caller.hadBearer) {
      *refusal = authError(401, "no_authorization", QStringLiteral("This endpoint requires a valid Bearer token"));
      return nullptr;
    }
    *refusal = authError(403, "bad_jwt", QStringLiteral("invalid claim: missing sub claim"));
    return nullptr;
  case Caller::Kind::Malformed:
    return badJwt("token is malformed");
  case Caller::Kind::BadSignature:
    return badJwt("token signature is invalid");
  case Caller::Kind::Expired:
    return badJwt("token has invalid claims: token is expired");
  case Caller::Kind::BadClaims:
    *refusal = authError(403, "bad_jwt", QStringLiteral("invalid claim: missing sub claim"));
    return nullptr;
  case Caller::Kind::User:
    break;
  }
  const Account *account = accountById(caller.text("sub"));
  if (!account) {
    *refusal = authError(403, "user_not_found", QStringLiteral("User from sub claim in JWT does not exist"));
    return nullptr;
  }
  const QString session = caller.text("session_id");
  // Checking the session makes logout effective at once: an unexpired access token of an ended
  // session is refused.
  if (!sessions.count(session)) {
    *refusal =
        authError(403, "session_not_found", QStringLiteral("Session from session_id claim in JWT does not exist"));
    return nullptr;
  }
  if (sessionId)
    *sessionId = session;
  return account;
}

Reply LocalBackend::Impl::user(const Request &request) {
  Reply refusal;
  const Account *account = authUser(request, &refusal);
  return account ? Reply::json(200, userJson(*account)) : refusal;
}

Reply LocalBackend::Impl::logout(const Request &request) {
  Reply refusal;
  QString sessionId;
  const Account *account = authUser(request, &refusal, &sessionId);
  if (!account)
    return refusal;
  // An absent scope means global. "local" ends only this token's session, "others" ends the
  // account's other sessions, and "global" ends all of the account's sessions. With sessions S1
  // (this one) and S2: local leaves S2, others leaves S1, and global leaves neither.
  QString scope = request.queryValue(QStringLiteral("scope"));
  if (scope.isEmpty())
    scope = QStringLiteral("global");
  if (scope != QLatin1String("local") && scope != QLatin1String("global") && scope != QLatin1String("others"))
    return authError(400, "validation_failed", QStringLiteral("Unsupported logout scope \"%1\"").arg(scope));

  for (auto it = sessions.begin(); it != sessions.end();) {
    const bool mine = it->second.userId == account->id;
    const bool ends = scope == QLatin1String("local")    ? it->first == sessionId
                      : scope == QLatin1String("others") ? mine && it->first != sessionId
                                                         : mine;
    it = ends ? sessions.erase(it) : std::next(it);
  }
  // This pass must follow the session pass. It drops refresh tokens whose session no longer
  // exists, so they then fail in refreshGrant.
  for (auto it = refreshTokens.begin(); it != refreshTokens.end();)
    it = sessions.count(it->second.sessionId) ? std::next(it) : refreshTokens.erase(it);
  saveAuthState();
  return Reply::noContent();
}

} // namespace quorval::local
