#!/usr/bin/python3
"""Records what a screen reader is told of the focus while a program is walked by keys: each focus
event of the program on the accessibility bus as a line "focus<TAB>role<TAB>name<TAB>where", where
is "cell" for a grid's cell and empty otherwise, in order with the lines the walker writes to its
input (each copied as it comes), all printed once the input ends. Prints "ready" once it listens.
Exits 77 when the client library is not there.

    atspi_focus.py PID
"""
import sys

try:
    import gi
    gi.require_version('Atspi', '2.0')
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as error:
    print('the accessibility client library is missing: %s' % error, file=sys.stderr)
    sys.exit(77)

pid = int(sys.argv[1])
R = Atspi.Role
GRIDS = (R.TABLE, R.LIST, R.TREE_TABLE, R.TREE)
heard = []


def on_focus(event):
    if event.detail1 != 1 or event.source is None:
        return
    source = event.source
    try:
        if source.get_process_id() != pid:
            return
        parent = source.get_parent()
        where = 'cell' if parent is not None and parent.get_role() in GRIDS else ''
        heard.append('focus\t%s\t%s\t%s' % (source.get_role_name(), source.get_name() or '', where))
    except GLib.Error as error:  # the object went before it could be asked
        heard.append('focus\t?\t%s\t' % error.message)


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line:
        Atspi.event_quit()
        return False
    heard.append(line.rstrip('\n'))
    return True


listener = Atspi.EventListener.new(on_focus)
listener.register('object:state-changed:focused')
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_input)
print('ready', flush=True)
Atspi.event_main()
print('\n'.join(heard), flush=True)
