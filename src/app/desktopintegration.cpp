/*
 * Registers the running executable as the handler of its link scheme on an XDG desktop. It builds
 * a desktop entry from a bundled template, adds a checksum marker line, and writes it atomically
 * into the applications directory. It then runs xdg-mime to make that entry the default. An
 * existing file is overwritten only when it carries a matching marker or equals the unmarked form.
 * If Exec would need quoting, a symlink in a private bin directory is used instead when one can be
 * made.
 */
#include "desktopintegration.h"

#include "helpers.h"

#include "applog.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace quorval {

namespace {

// Characters of the desktop-entry format that make an Exec argument need quotes.
constexpr QStringView Reserved = u" \t\n\"'\\><~|&;$*?#()`";

// Quoted form: \ " ` $ escaped inside the quotes, then the string-level escape of backslash.
QString quoted(const QString &path) {
  // E.g. a"b becomes a\"b here. Doubling the backslash then gives a\\"b, which is wrapped as
  // "a\\"b".
  QString inner;
  for (const QChar c : path) {
    if (c == u'\\' || c == u'"' || c == u'`' || c == u'$')
      inner += u'\\';
    inner += c;
  }
  // Desktop-entry strings treat backslash as an escape too, so every backslash, whether added
  // above or present in the path, is doubled.
  inner.replace(u'\\', QStringLiteral("\\\\"));
  return u'"' + inner + u'"';
}

// The form earlier versions wrote (always quoted, no marker): still counted as ours.
QString legacyEntry(const QString &bundledText, const QString &executable) {
  // Unlike desktopEntry, this form has one level of escaping, is always quoted, has no marker line
  // and keeps trailing empty lines. It must therefore match the whole file character for
  // character.
  QStringList lines = bundledText.split(u'\n');
  for (QString &line : lines) {
    if (line.startsWith(QLatin1String("Exec="))) {
      QString escaped;
      for (const QChar c : executable) {
        if (c == u'\\' || c == u'"' || c == u'`' || c == u'$')
          escaped += u'\\';
        escaped += c;
      }
      line = QStringLiteral("Exec=\"") + escaped + QStringLiteral("\" %u");
    } else if (line.startsWith(QLatin1String("TryExec="))) {
      line = QStringLiteral("TryExec=") + executable;
    }
  }
  return lines.join(u'\n');
}

QString bundledEntry() {
  QFile bundled(QStringLiteral(":/quorval/quorval.desktop"));
  return bundled.open(QIODevice::ReadOnly) ? QString::fromUtf8(bundled.readAll()) : QString();
}

QString checksum(const QString &text) {
  // Keeps 32 hex digits (128 bits) of the SHA-256 of the UTF-8 text.
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex().left(32));
}

// The entry without its marker line, and the checksum that line carries (empty when none).
std::pair<QString, QString> splitMarker(const QString &text) {
  const QString prefix = QLatin1String(DesktopIntegration::MarkerKey) + u'=';
  QStringList kept;
  QString mark;
  for (const QString &line : text.split(u'\n')) {
    if (line.startsWith(prefix))
      mark = line.mid(prefix.size()).trimmed();
    else
      kept.append(line);
  }
  return {kept.join(u'\n'), mark};
}

bool writtenByUs(const QString &existing, const QString &executable) {
  const auto [rest, mark] = splitMarker(existing);
  if (!mark.isEmpty())
    return mark == checksum(rest);
  return existing == legacyEntry(bundledEntry(), executable);
}

// A symbolic link launcherDir/quorval to executable; the link's path, or empty.
QString launcherLink(const QString &executable, const QString &launcherDir) {
  // The link's own path must not need quoting; otherwise it gains nothing over the executable.
  const QString link = QDir(launcherDir).filePath(QStringLiteral("quorval"));
  if (DesktopIntegration::needsQuoting(link) || !QDir().mkpath(launcherDir))
    return {};
  const QFileInfo info(link);
  if (info.isSymLink() && info.symLinkTarget() == QFileInfo(executable).absoluteFilePath())
    return link;
  // A stale symlink is replaced. A regular file or directory, or a link that cannot be removed,
  // stops the attempt.
  if (info.exists() || info.isSymLink()) {
    if (!info.isSymLink() || !QFile::remove(link))
      return {}; // something of the user's: leave it
  }
  return QFile::link(executable, link) ? link : QString();
}

} // namespace

bool DesktopIntegration::needsQuoting(const QString &path) {
  for (const QChar c : path)
    if (Reserved.contains(c) || c.unicode() < 0x20)
      return true;
  return false;
}

QString DesktopIntegration::execProgram(const QString &path) {
  QString program = needsQuoting(path) ? quoted(path) : path;
  // Percent starts a field code in Exec, so a literal one is doubled; this runs after quoting.
  program.replace(u'%', QStringLiteral("%%"));
  return program;
}

QString DesktopIntegration::desktopEntry(const QString &executable) {
  const QString text = bundledEntry();
  if (text.isEmpty())
    return {};
  QStringList lines = text.split(u'\n');
  for (QString &line : lines) {
    if (line.startsWith(QLatin1String("Exec=")))
      line = QStringLiteral("Exec=") + execProgram(executable) + QStringLiteral(" %u");
    else if (line.startsWith(QLatin1String("TryExec=")))
      line = QStringLiteral("TryExec=") + executable;
  }
  // The marker goes after the last key, before any trailing newline.
  while (!lines.isEmpty() && lines.constLast().isEmpty())
    lines.removeLast();
  // splitMarker rejoins exactly this body. E.g. "A\nB\n" followed by the marker line splits back
  // to "A\nB\n", so the checksum comparison in writtenByUs holds.
  const QString body = lines.join(u'\n') + u'\n';
  QString withMarker = body;
  withMarker += QLatin1String(MarkerKey) + u'=' + checksum(body) + u'\n';
  return withMarker;
}

bool DesktopIntegration::registerSchemeHandler(const QString &executable, const QString &applicationsDir,
                                               const QString &xdgMime, const QString &launcherDir) {
  QString program = executable;
  // Quoting is avoided by pointing Exec at a symlink when one can be made; otherwise the quoted
  // path is used.
  if (needsQuoting(executable) && !launcherDir.isEmpty()) {
    const QString link = launcherLink(executable, launcherDir);
    if (!link.isEmpty())
      program = link;
  }
  const QString entry = desktopEntry(program);
  if (entry.isEmpty())
    return false;
  const QString path = QDir(applicationsDir).filePath(QLatin1String(EntryName));
  QFile existing(path);
  if (existing.open(QIODevice::ReadOnly)) {
    const QString current = QString::fromUtf8(existing.readAll());
    existing.close();
    // Identical text means there is nothing to do, and xdg-mime is not run again.
    if (current == entry)
      return false; // registered on an earlier start
    // Checked against both the link and the real path, since the entry may name either.
    if (!writtenByUs(current, program) && !writtenByUs(current, executable)) {
      qCInfo(lcApp, "%s was changed by hand and is left as it is", qPrintable(path));
      return false;
    }
  }

  if (const Status written = writeFileAtomically(path, entry.toUtf8()); !written.ok()) {
    qCWarning(lcApp, "could not write %s (%s); quorval:// links may not reach the application", qPrintable(path),
              qPrintable(written.error()));
    return false;
  }
  QProcess xdg;
  xdg.start(xdgMime, {QStringLiteral("default"), QLatin1String(EntryName), QLatin1String(Scheme)});
  // Waits up to five seconds; a timeout, a crash or a non-zero exit counts as failure.
  if (!xdg.waitForFinished(5000) || xdg.exitStatus() != QProcess::NormalExit || xdg.exitCode() != 0) {
    qCWarning(lcApp, "xdg-mime could not make Quorval the handler of quorval:// links");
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
  const QString data = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
  // The symlink directory is the bin folder under the app data location; without that location, no
  // symlink is tried.
  registerSchemeHandler(QCoreApplication::applicationFilePath(), applications, xdgMime,
                        data.isEmpty() ? QString() : data + QStringLiteral("/bin"));
}

} // namespace quorval
