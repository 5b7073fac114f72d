#!/usr/bin/python3
# The real steno as a screen reader sees it: run (through xvfb-run and dbus-run-session)
# with the xcb platform and the desktop's accessibility bus, it opens the sample job,
# and this script reads its accessible tree and listens to its events over AT-SPI
# while it presses keys like a reporter: Down twice, Page Down, Ctrl+Home and a Find
# Steno hit. Each caret move must make the caret row the focused, selected list item
# (its text read: fold or stroke number, steno, translation) and the status bar's
# position part must read the caret's stroke. Alt+X and Yes end the program, which
# must exit cleanly.
# Arguments: the steno binary, the makesample binary, the leak suppressions file.
import os
import shutil
import subprocess
import sys
import tempfile
import time

try:
    import gi

    gi.require_version("Atspi", "2.0")
    from gi.repository import Atspi, GLib
except (ImportError, ValueError) as e:
    sys.exit(f"AT-SPI for Python is missing ({e}); scripts/install-deps.sh installs python3-pyatspi")

STENO, MAKESAMPLE, SUPPRESSIONS = sys.argv[1:4]
# A loaded machine maps windows and answers over the bus slowly: every wait has a
# deadline this long.
DEADLINE = 60.0

# What the sample job holds: its strokes in order, and the one-stroke words of its
# personal dictionary.
STROKES = (
    "STKPWHR PHRES STAEUT KWROUR TPUL TPHAEUPL TPOR -T REBGD TP-PL "
    "A* PHA RAOE A E HRE TPHA TKEL TKPWA TKOE TP-PL "
    "STKPWHR WR-R R U EPL PHROEUD KW-BG PHZ TKEL TKPWA TKOE STPH "
    "A* AT -T AEBG PHE TPRAEUT TERPL TPHAL TPH KAR SOPB STEU TP-PL "
    "STKPWHR HOU HROPBG SR U WORBGD THRAOE * THR STPH "
    "A* PWOUT HR*EFPB KWRAOERZ SEUPBS -T SPREUPBG -F #TO #SA TP-PL"
).split()
WORDS = {
    "STKPWHR": "Q.", "A*": "A.", "PHRES": "please", "STAEUT": "state", "KWROUR": "your",
    "TPUL": "full", "TPHAEUPL": "name", "TPOR": "for", "-T": "the", "REBGD": "record",
    "TP-PL": ".", "KW-BG": ",", "STPH": "?", "WR-R": "Where", "R": "are", "U": "you",
    "PHZ": "Ms.", "AT": "At", "TPRAEUT": "Freight", "TPH": "in", "STEU": "City", "HOU": "How",
    "HROPBG": "long", "SR": "have", "WORBGD": "worked", "THR": "there", "PWOUT": "About",
    "HR*EFPB": "eleven", "KWRAOERZ": "years,", "SEUPBS": "since", "SPREUPBG": "spring", "-F": "of",
}
VOWELS = set("AOEU*-")

checks = {"passed": 0, "failed": 0}


def check(ok, what):
    if ok:
        checks["passed"] += 1
    else:
        checks["failed"] += 1
        print(f"FAILED: {what}", file=sys.stderr)
    return ok


def expected_row(record):
    """The row text of a one-stroke word's record: fold number, steno, translation."""
    stroke = STROKES[record]
    steno = stroke if VOWELS & set(stroke) else stroke + "-"
    parts = [f"Fold {record // 32 + 1}"] if record % 32 == 0 else []
    parts += [steno, WORDS[stroke]]
    return ", ".join(parts)


def status_position(record):
    return f"Fold: {record // 32 + 1} of 3 Stroke: {record + 1} of {len(STROKES)}"


# ---------------------------------------------------------------------------------
# Events and waiting

events = []
context = GLib.MainContext.default()


def on_event(event):
    try:
        role = event.source.get_role_name()
        name = event.source.get_name()
    except GLib.Error:
        role, name = "", ""  # the object is gone (a row that left the window)
    events.append((event.type, role, name, event.detail1))


listener = Atspi.EventListener.new(on_event)
for kind in ("focus:", "object:state-changed:focused", "object:state-changed:selected",
             "object:property-change:accessible-name"):
    listener.register(kind)


def pump(seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.iteration(False):
            pass
        time.sleep(0.02)


def wait_for(what, predicate, deadline=DEADLINE):
    end = time.monotonic() + deadline
    while time.monotonic() < end:
        if steno is not None and steno.poll() is not None:
            check(False, f"steno ended (exit code {steno.returncode}) while waiting for {what}")
            return None
        while context.iteration(False):
            pass
        try:
            value = predicate()
        except GLib.Error:
            value = None
        if value:
            return value
        time.sleep(0.05)
    check(False, f"waited {deadline:.0f} s for {what}")
    return None


def find(node, role, name_test, depth=0):
    """The first accessible under node with this role whose name passes name_test."""
    if node is None or depth > 12:
        return None
    try:
        if node.get_role_name() == role and name_test(node.get_name() or ""):
            return node
        count = node.get_child_count()
    except GLib.Error:
        return None
    for i in range(count):
        try:
            child = node.get_child_at_index(i)
        except GLib.Error:
            continue
        hit = find(child, role, name_test, depth + 1)
        if hit:
            return hit
    return None


def application():
    desktop = Atspi.get_desktop(0)
    for i in range(desktop.get_child_count()):
        app = desktop.get_child_at_index(i)
        if app is not None and app.get_name() == "steno":
            return app
    return None


def fresh_name(node):
    node.clear_cache()
    return node.get_name()


def xdotool(*args):
    """Runs xdotool (never for long: a lost window must not hang the check)."""
    try:
        return subprocess.run(["xdotool", *args], capture_output=True, text=True, timeout=20).stdout
    except subprocess.TimeoutExpired:
        check(False, f"xdotool {' '.join(args)} did not return")
        return ""


def x_window(title):
    ids = xdotool("search", "--name", title).split()
    return ids[0] if ids else None


def focus_x_window(title):
    wid = wait_for(f"the window '{title}'", lambda: x_window(title))
    if wid:
        xdotool("windowfocus", "--sync", wid)
    return wid


def key(*names):
    xdotool("key", "--delay", "50", *names)


def focused_item_after(expected, what):
    """Waits until the list item `expected` got the focus (and the selection)."""
    def seen():
        focused = [e for e in events if e[0] in ("focus:", "object:state-changed:focused") and e[3] == 1
                   and e[1] == "list item"]
        return focused and focused[-1][2] == expected
    ok = wait_for(f"{what}: the focus on the row '{expected}'", seen)
    if ok:
        pump(0.3)  # nothing else takes the focus after it
        last = [e for e in events if e[0] == "object:state-changed:focused" and e[3] == 1]
        check(last and last[-1][1] == "list item" and last[-1][2] == expected,
              f"{what}: the row '{expected}' keeps the focus (last focus: {last[-1] if last else None})")
        check(any(e[0] == "object:state-changed:selected" and e[3] == 1 and e[2] == expected for e in events),
              f"{what}: the row '{expected}' is announced selected")
    return ok


# ---------------------------------------------------------------------------------
# The run

work = tempfile.mkdtemp(prefix="steno-a11y-")
steno = None
log = open(os.path.join(work, "steno.log"), "w")
try:
    subprocess.run([MAKESAMPLE, os.path.join(work, "sample")], check=True, stdout=subprocess.DEVNULL)
    env = dict(os.environ)
    runtime = os.path.join(work, "runtime")
    os.mkdir(runtime, 0o700)
    os.mkdir(os.path.join(work, "home"))
    env.update({
        "QT_QPA_PLATFORM": "xcb",
        "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
        "XDG_RUNTIME_DIR": runtime,
        "HOME": os.path.join(work, "home"),
        "QVHOME": os.path.join(work, "home"),
        # A machine without a sound device: SDL's silent one plays the recording.
        "SDL_AUDIODRIVER": "dummy",
        "LSAN_OPTIONS": f"suppressions={SUPPRESSIONS}:print_suppressions=0"
                        + (":" + env["LSAN_OPTIONS"] if env.get("LSAN_OPTIONS") else ""),
    })
    steno = subprocess.Popen([STENO, "SMITH.NOT"], cwd=os.path.join(work, "sample"), env=env,
                             stdout=log, stderr=subprocess.STDOUT)

    focus_x_window("^Choose Job Dictionary$")
    key("Return")
    app = wait_for("steno on the accessibility bus", application)

    def notes_list():
        found = find(app, "list", lambda n: n == "Steno notes")
        if found and found.get_child_count() > 2:
            return found
        # A busy machine may have taken the key before the dialog had the focus.
        wid = x_window("^Choose Job Dictionary$")
        if wid and time.monotonic() - notes_list.pressed > 5:
            xdotool("windowfocus", "--sync", wid)
            key("Return")
            notes_list.pressed = time.monotonic()
        return None
    notes_list.pressed = time.monotonic()
    notes = app and wait_for("the notes list", notes_list)
    status = wait_for("the status bar's position part",
                      lambda: app and find(app, "label", lambda n: n.startswith("Fold: ")))
    if not (notes and status):
        raise SystemExit(1)

    # The tree: the rows are items read as number, steno and translation; the first
    # holds the caret; the status parts read their text.
    first = notes.get_child_at_index(0)
    check(first.get_role_name() == "list item", "the rows are list items")
    check(first.get_name() == expected_row(0), f"row 1 reads '{first.get_name()}'")
    check(first.get_state_set().contains(Atspi.StateType.SELECTED), "the caret row is selected")
    check(notes.get_child_at_index(1).get_name() == expected_row(1),
          f"row 2 reads '{notes.get_child_at_index(1).get_name()}'")
    check(status.get_name() == status_position(0), f"the status reads '{status.get_name()}'")
    check(find(app, "label", lambda n: n == "RC=RJONES") is not None, "the reporter code part reads RC=RJONES")
    shown = notes.get_child_count()  # the records in the window: N + 1

    focus_x_window("View Notes - SMITH")
    wait_for("the notes pane's focus", lambda: notes.get_state_set().contains(Atspi.StateType.FOCUSED)
             or any(e[1] == "list item" and e[3] == 1 for e in events))

    caret = 0
    for press, what in (("Down", "Down"), ("Down", "Down again")):
        del events[:]
        key(press)
        caret += 1
        focused_item_after(expected_row(caret), what)
        check(wait_for(f"{what}: the status text", lambda: fresh_name(status) == status_position(caret)),
              f"{what}: the status reads '{fresh_name(status)}'")
        check(any(e[0] == "object:property-change:accessible-name" and e[2] == status_position(caret)
                  for e in events), f"{what}: the status change is announced")

    # A page keeps the caret's row: the window moves N records (clamped at the end).
    del events[:]
    key("Next")
    rows = shown - 1
    top = min(rows, len(STROKES) - 1 - rows)
    caret = top + 2
    focused_item_after(expected_row(caret), "Page Down")
    check(wait_for("Page Down: the status text", lambda: fresh_name(status) == status_position(caret)),
          f"Page Down: the status reads '{fresh_name(status)}'")

    del events[:]
    key("ctrl+Home")
    caret = 0
    focused_item_after(expected_row(0), "Ctrl+Home")

    # A search hit without a message box is read too: Find Steno for TKEL.
    del events[:]
    key("F7")
    focus_x_window("^Find Steno Outline$")
    pump(0.5)
    xdotool("type", "--delay", "60", "TKEL")
    key("Return", "Return")
    caret = STROKES.index("TKEL")
    focused_item_after("TKEL, Delgado", "Find Steno")
    check(wait_for("Find Steno: the status text", lambda: fresh_name(status) == status_position(caret)),
          f"Find Steno: the status reads '{fresh_name(status)}'")

    # Leaving: Alt+X, then Yes.
    focus_x_window("View Notes - SMITH")
    key("alt+x")
    focus_x_window("^Quorvanta - Confirm Exit$")
    key("y")
    try:
        rc = steno.wait(timeout=DEADLINE)
        check(rc == 0, f"steno exited with {rc}")
    except subprocess.TimeoutExpired:
        check(False, "steno did not leave after Yes")
finally:
    if steno and steno.poll() is None:
        steno.kill()
        steno.wait()
    log.close()
    if checks["failed"]:
        with open(os.path.join(work, "steno.log")) as f:
            sys.stderr.write(f.read()[-4000:])
    shutil.rmtree(work, ignore_errors=True)

print(f"{checks['passed']} passed, {checks['failed']} failed")
sys.exit(1 if checks["failed"] else 0)
