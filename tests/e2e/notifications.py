#!/usr/bin/python3
"""A notification server for the tests, on the session bus: it owns
org.freedesktop.Notifications, writes every Notify call to LOG as one JSON line, and on
SIGUSR1 chooses the first action of the newest notification, as a user clicking it would.

    notifications.py LOG [--markup]     --markup: the server takes markup in bodies
"""
import json
import signal
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.freedesktop.Notifications">
    <method name="GetCapabilities"><arg type="as" direction="out"/></method>
    <method name="Notify">
      <arg type="s" direction="in"/><arg type="u" direction="in"/>
      <arg type="s" direction="in"/><arg type="s" direction="in"/>
      <arg type="s" direction="in"/><arg type="as" direction="in"/>
      <arg type="a{sv}" direction="in"/><arg type="i" direction="in"/>
      <arg type="u" direction="out"/>
    </method>
    <method name="CloseNotification"><arg type="u" direction="in"/></method>
    <method name="GetServerInformation">
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
      <arg type="s" direction="out"/><arg type="s" direction="out"/>
    </method>
    <signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
    <signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
  </interface>
</node>
"""
PATH = "/org/freedesktop/Notifications"
NAME = "org.freedesktop.Notifications"

log_path = sys.argv[1]
markup = "--markup" in sys.argv[2:]
state = {"next": 1, "newest": None, "connection": None}


def write(entry):
    with open(log_path, "a", encoding="utf-8") as log:
        log.write(json.dumps(entry) + "\n")


def on_call(connection, sender, path, interface, method, params, invocation):
    if method == "GetCapabilities":
        caps = ["actions", "body"] + (["body-markup"] if markup else [])
        invocation.return_value(GLib.Variant("(as)", (caps,)))
    elif method == "Notify":
        app, replaces, _icon, summary, body, actions, hints, timeout = params.unpack()
        nid = replaces or state["next"]
        state["next"] = max(state["next"], nid + 1)
        state["newest"] = (nid, actions)
        write({"call": "Notify", "id": nid, "app": app, "summary": summary, "body": body,
               "actions": actions, "urgency": hints.get("urgency"), "timeout": timeout})
        invocation.return_value(GLib.Variant("(u)", (nid,)))
    elif method == "CloseNotification":
        (nid,) = params.unpack()
        write({"call": "CloseNotification", "id": nid})
        connection.emit_signal(None, PATH, NAME, "NotificationClosed", GLib.Variant("(uu)", (nid, 3)))
        invocation.return_value(None)
    elif method == "GetServerInformation":
        invocation.return_value(GLib.Variant("(ssss)", ("e2e", "tests", "1", "1.2")))


def choose_action():
    newest = state["newest"]
    if newest and newest[1] and state["connection"]:
        nid, actions = newest
        state["connection"].emit_signal(None, PATH, NAME, "ActionInvoked", GLib.Variant("(us)", (nid, actions[0])))
        write({"call": "ActionInvoked", "id": nid, "action": actions[0]})
    return GLib.SOURCE_CONTINUE


def on_bus(connection, _name):
    state["connection"] = connection
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    connection.register_object(PATH, info, on_call, None, None)


def on_name(_connection, _name):
    write({"call": "ready"})


loop = GLib.MainLoop()
Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                 lambda *_: loop.quit())
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGUSR1, choose_action)
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or GLib.SOURCE_REMOVE)
loop.run()
