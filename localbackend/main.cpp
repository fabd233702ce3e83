// quorval-localbackend: the local backend as a program of its own.
#include "localbackend.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Index 1 is written by the signal handler and index 0 is watched by the event loop; both stay -1
// until socketpair succeeds.
int signalPipe[2] = {-1, -1};

void onSignal(int) {
  const char byte = 1;
  // write() is async-signal-safe; the byte's value is irrelevant, only that the read end becomes
  // readable. Nothing useful can be done with the result inside a handler.
  [[maybe_unused]] const auto written = ::write(signalPipe[1], &byte, 1);
}

// SIGTERM and SIGINT end the event loop, so the server shuts down in order.
bool quitOnSignals() {
  // On failure no handler has been installed yet.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0)
    return false;
  // Parented to the application object so it is freed with it.
  auto *notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, qApp);
  // Quitting happens here, on the event loop, because calling quit from inside the signal handler
  // would not be async-signal-safe.
  QObject::connect(notifier, &QSocketNotifier::activated, qApp, [] { QCoreApplication::quit(); });
  struct sigaction action = {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes system calls interrupted by the signal restart instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  return ::sigaction(SIGTERM, &action, nullptr) == 0 && ::sigaction(SIGINT, &action, nullptr) == 0;
}

} // namespace

int main(int argc, char *argv[]) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("quorval-localbackend"));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Serves Quorval's backend (auth, REST and storage) on 127.0.0.1 with the demo data.\n"
                     "DIR keeps the signing secret and sign-ins; when it holds no content of its own "
                     "(accounts.json, app_settings.json, papers/) the demo content is served."));
  parser.addHelpOption();
  const QCommandLineOption data(QStringLiteral("data"), QStringLiteral("Content and state folder."),
                                QStringLiteral("DIR"));
  const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
                                QStringLiteral("N"), QStringLiteral("54321"));
  parser.addOption(data);
  parser.addOption(port);
  parser.process(app);

  // Usage errors exit with 2, failures while starting with 1.
  if (!parser.isSet(data)) {
    std::fprintf(stderr, "quorval-localbackend: --data DIR is required\n");
    return 2;
  }
  bool ok = false;
  // toUInt refuses "-1" or "80x" by clearing ok; "70000" parses and is then refused by the range
  // test.
  const uint portNumber = parser.value(port).toUInt(&ok);
  if (!ok || portNumber > 65535) {
    std::fprintf(stderr, "quorval-localbackend: --port needs a number from 0 to 65535\n");
    return 2;
  }

  const QString dir = QDir(parser.value(data)).absolutePath();
  const QDir folder(dir);
  // Any one of the three entries is enough, so a folder holding only papers/ is served as its own
  // content.
  const bool hasContent = folder.exists(QStringLiteral("accounts.json")) ||
                          folder.exists(QStringLiteral("app_settings.json")) || folder.exists(QStringLiteral("papers"));
  // Without content of its own, dir is still the state folder passed to start.
  const QString content = hasContent ? dir : quorval::local::LocalBackend::defaultContentDir();
  if (!hasContent)
    std::fprintf(stderr, "quorval-localbackend: %s holds no content; serving the demo content of %s\n", qPrintable(dir),
                 qPrintable(content));

  // A signal arriving before exec leaves a byte waiting in the socket, so the loop quits as soon
  // as it starts.
  if (!quitOnSignals()) {
    std::fprintf(stderr, "quorval-localbackend: cannot install signal handlers\n");
    return 1;
  }

  // On main's stack, so its destructor runs after exec returns and tears the server down.
  quorval::local::LocalBackend backend;
  QString error;
  if (!backend.start(content, dir, static_cast<quint16>(portNumber), &error)) {
    std::fprintf(stderr, "quorval-localbackend: %s\n", qPrintable(error));
    return 1;
  }
  // These key=value lines are flushed below, so a parent reading a pipe sees them before the event
  // loop blocks.
  std::printf("url=%s\n", qPrintable(backend.url().toString()));
  std::printf("anon_key=%s\n", qPrintable(backend.anonKey()));
  for (const QString &account : backend.accounts())
    std::printf("account=%s\n", qPrintable(account));
  std::fflush(stdout);
  // quit() ends exec with status 0.
  return QCoreApplication::exec();
}
