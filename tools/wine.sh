# shellcheck shell=bash
# A Wine prefix and an X display that belong to this checkout alone.

xvfb_pid=
compositor_pid=

stop_display() {
  kill "$xvfb_pid"
  wait "$xvfb_pid"
}

start_display() {
  local cookie number
  cookie=$(openssl rand -hex 16)
  export XAUTHORITY=$HOME/Xauthority
  rm -f "$XAUTHORITY" "$HOME/display"
  quietly xauth add :0 . "$cookie"
  mkfifo "$HOME/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset -auth "$XAUTHORITY" \
    3>"$HOME/display" >"$BUILD/xvfb.log" 2>&1 &
  xvfb_pid=$!
  at_exit stop_display
  read -r number <"$HOME/display"
  export DISPLAY=:$number
  quietly xauth add "$DISPLAY" . "$cookie"
}

# Xvfb by itself does not blend a translucent window with what lies behind it.
start_compositor() {
  xcompmgr >/dev/null 2>&1 9>&- &
  compositor_pid=$!
  at_exit stop_compositor
}

stop_compositor() {
  kill "$compositor_pid"
  wait "$compositor_pid"
}

stop_wine() {
  wineserver -k 2>/dev/null || true
  wineserver -w
}

prepare_prefix() {
  [[ -f $WINEPREFIX/complete ]] && return
  stage "Preparing a Wine prefix" "Remove build/wine and try again; it needs 700 MB."
  quietly wineboot --init
  # With no window manager, Wine would wait two seconds for one whenever a window closes.
  quietly wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f
  quietly wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v 微软雅黑 \
    /d 'WenQuanYi Zen Hei' /f
  # Wine reads its font replacements only when the server starts.
  stop_wine
  touch "$WINEPREFIX/complete"
}

# Wine's services and its desktop start with the first program that needs them, and would keep
# that program's output open for as long as they run. So they are started here, with a shell that
# waits for input and thereby keeps the desktop from closing between tests.
start_desktop() {
  rm -f "$HOME/silence"
  mkfifo "$HOME/silence"
  wine cmd <>"$HOME/silence" &
  wine rundll32 user32.dll,GetDesktopWindow
}

# Starts the display and the Wine server for the rest of this run. With "own-display", the
# caller's DISPLAY is used instead of a new one.
start_wine() {
  stage "Starting Wine" \
    "Is another ./dev using this checkout? Otherwise see build/xvfb.log and build/wineserver.log."
  exec 9>"$BUILD/wine.lock"
  flock --nonblock 9
  export XAUTHORITY=${XAUTHORITY:-$HOME/.Xauthority}
  # Wine links a prefix to the folders of $HOME, and fontconfig keeps its cache there.
  export HOME=$BUILD/home
  unset XDG_CACHE_HOME XDG_CONFIG_HOME XDG_DATA_HOME WINEARCH
  # Tests talk to loopback only, and WinINet would take a proxy from these.
  unset http_proxy https_proxy ftp_proxy all_proxy no_proxy
  mkdir -p "$HOME"
  export FONTCONFIG_FILE=$ROOT/tools/fonts.conf
  export WINEPREFIX=$BUILD/wine LC_ALL=C.UTF-8 WINEDEBUG=${WINEDEBUG:--all}
  export WINEDLLOVERRIDES='mscoree,mshtml=;winedbg.exe,winemenubuilder.exe=d'
  [[ ${1:-} == own-display ]] || start_display 9>&-
  at_exit stop_wine
  prepare_prefix 9>&-
  # When it stops, the server lists on its output what it still holds. Wine 8 holds a socket for
  # good when a thread ends in the middle of a call on it, as threads do when a test exits or
  # unloads in the middle of a download; that list belongs in a log, not under the tests' summary.
  wineserver -p >"$BUILD/wineserver.log" 2>&1 9>&-
  start_desktop >/dev/null 2>&1 9>&-
}
