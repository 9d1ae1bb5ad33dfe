#!/usr/bin/env python3
"""Walks the running app's accessibility tree over AT-SPI and drives one journey by AT-SPI
actions alone: dismiss the first-start help, pick the Pimlo, connect, open its remote and sound
the horn; the virtual robot must receive the horn's wire text. Then the coding screen and DIY.

    atspi_walk.py APP LANG LOG

Runs inside a private D-Bus session (the AT-SPI bus starts on demand) with a display. Every wait
polls the tree against a deadline, so a slow machine only makes it take longer."""

import os
import subprocess
import sys
import time

import pyatspi

APP, LANG, LOG = sys.argv[1], sys.argv[2], sys.argv[3]
# How long one step may take on a busy machine: the app's start, a screen's tween, a connection.
STEP_SECONDS = 60

# The names the test looks for, in English and in the other language it walks.
NAMES = {
    "de": {
        "Language": "Sprache", "Help": "Hilfe", "Back": "Zurück", "Connect": "Verbinden",
        "Disconnect": "Trennen", "Rocker Control": "Fernsteuerung", "Program": "Programmieren",
        "DIY Control": "DIY-Steuerung", "OK": "OK", "Disconnected": "Getrennt",
        "Connected to HC-08 Pimlo": "Verbunden mit HC-08 Pimlo", "Joystick": "Joystick",
        "Centre": "Mitte", "Horn": "Hupe", "Save": "Speichern",
        "Play": "Start", "Stop": "Stopp", "Projects": "Projekte", "Project name": "Projektname",
        "when clicked": "Wenn angeklickt wird", "Add page": "Seite hinzufügen", "Delete page": "Seite löschen", "Empty button": "Leere Taste",
        "help starts": "Wenn die Beschreibung", "diy help starts": "1.",
    },
}
LOCALES = {"en": "en_US.UTF-8", "de": "de_DE.UTF-8"}


# The beginnings of the long help texts in English.
OPENINGS = {"help starts": "If you find", "diy help starts": "1.Long press"}


def say(english):
    return NAMES.get(LANG, {}).get(english, OPENINGS.get(english, english))


class Failure(Exception):
    pass


def nodes(root):
    """Every node under root, depth first, as (role name, name, description, node)."""
    out = []
    root.clearCache()

    def visit(n):
        out.append((n.getRoleName(), n.name or "", n.description or "", n))
        for i in range(n.childCount):
            c = n.getChildAtIndex(i)
            if c is not None:
                visit(c)

    visit(root)
    return out


def shown(root):
    return "\n".join(f"  {r} {nm!r} {d!r}" for r, nm, d, _ in nodes(root))


def wait_for(what, probe, root=None):
    """Polls probe() until it returns something true; fails with the tree as it was last seen."""
    deadline = time.monotonic() + STEP_SECONDS
    last_error = None
    while time.monotonic() < deadline:
        try:
            got = probe()
            if got:
                return got
        except Exception as e:  # a node went away under the walk: look again
            last_error = e
        time.sleep(0.2)
    tree = ""
    try:
        tree = shown(root) if root is not None else ""
    except Exception as e:
        tree = f"  (the tree could not be read: {e})"
    raise Failure(f"timed out after {STEP_SECONDS}s waiting for {what}"
                  + (f" (last error: {last_error})" if last_error else "") + (f"\ntree:\n{tree}" if tree else ""))


def find(root, role, name, prefix=False):
    for r, nm, _d, n in nodes(root):
        if r == role and (nm.startswith(name) if prefix else nm == name):
            return n
    return None


def press(root, role, english):
    name = say(english)
    node = wait_for(f"{role} {name!r}", lambda: find(root, role, name), root)
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if "Press" not in names:
        raise Failure(f"{role} {name!r} offers no Press action, only {names}")
    action.doAction(names.index("Press"))


def expect(root, screen, rows):
    """rows: (role, English name) pairs the screen must show."""
    def all_there():
        have = {(r, nm) for r, nm, _d, _n in nodes(root)}
        return all((role, say(english)) in have for role, english in rows)
    wait_for(f"the {screen} screen with " + ", ".join(f"{r} {say(e)!r}" for r, e in rows), all_there, root)


def log_has(text):
    with open(LOG, encoding="utf-8", errors="replace") as f:
        return text in f.read()


def main():
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
               LANG=LOCALES[LANG], LC_ALL=LOCALES[LANG], LANGUAGE="")
    with open(LOG, "w") as log:
        app = subprocess.Popen([APP, "--virtual-robot"], env=env, stdout=subprocess.DEVNULL, stderr=log)
    try:
        def the_app():
            desktop = pyatspi.Registry.getDesktop(0)
            for i in range(desktop.childCount):
                a = desktop.getChildAtIndex(i)
                if a is not None and a.get_process_id() == app.pid:
                    return a
            if app.poll() is not None:
                raise Failure(f"the app ended with exit code {app.returncode} before it showed up on the AT-SPI bus")
            return None
        root = wait_for("the app on the AT-SPI bus", the_app)

        # First start: the help note is a dialog read as its text, with its OK button inside.
        dialog = wait_for("the help dialog", lambda: find(root, "dialog", say("help starts"), prefix=True), root)
        if not any(r == "push button" and nm == say("OK") for r, nm, _d, _n in nodes(dialog)):
            raise Failure(f"the help dialog holds no OK button:\n{shown(dialog)}")
        press(root, "push button", "OK")

        expect(root, "home", [("push button", "Language"), ("push button", "Help"), ("push button", "Tarvik"),
                              ("push button", "Pimlo"), ("push button", "Wendal"), ("push button", "Gosmer"),
                              ("push button", "Quillet"), ("status bar", "Disconnected")])
        if find(root, "dialog", say("help starts"), prefix=True):
            raise Failure("the help dialog is still in the tree after OK")

        press(root, "push button", "Pimlo")
        expect(root, "function", [("push button", "Back"), ("push button", "Connect"),
                                  ("push button", "Rocker Control"), ("push button", "Program"),
                                  ("push button", "DIY Control")])
        press(root, "push button", "Connect")
        expect(root, "connected function", [("status bar", "Connected to HC-08 Pimlo"),
                                            ("push button", "Disconnect")])

        press(root, "push button", "Rocker Control")
        expect(root, "remote", [("push button", "Back"), ("dial", "Joystick"), ("push button", "Horn"),
                                ("push button", "Stop")])
        stick = find(root, "dial", say("Joystick"))
        if stick.description != say("Centre"):
            raise Failure(f"the joystick at rest reads {stick.description!r}, not {say('Centre')!r}")
        press(root, "push button", "Horn")
        wait_for("the horn's wire text at the virtual Pimlo", lambda: log_has("Pimlo received {BEEPS[661][0.25]}"))

        press(root, "push button", "Back")
        press(root, "push button", "Program")
        expect(root, "coding", [("push button", "Back"), ("push button", "Projects"),
                                ("push button", "Save"), ("push button", "Play"),
                                ("push button", "Stop"), ("text", "Project name"), ("list item", "when clicked")])

        press(root, "push button", "Back")
        press(root, "push button", "DIY Control")
        # DIY's first visit explains long presses in a dialog first.
        wait_for("the DIY help dialog", lambda: find(root, "dialog", say("diy help starts"), prefix=True), root)
        press(root, "push button", "OK")
        expect(root, "DIY", [("push button", "Back"), ("push button", "Disconnect"), ("push button", "Help"),
                             ("push button", "Empty button"), ("push button", "Add page"), ("push button", "Delete page")])
        if find(root, "list item", say("when clicked")):
            raise Failure(f"the coding screen's blocks are still read on the DIY screen:\n{shown(root)}")
        print(f"atspi walk ({LANG}): home, remote, coding and DIY read, the horn reached the robot")
        return 0
    except Failure as e:
        print(f"FAIL ({LANG}): {e}")
        with open(LOG, encoding="utf-8", errors="replace") as f:
            tail = f.readlines()[-15:]
        print("the app's log ends:\n" + "".join(tail))
        return 1
    finally:
        app.terminate()
        try:
            app.wait(timeout=20)
        except subprocess.TimeoutExpired:
            app.kill()
            app.wait()


if __name__ == "__main__":
    sys.exit(main())
