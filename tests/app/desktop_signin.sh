#!/usr/bin/env bash
# Sign-in on a real X desktop: Xvfb, the desktop entry the application registers at its first
# start, Debian's own xdg-open, and a stand-in browser (the https handler) that follows the
# authorize page of the embedded local backend and hands the quorval:// link to xdg-open. The
# button is clicked with the mouse; the link must come back through the operating system.
#   desktop_signin.sh QUORVAL_BINARY
# Exit 77 (skipped) when Xvfb, xdotool or curl is missing.
set -euo pipefail
bin="$1"
for tool in xvfb-run xdotool curl xdg-open xdg-mime dbus-run-session gnome-keyring-daemon; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done

h="$(mktemp -d /tmp/quorval-desktop.XXXXXX)"
trap 'rm -rf "$h"' EXIT
mkdir -p "$h/run" "$h/bin" "$h/data" "$h/config"
chmod 700 "$h/run"

# The browser: takes the first demo account on the authorize page and opens the redirect.
cat >"$h/bin/browser" <<'BROWSER'
#!/bin/sh
log="$QUORVAL_TEST_LOG/browser.log"
echo "opened: $1" >>"$log"
page=$(curl -s "$1")
next=$(printf '%s' "$page" | grep -o 'href="[^"]*continue[^"]*"' | head -1 | sed 's/href="//;s/"$//;s/&amp;/\&/g')
link=$(curl -s -o /dev/null -w '%{redirect_url}' "$next")
echo "redirect: $link" >>"$log"
xdg-open "$link" >>"$log" 2>&1
echo "xdg-open: $?" >>"$log"
BROWSER
chmod +x "$h/bin/browser"

export HOME="$h" XDG_RUNTIME_DIR="$h/run" XDG_DATA_HOME="$h/data" XDG_CONFIG_HOME="$h/config"
export BROWSER="$h/bin/browser" QUORVAL_TEST_LOG="$h"
unset QT_QPA_PLATFORM XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
unset QUORVAL_NO_REGISTER QUORVAL_INSTANCE QUORVAL_DATA_DIR QUORVAL_BACKEND_URL QUORVAL_ANON_KEY

# Its own session bus and keyring too: no sign-in stored by anything else is found.
xvfb-run -a -s "-screen 0 1600x1000x24" dbus-run-session -- bash -s "$bin" "$h" <<'DESKTOP'
set -uo pipefail
bin="$1"; h="$2"
eval "$(printf quorval-desktop | gnome-keyring-daemon --unlock --components=secrets)"
export GNOME_KEYRING_CONTROL
"$bin" >"$h/app.log" 2>&1 &
app=$!
finish() { kill "$app" 2>/dev/null; wait "$app" 2>/dev/null; }
trap finish EXIT
window=""
for _ in $(seq 1 100); do
  window=$(xdotool search --name "^Quorval Pyq$" 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.2
done
[ -n "$window" ] || { echo "no window"; cat "$h/app.log"; exit 1; }
xdotool windowsize "$window" 1280 800
# "Continue with Google", in the middle of the sign-in card: clicked until the browser opens (a
# busy machine may take a while to show the window at its new size).
for _ in $(seq 1 30); do
  sleep 1
  xdotool mousemove --window "$window" 640 472 click 1
  sleep 1
  [ -s "$h/browser.log" ] && break
done
for _ in $(seq 1 150); do
  grep -q "signed in through the browser" "$h/app.log" && break
  sleep 0.2
done
echo "--- browser"; cat "$h/browser.log" 2>/dev/null
echo "--- application"; grep -v "OpenType support missing" "$h/app.log"
echo "--- desktop entry"; grep -E "^(Exec|MimeType)=" "$h/data/applications/quorval.desktop"
grep -q "signed in through the browser" "$h/app.log" || { echo "the link did not come back"; exit 1; }
grep -q "^xdg-open: 0$" "$h/browser.log" || { echo "xdg-open failed"; exit 1; }
[ "$(xdg-mime query default x-scheme-handler/quorval)" = "quorval.desktop" ] || { echo "not the quorval handler"; exit 1; }
echo "signed in through the desktop"
DESKTOP
