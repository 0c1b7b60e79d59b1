#!/usr/bin/python3
"""A notification area for the tests, as Plasma's panel is one on Wayland: it owns
org.kde.StatusNotifierWatcher on the session bus, says a host is there, and keeps ITEMS
holding the items registered now, one "bus-name object-path" a line, newest last. An item
whose program leaves the bus leaves the file. The tests read the items' properties and
click them (Activate, ContextMenu) over the bus, as the panel would.

    statusnotifier.py ITEMS
"""
import os
import signal
import sys

from gi.repository import Gio, GLib

INTERFACE = """
<node>
  <interface name="org.kde.StatusNotifierWatcher">
    <method name="RegisterStatusNotifierItem"><arg type="s" direction="in"/></method>
    <method name="RegisterStatusNotifierHost"><arg type="s" direction="in"/></method>
    <property name="RegisteredStatusNotifierItems" type="as" access="read"/>
    <property name="IsStatusNotifierHostRegistered" type="b" access="read"/>
    <property name="ProtocolVersion" type="i" access="read"/>
    <signal name="StatusNotifierItemRegistered"><arg type="s"/></signal>
    <signal name="StatusNotifierItemUnregistered"><arg type="s"/></signal>
    <signal name="StatusNotifierHostRegistered"/>
    <signal name="StatusNotifierHostUnregistered"/>
  </interface>
</node>
"""
PATH = "/StatusNotifierWatcher"
NAME = "org.kde.StatusNotifierWatcher"

items_path = sys.argv[1]
items = []  # (bus name, object path)
state = {"connection": None}


def write_items():
    # Written whole and renamed, so that a reader never sees half a file.
    with open(items_path + ".new", "w", encoding="utf-8") as out:
        for service, path in items:
            out.write(f"{service} {path}\n")
    os.replace(items_path + ".new", items_path)


def emit(signal_name, service):
    state["connection"].emit_signal(None, PATH, NAME, signal_name, GLib.Variant("(s)", (service,)))


def on_call(_connection, sender, _path, _interface, method, params, invocation):
    if method == "RegisterStatusNotifierItem":
        (given,) = params.unpack()
        # An item names either its bus name (at the usual path) or its path (on the
        # caller's connection).
        if given.startswith("/"):
            item = (sender, given)
        else:
            item = (given, "/StatusNotifierItem")
        if item not in items:
            items.append(item)
            write_items()
            emit("StatusNotifierItemRegistered", item[0] + item[1])
        invocation.return_value(None)
    elif method == "RegisterStatusNotifierHost":
        invocation.return_value(None)


def on_get_property(_connection, _sender, _path, _interface, name):
    if name == "RegisteredStatusNotifierItems":
        return GLib.Variant("as", [service + path for service, path in items])
    if name == "IsStatusNotifierHostRegistered":
        return GLib.Variant("b", True)
    if name == "ProtocolVersion":
        return GLib.Variant("i", 0)
    return None


def on_owner_changed(_connection, _sender, _path, _interface, _signal, params):
    name, _old, new = params.unpack()
    if new:
        return
    # A program that left the bus takes its items along, whichever name they went by.
    gone = [item for item in items if item[0] == name]
    for item in gone:
        items.remove(item)
        emit("StatusNotifierItemUnregistered", item[0] + item[1])
    if gone:
        write_items()


def on_bus(connection, _name):
    state["connection"] = connection
    info = Gio.DBusNodeInfo.new_for_xml(INTERFACE).interfaces[0]
    connection.register_object(PATH, info, on_call, on_get_property, None)
    connection.signal_subscribe("org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                "/org/freedesktop/DBus", None, Gio.DBusSignalFlags.NONE,
                                on_owner_changed)


def on_name(_connection, _name):
    write_items()  # the file appears once the watcher answers on the bus


loop = GLib.MainLoop()
Gio.bus_own_name(Gio.BusType.SESSION, NAME, Gio.BusNameOwnerFlags.NONE, on_bus, on_name,
                 lambda *_: loop.quit())
GLib.unix_signal_add(GLib.PRIORITY_DEFAULT, signal.SIGTERM, lambda: loop.quit() or GLib.SOURCE_REMOVE)
loop.run()
