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

  // The desktop entry, starting executable with the link.
  [[nodiscard]] static QString desktopEntry(const QString &executable);

  // Writes the entry into applicationsDir and runs xdgMime when the entry there is missing or
  // names another program. Returns true when it registered now.
  static bool registerSchemeHandler(const QString &executable, const QString &applicationsDir, const QString &xdgMime);

  // At start-up: registers this executable unless QUORVAL_NO_REGISTER=1 or xdg-mime is missing.
  static void registerAtStartup();
};

} // namespace quorval
