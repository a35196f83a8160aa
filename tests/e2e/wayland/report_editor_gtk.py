#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""A Wayland-native GTK 4 editor for the tests on GNOME, where nothing tells a plain program
which window has the focus: it says itself, on standard output, when it gains or loses the
focus ("focus 1", "focus 0") and what its text is after every change ("text ..." with
backslash escapes), so the tests need neither the clipboard nor the shell to see it."""
import sys

import gi

gi.require_version("Gtk", "4.0")
from gi.repository import GLib, Gtk  # noqa: E402


def say(line):
    sys.stdout.write(line + "\n")
    sys.stdout.flush()


def escaped(text):
    return text.replace("\\", "\\\\").replace("\n", "\\n")


def activate(app):
    window = Gtk.ApplicationWindow(application=app, title="report editor (GTK)")
    window.set_default_size(600, 400)
    view = Gtk.TextView()
    window.set_child(view)
    buffer = view.get_buffer()
    buffer.connect("changed", lambda b: say("text " + escaped(
        b.get_text(b.get_start_iter(), b.get_end_iter(), True))))
    window.connect("notify::is-active", lambda w, _: say("focus %d" % int(w.is_active())))
    window.present()
    view.grab_focus()


app = Gtk.Application(application_id="com.velmora.QuilltagTest.GtkEditor")
app.connect("activate", activate)
GLib.set_prgname("report-editor-gtk")
sys.exit(app.run([sys.argv[0]]))
