#pragma once

#include "backendsettings.h"
#include "constants.h"
#include "replyjson.h"
#include "result.h"
#include "session.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <variant>
#include <vector>

namespace quorval {

class CredentialStore;
class PreferenceStore;

// The one client of the Supabase backend: auth with Google and PKCE, the session and its
// refresh, table reads and storage calls. Every callback runs on this thread, exactly once,
// and is dropped when its context object has gone.
class BackendClient : public QObject {
  Q_OBJECT
public:
  BackendClient(BackendSettings settings, CredentialStore *credentials, QObject *parent = nullptr);
  ~BackendClient() override;

  // The process-wide handle, set once at start-up.
  static BackendClient *global();
  static void setGlobal(BackendClient *client);

  [[nodiscard]] const BackendSettings &settings() const { return config; }
  // "sb-<first label of the host>-auth-token"
  [[nodiscard]] QString storageKey() const;
  static constexpr const char *VerifierKey = "supabase.auth.token-code-verifier";
  static constexpr const char *RedirectTo = "quorval://login-callback";
  static constexpr int TransferTimeoutMs = constants::NetworkTimeoutMs;

  // Restores the persisted session without any network wait, then calls done. A credential
  // store that has not answered within startWaitMs is not waited for: done runs without a
  // session, and a session the store gives later arrives as a SignedIn event.
  // An expired session is refreshed in the background afterwards.
  void initialize(std::function<void()> done, int startWaitMs = DefaultStartWaitMs);
  static constexpr int DefaultStartWaitMs = 10000;

  [[nodiscard]] bool hasSession() const { return current.has_value(); }
  [[nodiscard]] std::optional<Session> session() const { return current; }
  [[nodiscard]] std::optional<User> currentUser() const;

  // Subscribes to auth-state events: the latest event is delivered at once (queued), then every
  // later one, while context lives.
  QMetaObject::Connection subscribe(QObject *context, std::function<void(const AuthEvent &)> handler);
  [[nodiscard]] const AuthEvent &latestEvent() const { return latest; }

  // Builds the authorize address with a fresh verifier, stores the verifier and asks the
  // system to open the address. done gets an empty text on success, else the error.
  void signInWithGoogle(QObject *context, std::function<void(QString error)> done);
  // The authorize address for a given challenge (exposed for tests).
  [[nodiscard]] QUrl authorizeUrl(const QString &codeChallenge) const;

  // A quorval://login-callback link: exchanges its code, or reports its error.
  // Any other link is ignored.
  void handleCallbackLink(const QUrl &link);
  // True for quorval://login-callback (with its query), and nothing else.
  [[nodiscard]] static bool isCallbackAddress(const QUrl &link);

  // Drops the session, its persisted copy and the verifier, emits the signed-out event,
  // then tells the service (its failure changes nothing here). Replies still on their way for
  // the dropped session (a refresh, a sign-in) change nothing once this is called.
  void signOut(QObject *context = nullptr, std::function<void()> done = {});

  // app_settings rows (setting_key, setting_value).
  void readSettings(QObject *context, std::function<void(Result<nlohmann::ordered_json>)> done);
  // The pyqs_user row of email: none for 0 rows, the row for 1, an error for more.
  void readProfile(const QString &email, QObject *context,
                   std::function<void(Result<std::optional<nlohmann::ordered_json>>)> done);
  // Entries of folder ("free" or "paid") of bucket papers, sorted by name.
  void listPapers(const QString &folder, QObject *context, std::function<void(Result<nlohmann::ordered_json>)> done);
  // The full download address of an object of bucket papers, valid for expiresIn seconds.
  void createSignedUrl(const QString &objectPath, int expiresIn, QObject *context,
                       std::function<void(Result<QString>)> done);

  // A plain GET with no extra headers: status code and body (status 0 and the error text on
  // transport failure).
  struct Download {
    int status = 0;
    QByteArray body;
    QString error;
    bool tooLarge = false; // cut off at maxBytes
  };
  void download(const QUrl &url, QObject *context, std::function<void(Download)> done,
                qint64 maxBytes = constants::PaperMaxBytes);

  // Exposed for tests.
  [[nodiscard]] static QString makeVerifier();
  [[nodiscard]] static QString challengeFor(const QString &verifier);
  void setClockSkewForTesting(qint64 secs) { skew = secs; }
  // How long a request waits for the service to send anything (default TransferTimeoutMs).
  void setTransferTimeout(int ms) { transferTimeoutMs = ms > 0 ? ms : TransferTimeoutMs; }
  [[nodiscard]] int transferTimeout() const { return transferTimeoutMs; }

Q_SIGNALS:
  void authStateChanged(const quorval::AuthEvent &event);
  void authError(const QString &message);
  // One-line notice for the user (e.g. the sign-in will not be remembered).
  void notice(const QString &message);

private:
  struct Reply {
    int status = 0;
    QByteArray body;
    QString error; // transport error, empty when a status arrived
    bool tooLarge = false;
  };
  using ReplyHandler = std::function<void(const Reply &)>;

  qint64 now() const;
  QNetworkRequest makeRequest(const QString &path, const QString &bearer) const;
  // A request with the session's (fresh) access token, or the anonymous key when signed out.
  void send(const QByteArray &verb, const QString &path, const QByteArray &body, QObject *context,
            ReplyHandler handler);
  void sendRaw(const QByteArray &verb, QNetworkRequest request, const QByteArray &body, QObject *context,
               ReplyHandler handler, qint64 maxBytes = MaxReplyBytes);
  void withFreshToken(std::function<void(QString bearer)> next);
  void refreshSession(std::function<void(bool ok)> done);
  // Whether a refresh answered with status means the refresh token itself was refused.
  static bool refusesRefreshToken(int status);
  void setSession(std::optional<Session> s, AuthChange change);
  // A sign-in or sign-out: replies sent before it no longer apply.
  void beginGeneration();
  void persistSession();
  void reportRemoval(bool removed);
  // Ends a session on the service that this client no longer holds (refreshing it first when its
  // access token has run out).
  void endServerSession(const Session &ended);
  void sendLogout(const QString &accessToken);
  static QString errorText(const Reply &reply);
  // The JSON array of a 200 answer, else the error.
  static Result<nlohmann::ordered_json> arrayResult(const Reply &reply);

  BackendSettings config;
  QPointer<CredentialStore> credentials;
  QNetworkAccessManager network;
  std::optional<Session> current;
  AuthEvent latest;
  qint64 skew = 0;
  int transferTimeoutMs = TransferTimeoutMs;
  quint64 generation = 0; // counts sign-ins and sign-outs
  bool refreshing = false;
  std::vector<std::function<void(bool)>> refreshWaiters;
};

} // namespace quorval

Q_DECLARE_METATYPE(quorval::AuthEvent)
