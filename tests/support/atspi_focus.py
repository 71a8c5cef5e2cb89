#!/usr/bin/python3
"""Records what a screen reader is told of the focus while a program is walked by keys: each focus
event of the program on the accessibility bus as a line "focus<TAB>role<TAB>name<TAB>where", where
is "cell" for a grid's cell and empty otherwise, in order with the lines the walker writes to its
input (each copied as it comes), all printed once the input ends. Prints "ready" once it listens.
Exits 77 when the client library is not there.

    atspi_focus.py PID [cached]

With "cached" each focus line ends in "<TAB>checked" or "<TAB>unchecked" for an object that can be
ticked, and the name and state are those heard of the object the first time it was met, kept up to
date only by the change events the program sends (a tick's state-changed, a name's
property-change), never read afresh: as a screen reader that caches what it heard tells them.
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
cached = len(sys.argv) > 2 and sys.argv[2] == 'cached'
R = Atspi.Role
S = Atspi.StateType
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
        if not cached:
            heard.append('focus\t%s\t%s\t%s' % (source.get_role_name(), source.get_name() or '', where))
            return
        known = remembered(source)
        line = 'focus\t%s\t%s\t%s' % (source.get_role_name(), known['name'], where)
        if known['checkable']:
            line += '\tchecked' if known['checked'] else '\tunchecked'
        heard.append(line)
    except GLib.Error as error:  # the object went before it could be asked
        heard.append('focus\t?\t%s\t' % error.message)


def on_input(source, condition):
    line = sys.stdin.readline()
    if not line:
        Atspi.event_quit()
        return False
    heard.append(line.rstrip('\n'))
    return True


cache = {}


def key_of(source):
    return source.path


def remembered(source):
    """What was heard of the object: read the first time it is met, then changed by events alone."""
    key = key_of(source)
    if key not in cache:
        states = source.get_state_set()
        cache[key] = {'name': source.get_name() or '',
                      'checkable': states.contains(S.CHECKABLE) or source.get_role() == R.CHECK_BOX,
                      'checked': states.contains(S.CHECKED)}
    return cache[key]


def on_change(event):
    source = event.source
    if source is None:
        return
    try:
        if source.get_process_id() != pid:
            return
        key = key_of(source)
        if key not in cache:
            return
        if event.type.startswith('object:state-changed:checked'):
            cache[key]['checked'] = event.detail1 == 1
        elif event.type.startswith('object:property-change:accessible-name'):
            cache[key]['name'] = event.any_data if isinstance(event.any_data, str) else (source.get_name() or '')
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(on_focus)
listener.register('object:state-changed:focused')
if cached:
    changes = Atspi.EventListener.new(on_change)
    changes.register('object:state-changed:checked')
    changes.register('object:property-change:accessible-name')
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_input)
print('ready', flush=True)
Atspi.event_main()
print('\n'.join(heard), flush=True)
