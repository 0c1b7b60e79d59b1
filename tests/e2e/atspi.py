#!/usr/bin/python3
"""Reads and drives a running program through the accessibility bus (AT-SPI), as a
screen reader does.

    atspi.py PID tree                 every object: role, name, states
    atspi.py PID text NAME            the text of the object called NAME
    atspi.py PID press NAME [ROLE]    runs the object's press action
    atspi.py PID has NAME ROLE        exits 0 when such an object exists exactly once
    atspi.py PID state NAME STATE     exits 0 when the object has the state (focused, ...)
    atspi.py PID fillers              counts the unnamed filler objects of its windows

An object is found by its accessible name (or by its role, as @ROLE) among the
program's showing objects first, then among all of them. Exit status 2: the program or the object is not on the bus.
"""
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def application(pid):
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except gi.repository.GLib.Error:
            continue
    return None


def walk(node, depth=0):
    yield node, depth
    try:
        # A list or table names its items itself; walking them is slow and noisy.
        if "manages-descendants" in states(node):
            return
        count = node.get_child_count()
    except gi.repository.GLib.Error:
        return
    for i in range(count):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child, depth + 1)


def states(node):
    state_set = node.get_state_set()
    return [s.value_nick for s in state_set.get_states()]


def role(node):
    return node.get_role_name()


def find(app, name, wanted_role=None):
    if name.startswith("@"):
        # By role alone: an editable combo box takes its text for its name.
        matches = [n for n, _ in walk(app) if role(n) == name[1:]]
    else:
        matches = [n for n, _ in walk(app)
                   if n.get_name() == name and (wanted_role is None or role(n) == wanted_role)]
    showing = [n for n in matches if "showing" in states(n)]
    return (showing or matches or [None])[0], len(matches)


def main(argv):
    pid, command, args = int(argv[1]), argv[2], argv[3:]
    app = application(pid)
    if app is None:
        print("program not on the accessibility bus", file=sys.stderr)
        return 2
    if command == "tree":
        for node, depth in walk(app):
            print("  " * depth + f"{role(node)} '{node.get_name()}' {','.join(states(node))}")
        return 0
    if command == "fillers":
        print(sum(1 for n, _ in walk(app) if role(n) == "filler" and not n.get_name()))
        return 0
    node, count = find(app, args[0], args[1] if command in ("press", "has") and len(args) > 1 else None)
    if node is None:
        print(f"no object called '{args[0]}'", file=sys.stderr)
        return 2
    if command == "text":
        print(Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node)))
        return 0
    if command == "press":
        for i in range(Atspi.Action.get_n_actions(node)):
            if Atspi.Action.get_action_name(node, i).lower() == "press":
                return 0 if Atspi.Action.do_action(node, i) else 1
        return 1
    if command == "has":
        return 0 if count == 1 else 1
    if command == "state":
        return 0 if args[1] in states(node) else 1
    print(f"unknown command {command}", file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
