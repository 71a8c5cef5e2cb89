#!/usr/bin/python3
"""Walks a program's windows as a screen reader does, through the accessibility bus, and prints
what a blind user would be told wrong, one line each (a field that takes the focus with neither a
name nor a caption that labels it, a hidden key heard as a column, a heading a list does not show,
a heading made up of the column's number where a grid or a tree shows none, a tick that cannot be
heard as one), and a line for each tool bar button: "tool<TAB>name<TAB>key". Exits 77 when the
client library is not there.

    atspi_check.py PID HIDDEN_COLUMNS TICK_COLUMNS

HIDDEN_COLUMNS and TICK_COLUMNS are comma-separated headings: the first are never to be heard as
columns, the cells under the second are to be heard as checkable.
"""
import sys

try:
    import gi
    gi.require_version('Atspi', '2.0')
    from gi.repository import Atspi
except (ImportError, ValueError) as error:
    print('the accessibility client library is missing: %s' % error, file=sys.stderr)
    sys.exit(77)

pid = int(sys.argv[1])
hidden = set(filter(None, sys.argv[2].split(',')))
ticks = set(filter(None, sys.argv[3].split(',')))
R = Atspi.Role
S = Atspi.StateType
problems = []


def where(node):
    parts = []
    while node is not None and node.get_role() not in (R.APPLICATION, R.FRAME):
        parts.append(node.get_name() or node.get_role_name())
        node = node.get_parent()
    return '/'.join(reversed(parts[:4]))


def check_table(node):
    table = node.get_table_iface() if hasattr(node, 'get_table_iface') else None
    if table is None:
        return
    columns = table.get_n_columns()
    for column in range(columns):
        header = table.get_column_header(column)
        heading = header.get_name() if header is not None else table.get_column_description(column)
        if heading in hidden:
            problems.append('hidden column "%s" heard in %s' % (heading, where(node)))
        if node.get_role() == R.LIST and heading:
            problems.append('list %s has the heading "%s"' % (where(node), heading))
        elif heading and heading.strip().isdigit():
            problems.append('made-up heading "%s" in %s' % (heading, where(node)))
        if heading in ticks and table.get_n_rows() > 0:
            cell = table.get_accessible_at(0, column)
            heard_as_tick = cell is not None and (cell.get_role() == R.CHECK_BOX or cell.get_state_set().contains(S.CHECKABLE))
            if cell is not None and cell.get_name() and not heard_as_tick:
                problems.append('tick "%s" not checkable in %s' % (heading, where(node)))


def labelled(node):
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY and relation.get_n_targets() > 0:
            return True
    return False


def check_named(node):
    states = node.get_state_set()
    if not (states.contains(S.FOCUSABLE) and states.contains(S.SHOWING)):
        return
    if node.get_role() in (R.TABLE_CELL, R.LIST_ITEM, R.TREE_ITEM, R.MENU_ITEM, R.PAGE_TAB, R.CHECK_BOX) and node.get_parent() is not None \
            and node.get_parent().get_role() in (R.TABLE, R.LIST, R.TREE_TABLE, R.TREE, R.PAGE_TAB_LIST, R.MENU):
        return  # a cell, an item or a tab is named by what it shows
    if not (node.get_name() or '').strip() and not labelled(node):
        problems.append('unnamed %s in %s' % (node.get_role_name(), where(node)))


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    role = node.get_role()
    states = node.get_state_set()
    check_named(node)
    if role in (R.TABLE, R.LIST, R.TREE_TABLE, R.TREE):
        if states.contains(S.SHOWING):
            check_table(node)
        return  # its cells are the table's
    if role == R.PUSH_BUTTON and node.get_parent() is not None and node.get_parent().get_role() == R.TOOL_BAR:
        action = node.get_action_iface()
        key = action.get_key_binding(0) if action is not None and action.get_n_actions() > 0 else ''
        print('tool\t%s\t%s' % (node.get_name(), key))
    for i in range(node.get_child_count()):
        walk(node.get_child_at_index(i), depth + 1)


desktop = Atspi.get_desktop(0)
program = None
for i in range(desktop.get_child_count()):
    candidate = desktop.get_child_at_index(i)
    if candidate is not None and candidate.get_process_id() == pid:
        program = candidate
if program is None:
    print('the program is not registered on the accessibility bus', file=sys.stderr)
    sys.exit(1)
for i in range(program.get_child_count()):
    window = program.get_child_at_index(i)
    if window is not None and window.get_state_set().contains(S.SHOWING):
        walk(window)
for problem in problems:
    print(problem)
