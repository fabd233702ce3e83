#pragma once

#include <QString>

namespace quorval {

// Makes this program the handler of quorval:// links for the current user: the desktop entry
// goes to ~/.local/share/applications and xdg-mime makes it the default for
// x-scheme-handler/quorval, so the browser's sign-in callback reaches us.
class DesktopIntegration {
public:
  static constexpr auto EntryName = "quorval.desktop";
  static constexpr auto Scheme = "x-scheme-handler/quorval";
  // Carries a checksum of the rest of an entry we wrote: an entry without it, or whose text no
  // longer matches it, is the user's and is never written over.
  static constexpr auto MarkerKey = "X-Quorval-Checksum";

  // The program as the first word of Exec: bare when no character needs quoting (xdg-open
  // without a recognised desktop takes that word literally, quotes and all), else quoted by
  // the desktop-entry rules.
  [[nodiscard]] static QString execProgram(const QString &path);
  [[nodiscard]] static bool needsQuoting(const QString &path);

  // The desktop entry, starting executable with the link, marker line included.
  [[nodiscard]] static QString desktopEntry(const QString &executable);

  // Writes the entry into applicationsDir and runs xdgMime when the entry there is missing, or
  // is one this program wrote that now differs. An entry the user wrote or edited is kept.
  // When executable needs quoting and launcherDir does not, the entry starts a symbolic link
  // launcherDir/quorval to it instead, so every opener can run it. Returns true when it
  // registered now.
  static bool registerSchemeHandler(const QString &executable, const QString &applicationsDir, const QString &xdgMime,
                                    const QString &launcherDir = {});

  // At start-up: registers this executable unless QUORVAL_NO_REGISTER=1 or xdg-mime is missing.
  static void registerAtStartup();
};

} // namespace quorval
