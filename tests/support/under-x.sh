#!/bin/sh
# Runs a test program on a virtual X server with a window manager, where the window system's own
# focus, activation and placement take part (the offscreen platform the other tests use has none).
#
#   under-x.sh [--screen WIDTHxHEIGHT] [--panel HEIGHT] program [arguments...]
#
# The screen is 1280 by 720 pixels unless told; a panel keeps the given height at the screen's foot
# from the windows, as a task bar does. Fails, naming it, when the X server (package xvfb) or the
# window manager (package openbox) is not installed; exits 77, which CTest counts as a skip, instead
# only in a developer's run that allows it (KELVORA_ALLOW_MISSING=1).
set -u

screen=1280x720
panel=0
while [ $# -gt 0 ]; do
  case "$1" in
    --screen) screen=$2; shift 2 ;;
    --panel) panel=$2; shift 2 ;;
    *) break ;;
  esac
done
for tool in Xvfb openbox; do
  if ! command -v "$tool" > /dev/null 2>&1; then
    if [ "${KELVORA_ALLOW_MISSING:-}" = 1 ]; then
      echo "$tool is not installed: the test on a real window system is skipped" >&2
      exit 77
    fi
    echo "$tool is not installed: the test on a real window system cannot run (KELVORA_ALLOW_MISSING=1 skips it)" >&2
    exit 1
  fi
done

work=$(mktemp -d)
server=
manager=
finish() {
  [ -n "$manager" ] && kill "$manager" 2> /dev/null
  [ -n "$server" ] && kill "$server" 2> /dev/null
  wait 2> /dev/null
  rm -rf "$work"
}
trap finish EXIT

# The server picks a free display itself and writes its number when it takes connections, so
# that test programs run at the same time never race for one.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3> "$work/display" 2> "$work/xvfb.log" &
server=$!
read -r display < "$work/display" || display=
if [ -z "$display" ]; then
  echo "the virtual X server did not start:" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$display"

# The window manager runs its start-up command once it manages the screen. Its own settings stand,
# but for a margin at the screen's foot that stands for the panel.
config=
if [ "$panel" -gt 0 ] && [ -r /etc/xdg/openbox/rc.xml ]; then
  sed "/<margins>/,/<\/margins>/ s|<bottom>[0-9]*</bottom>|<bottom>$panel</bottom>|" /etc/xdg/openbox/rc.xml > "$work/rc.xml"
  config="--config-file $work/rc.xml"
fi
# shellcheck disable=SC2086 # the option and its file, or nothing
XDG_CACHE_HOME="$work" openbox --sm-disable $config --startup "touch $work/managing" > "$work/openbox.log" 2>&1 &
manager=$!
tries=0
while [ ! -e "$work/managing" ]; do
  tries=$((tries + 1))
  # A minute at most: on a machine whose every core is busy the start can take seconds.
  if [ "$tries" -gt 600 ] || ! kill -0 "$manager" 2> /dev/null; then
    echo "the window manager did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
  fi
  sleep 0.1
done

QT_QPA_PLATFORM=xcb "$@"
status=$?
exit "$status"
