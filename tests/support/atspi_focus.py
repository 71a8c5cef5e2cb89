#!/usr/bin/python3
"""Records what a screen reader is told of the focus while a program is walked by keys: each focus
event of the program on the accessibility bus as a line "focus<TAB>role<TAB>name<TAB>where", where
is "cell" for a grid's cell and empty otherwise, in order with the lines the walker writes to its
input (each copied as it comes), all printed once the input ends. Prints "ready" once it listens.
Exits 77 when the client library is not there.

    atspi_focus.py PID [cached|walk]

With "cached" each focus line ends in "<TAB>checked" or "<TAB>unchecked" for an object that can be
ticked, and the name and state are those heard of the object the first time it was met, kept up to
date only by the change events the program sends (a tick's state-changed, a name's
property-change), never read afresh: as a screen reader that caches what it heard tells them.

With "walk" the reader caches as with "cached", and each focus line is instead
"stop<TAB>role<TAB>name<TAB>where<TAB>state<TAB>fresh name<TAB>fresh state<TAB>labelled<TAB>heading":
the name and state ("checked", "unchecked", a button's "pressed" or empty; then "expanded" or
"collapsed" of what opens and closes, and a button's "described as <its description>") as the reader heard them, then as the object
gives them when asked afresh at that moment (where the two differ, the stop is judged again once
the listener has caught up with the program: it is written as heard on both sides where the
reader's copy then agrees with the object, the program having told a change that came after the
focus), "labelled" when a caption labels the object, and for a
grid's cell the heading of its column (names on one line). An input line "now<TAB>what" is
answered, in its place, by "now<TAB>what<TAB>role<TAB>name<TAB>state<TAB>fresh name<TAB>fresh
state" of the object that had the focus last, an input line "cell<TAB>what" by the same line of
the grid's cell that had it last (role "-" when none had it since the last input line
"at<TAB>place"), an input line "rows<TAB>what" by "rows<TAB>what<TAB>kept<TAB>fresh" of the grid
whose cell had it last: the children the reader keeps of it (counted when it was first met, then
changed by the children added and removed the program told) and the children it has now ("-"
where no cell had it), and an input line "text<TAB>what" by "text<TAB>what<TAB>line<TAB>line..." of the
object that had the focus last, its text read line by line through its text interface (each line
without its line feed, a carriage return in it written as "\r"; "-" alone when it gives no text),
an input line "keep<TAB>" has the reader keep the text and caret of the object that had the focus
last, and an input line "edit<TAB>what" by "edit<TAB>what<TAB>kept<TAB>caret<TAB>fresh<TAB>fresh
caret" of that object: its text as the reader keeps it (read at "keep", then changed only by the
insertions and deletions the program told) and the caret where it was last told, beside its text
and caret now ("-" where it gives no text or is not kept), and an input line
"run<TAB>what<TAB>offset" by "run<TAB>what<TAB>start<TAB>end<TAB>weight" of that object: the run of
like attributes around the offset and its font weight ("normal" where none is given), as a reader
tells them, and an input line "within<TAB>what" by "within<TAB>what<TAB>role<TAB>name" of the object
that holds the object that had the focus last (its parent, as it gives them now; "-" alone where none
had the focus or it has no parent): the tree or list a reader names around an item. An input line "sync<TAB>n" is answered at once by the output line "synced<TAB>n" once
the listener has taken in all the program told the bus before (in every mode: a test waits for it
before each line it writes that must come after the program's events).
"""
import os
import sys

try:
    import gi
    gi.require_version('Atspi', '2.0')
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as error:
    print('the accessibility client library is missing: %s' % error, file=sys.stderr)
    sys.exit(77)

pid = int(sys.argv[1])
mode = sys.argv[2] if len(sys.argv) > 2 else ''
walking = mode == 'walk'
if walking:  # a question the program leaves unanswered costs the walk two seconds, not the bus's 25
    Atspi.set_timeout(2000, 15000)
cached = mode in ('cached', 'walk')
R = Atspi.Role
S = Atspi.StateType
GRIDS = (R.TABLE, R.LIST, R.TREE_TABLE, R.TREE)
heard = []
last_focus = {'now': None, 'cell': None}
kept_children = {}  # by a grid's path, the children a reader keeps of it
kept_texts = {}  # by a text's path, its text and caret as a reader keeps them from what it is told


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
            if program[0] is None:
                program[0] = source.get_application()
            heard.append('focus\t%s\t%s\t%s' % (source.get_role_name(), source.get_name() or '', where))
            return
        if program[0] is None:
            program[0] = source.get_application()
        known = remembered(source)
        if walking:
            last_focus['now'] = source
            if where:
                last_focus['cell'] = source
                if key_of(parent) not in kept_children:
                    kept_children[key_of(parent)] = parent.get_child_count()
            told = '%s\t%s' % (one_line(known['name']), told_state(known))
            head = 'stop\t%s\t%s\t%s\t%s\t' % (source.get_role_name(), one_line(known['name']), where, told_state(known))
            tail = '\t%s\t%s' % ('labelled' if labelled(source) else '', one_line(heading_of(source, parent)) if where else '')
            reading = fresh_reading(source)
            if reading != told:
                unsettled.append((len(heard), source, head + told + tail))
            heard.append(head + reading + tail)
            return
        line = 'focus\t%s\t%s\t%s' % (source.get_role_name(), known['name'], where)
        if known['checkable']:
            line += '\tchecked' if known['checked'] else '\tunchecked'
        heard.append(line)
    except GLib.Error as error:  # the object went before it could be asked
        heard.append('focus\t?\t%s\t' % error.message)


unread = [b'']


def on_input(source, condition):
    # Read what is there, not line by line: a line left in a reading buffer would wait unseen
    # until the walker writes again.
    data = os.read(sys.stdin.fileno(), 65536)
    lines = (unread[0] + data).split(b'\n')
    unread[0] = lines.pop()
    if not data:
        lines += [unread[0]] if unread[0] else []
    for line in lines:
        take_in(line.decode('utf-8', 'replace'))
    if not data:
        Atspi.event_quit()
        return False
    return True


def take_in(line):
    if line.startswith('sync\t'):
        catch_up()
        settle_stops()
        print('synced\t' + line.split('\t', 1)[1], flush=True)  # at once: the walker waits for it
    elif walking and line.startswith('at\t'):
        last_focus.update(now=None, cell=None)  # what is asked at a place was heard there
        heard.append(line)
    elif walking and line.startswith('rows\t'):
        heard.append(rows_of(last_focus['cell'], line.split('\t', 1)[1]))
    elif walking and line.startswith('keep\t'):
        keep_text(last_focus['now'])
    elif walking and line.startswith('edit\t'):
        heard.append(edit_of(last_focus['now'], line.split('\t', 1)[1]))
    elif walking and line.startswith('run\t'):
        heard.append(run_of(last_focus['now'], *line.split('\t')[1:3]))
    elif walking and line.startswith('within\t'):
        heard.append(holder_of(last_focus['now'], line.split('\t', 1)[1]))
    elif walking and line.startswith('text\t'):
        heard.append(lines_of(last_focus['now'], line.split('\t', 1)[1]))
    elif walking and line.split('\t', 1)[0] in last_focus:
        asked, what = line.split('\t', 1)
        heard.append(now_heard(last_focus[asked], what))
    else:
        heard.append(line)


def rows_of(cell, what):
    """The children the reader keeps of the grid of the cell, and those the grid has now."""
    try:
        if cell is None:
            return 'rows\t%s\t-\t-' % what
        grid = cell.get_parent()
        grid.clear_cache()
        return 'rows\t%s\t%s\t%d' % (what, kept_children.get(key_of(grid), '-'), grid.get_child_count())
    except GLib.Error as error:
        return 'rows\t%s\t?\t%s' % (what, error.message)


def holder_of(source, what):
    """The role and name of what holds the object, read afresh: where a reader says the item is."""
    try:
        holder = source.get_parent() if source is not None else None
        if holder is None:
            return 'within\t%s\t-' % what
        holder.clear_cache()
        return 'within\t%s\t%s\t%s' % (what, holder.get_role_name(), one_line(holder.get_name() or ''))
    except GLib.Error as error:
        return 'within\t%s\t? %s' % (what, error.message)


def lines_of(source, what):
    """The object's text as a reader reads it by line: each line from its start to the next's."""
    try:
        if source is None or source.get_text_iface() is None:
            return 'text\t%s\t-' % what
        count = Atspi.Text.get_character_count(source)
        lines = []
        offset = 0
        while offset < count and len(lines) <= count:
            line = Atspi.Text.get_text_at_offset(source, offset, Atspi.TextBoundaryType.LINE_START)
            if line.end_offset <= offset:
                lines.append('(no line at %d)' % offset)
                break
            lines.append(line.content.rstrip('\n').replace('\r', '\\r').replace('\t', ' '))
            offset = line.end_offset
        return '\t'.join(['text', what] + lines)
    except GLib.Error as error:
        return 'text\t%s\t? %s' % (what, error.message)


def whole_text(source):
    return Atspi.Text.get_text(source, 0, Atspi.Text.get_character_count(source))


def keep_text(source):
    """From now on the reader keeps the object's text and caret as it is told them."""
    try:
        if source is not None and source.get_text_iface() is not None:
            kept_texts[key_of(source)] = {'text': whole_text(source), 'caret': Atspi.Text.get_caret_offset(source)}
    except GLib.Error:
        pass


def edit_of(source, what):
    """The text and caret the reader keeps of the object, and those it gives now."""
    try:
        if source is None or source.get_text_iface() is None or key_of(source) not in kept_texts:
            return 'edit\t%s\t-' % what
        kept = kept_texts[key_of(source)]
        return 'edit\t%s\t%s\t%d\t%s\t%d' % (what, one_line(kept['text']), kept['caret'], one_line(whole_text(source)),
                                             Atspi.Text.get_caret_offset(source))
    except GLib.Error as error:
        return 'edit\t%s\t? %s' % (what, error.message)


def run_of(source, what, offset):
    """The run of like attributes around the offset, and its weight, as a reader reads them."""
    try:
        if source is None or source.get_text_iface() is None:
            return 'run\t%s\t-' % what
        attributes, start, end = Atspi.Text.get_attribute_run(source, int(offset), False)
        return 'run\t%s\t%d\t%d\t%s' % (what, start, end, (attributes or {}).get('weight', 'normal'))
    except GLib.Error as error:
        return 'run\t%s\t? %s' % (what, error.message)


def one_line(text):
    """A name on one line of the walk's output: a caption's line breaks and tabs as spaces."""
    return ' '.join(text.split())


program = [None]


def find_program():
    """The program's application object on the bus, found by its process."""
    desktop = Atspi.get_desktop(0)
    for index in range(desktop.get_child_count()):
        try:
            application = desktop.get_child_at_index(index)
            if application is not None and application.get_process_id() == pid:
                return application
        except GLib.Error:  # an application that went meanwhile
            pass
    return None


def catch_up():
    """Takes in every event the program sent before now: a question the program answers comes
    after them on the bus, and the events waiting behind the answer are then handled."""
    if program[0] is not None:
        try:
            program[0].get_attributes()  # a question the client library never answers from its copy
        except GLib.Error:
            pass
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


# Stops heard unlike the object's fresh reading, each with its place in what is heard and its line
# as heard when the two agree after all.
unsettled = []


def settle_stops():
    """Judges each unsettled stop again once the listener has caught up. The program may change
    the object, and tell it, after the focus event and before the listener takes the event in: the
    reader then heard what was so at the focus, and its copy agrees with the object once the change
    is in. A stop whose copy still differs stands as heard stale."""
    for place, source, agreed in unsettled:
        try:
            known = remembered(source)
            if fresh_reading(source) == '%s\t%s' % (one_line(known['name']), told_state(known)):
                heard[place] = agreed
        except GLib.Error:
            pass
    unsettled.clear()


BUTTONS = (R.PUSH_BUTTON, R.TOGGLE_BUTTON)


def told_state(known):
    if known['checkable']:
        return with_opening('checked' if known['checked'] else 'unchecked', known.get('opening', ''), known.get('described', ''))
    return with_opening('pressed' if known['pressed'] else '', known.get('opening', ''), known.get('described', ''))


def fresh_reading(source):
    """The object's name and state as it gives them now, past the client library's own copy."""
    source.clear_cache()
    states = source.get_state_set()
    checkable = states.contains(S.CHECKABLE) or source.get_role() == R.CHECK_BOX
    state = ('checked' if states.contains(S.CHECKED) else 'unchecked') if checkable else ''
    if not checkable and source.get_role() in BUTTONS and states.contains(S.PRESSED):
        state = 'pressed'
    return '%s\t%s' % (one_line(source.get_name() or ''), with_opening(state, opening_of(states), described(source)))


def labelled(source):
    for relation in source.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY and relation.get_n_targets() > 0:
            return True
    return False


def heading_of(cell, grid):
    if grid.get_role() not in (R.TABLE, R.TREE_TABLE):
        return ''
    table = grid.get_table_iface()
    if table is None:
        return ''
    column = table.get_column_at_index(cell.get_index_in_parent())
    header = table.get_column_header(column) if column >= 0 else None
    return (header.get_name() or '') if header is not None else (table.get_column_description(column) or '')


def now_heard(source, what):
    if source is None:
        return 'now\t%s\t-\t\t\t\t' % what
    try:
        known = remembered(source)
        return 'now\t%s\t%s\t%s\t%s\t%s' % (what, source.get_role_name(), one_line(known['name']), told_state(known), fresh_reading(source))
    except GLib.Error as error:
        return 'now\t%s\t?\t%s\t\t\t' % (what, error.message)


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
                      'checked': states.contains(S.CHECKED),
                      'pressed': source.get_role() in BUTTONS and states.contains(S.PRESSED),
                      'opening': opening_of(states),
                      'described': described(source)}
    return cache[key]


def opening_of(states):
    """What a reader says of an object that opens and closes: "expanded", "collapsed", else nothing."""
    if states.contains(S.EXPANDED):
        return 'expanded'
    return 'collapsed' if states.contains(S.EXPANDABLE) or states.contains(S.COLLAPSED) else ''


def described(source):
    """A button's description as a reader tells it after its name ("described as ..."), else nothing."""
    if source.get_role() not in BUTTONS:
        return ''
    description = one_line(source.get_description() or '')
    return 'described as ' + description if description else ''


def with_opening(state, *more):
    return ' '.join(word for word in (state,) + more if word)


def on_change(event):
    source = event.source
    if source is None:
        return
    try:
        if source.get_process_id() != pid:
            return
        key = key_of(source)
        if key in kept_texts and event.type.startswith('object:text-'):
            kept = kept_texts[key]
            if event.type.startswith('object:text-changed:insert'):
                kept['text'] = kept['text'][:event.detail1] + str(event.any_data) + kept['text'][event.detail1:]
            elif event.type.startswith('object:text-changed:delete'):
                kept['text'] = kept['text'][:event.detail1] + kept['text'][event.detail1 + event.detail2:]
            elif event.type.startswith('object:text-caret-moved'):
                kept['caret'] = event.detail1
            return
        if event.type.startswith('object:children-changed'):
            if key in kept_children:
                kept_children[key] += 1 if event.type.startswith('object:children-changed:add') else -1
            return
        if key not in cache:
            return
        if event.type.startswith('object:state-changed:checked'):
            cache[key]['checked'] = event.detail1 == 1
        elif event.type.startswith('object:state-changed:expanded') or event.type.startswith('object:state-changed:collapsed'):
            expanded = event.detail1 == 1 if 'expanded' in event.type else event.detail1 != 1
            cache[key]['opening'] = 'expanded' if expanded else 'collapsed'
        elif event.type.startswith('object:property-change:accessible-description'):
            source.clear_cache()
            cache[key]['described'] = described(source)
        elif event.type.startswith('object:state-changed:pressed'):
            cache[key]['pressed'] = event.detail1 == 1 and source.get_role() in BUTTONS
        elif event.type.startswith('object:property-change:accessible-name'):
            if isinstance(event.any_data, str):
                cache[key]['name'] = event.any_data
            else:  # the event names the object alone: its new name is asked, past the library's copy
                source.clear_cache()
                cache[key]['name'] = source.get_name() or ''
    except GLib.Error:
        pass


listener = Atspi.EventListener.new(on_focus)
listener.register('object:state-changed:focused')
if cached:
    changes = Atspi.EventListener.new(on_change)
    changes.register('object:state-changed:checked')
    if walking:
        changes.register('object:state-changed:pressed')
        changes.register('object:state-changed:expanded')
        changes.register('object:state-changed:collapsed')
        changes.register('object:property-change:accessible-description')
        changes.register('object:children-changed')
        changes.register('object:text-changed:insert')
        changes.register('object:text-changed:delete')
        changes.register('object:text-caret-moved')
    changes.register('object:property-change:accessible-name')
GLib.io_add_watch(GLib.IOChannel.unix_new(sys.stdin.fileno()), GLib.PRIORITY_DEFAULT, GLib.IO_IN | GLib.IO_HUP, on_input)
program[0] = find_program()
print('ready', flush=True)
Atspi.event_main()
if walking:
    catch_up()
    settle_stops()
print('\n'.join(heard), flush=True)
