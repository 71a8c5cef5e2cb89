#!/bin/sh
# Runs a test program as a screen reader meets it: in a D-Bus session of its own with the
# accessibility bus started there, on a virtual X server (under-x.sh), the program registered on
# the bus whether or not a reader asks for it.
#
#   under-atspi.sh [under-x.sh options] program [arguments...]
#
# Fails, naming it, when the D-Bus session or the accessibility bus (packages dbus and at-spi2-core)
# is not installed; exits 77, which CTest counts as a skip, instead only in a developer's run that
# allows it (KELVORA_ALLOW_MISSING=1).
set -u

launcher=
for candidate in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
  [ -x "$candidate" ] && launcher=$candidate && break
done
if ! command -v dbus-run-session > /dev/null 2>&1 || [ -z "$launcher" ]; then
  if [ "${KELVORA_ALLOW_MISSING:-}" = 1 ]; then
    echo "dbus-run-session or at-spi-bus-launcher is not installed: the test through the accessibility bus is skipped" >&2
    exit 77
  fi
  echo "dbus-run-session or at-spi-bus-launcher is not installed: the test through the accessibility bus cannot run (KELVORA_ALLOW_MISSING=1 skips it)" >&2
  exit 1
fi
if [ "${KELVORA_IN_ATSPI_SESSION:-}" != 1 ]; then
  # A folder of its own for the bus's socket: test programs running at the same time each have
  # their own bus, which no other one's end takes away.
  runtime=$(mktemp -d)
  KELVORA_IN_ATSPI_SESSION=1 XDG_RUNTIME_DIR=$runtime dbus-run-session -- "$0" "$@"
  status=$?
  rm -rf "$runtime"
  exit "$status"
fi

# Asking the session for the accessibility bus's address starts the bus (the session activates it).
if ! dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress > /dev/null; then
  echo "the accessibility bus did not start" >&2
  exit 1
fi

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$(dirname "$0")/under-x.sh" "$@"
status=$?
exit "$status"
