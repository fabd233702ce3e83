#include "desktopintegration.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace quorval {

namespace {

// Exec quoting of the desktop entry format: the path in double quotes, with \ " ` $ escaped.
QString quotedExec(const QString &path) {
  QString escaped;
  for (const QChar c : path) {
    if (c == QLatin1Char('\\') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
      escaped += QLatin1Char('\\');
    escaped += c;
  }
  return QLatin1Char('"') + escaped + QLatin1Char('"');
}

} // namespace

QString DesktopIntegration::desktopEntry(const QString &executable) {
  QFile bundled(QStringLiteral(":/quorval/quorval.desktop"));
  QString text = bundled.open(QIODevice::ReadOnly) ? QString::fromUtf8(bundled.readAll()) : QString();
  QStringList lines = text.split(QLatin1Char('\n'));
  for (QString &line : lines) {
    if (line.startsWith(QLatin1String("Exec=")))
      line = QStringLiteral("Exec=") + quotedExec(executable) + QStringLiteral(" %u");
    else if (line.startsWith(QLatin1String("TryExec=")))
      line = QStringLiteral("TryExec=") + executable;
  }
  return lines.join(QLatin1Char('\n'));
}

bool DesktopIntegration::registerSchemeHandler(const QString &executable, const QString &applicationsDir,
                                               const QString &xdgMime) {
  const QString entry = desktopEntry(executable);
  if (entry.isEmpty())
    return false;
  const QString path = QDir(applicationsDir).filePath(QLatin1String(EntryName));
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly) && QString::fromUtf8(existing.readAll()) == entry)
    return false; // registered on an earlier start
  existing.close();

  if (!QDir().mkpath(applicationsDir))
    return false;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(entry.toUtf8()) < 0 || !file.commit()) {
    qWarning("quorval: could not write %s; quorval:// links may not reach the application", qPrintable(path));
    return false;
  }
  QProcess xdg;
  xdg.start(xdgMime, {QStringLiteral("default"), QLatin1String(EntryName), QLatin1String(Scheme)});
  if (!xdg.waitForFinished(5000) || xdg.exitStatus() != QProcess::NormalExit || xdg.exitCode() != 0) {
    qWarning("quorval: xdg-mime could not make Quorval the handler of quorval:// links");
    QFile::remove(path); // try again on the next start
    return false;
  }
  return true;
}

void DesktopIntegration::registerAtStartup() {
  if (qEnvironmentVariable("QUORVAL_NO_REGISTER") == QLatin1String("1"))
    return;
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (xdgMime.isEmpty())
    return;
  const QString applications = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
  if (applications.isEmpty())
    return;
  registerSchemeHandler(QCoreApplication::applicationFilePath(), applications, xdgMime);
}

} // namespace quorval
