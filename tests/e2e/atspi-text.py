"""The memo's and a box's text as a screen reader reads it, through AT-SPI.

Run by atspi-text.sh against a running Lumivex. Finds the window's memo and
first box by their accessible names, starts naming with the start button's
action, then asks for words, lines and sentences at, before and after
offsets, as a screen reader does when the user moves by word or by line.
A question that the program never answers fails (AT-SPI gives up after its
own timeout). Prints "ok - ..." / "not ok - ..." lines; exits 1 on a failure.
"""
import os
import subprocess
import sys
import time

import pyatspi

failures = 0


def check(condition, what, detail=""):
    global failures
    print(("ok - " if condition else "not ok - ") + what + ("" if condition else "  # " + detail), flush=True)
    if not condition:
        failures += 1


def find(accessible, name):
    if accessible is None:
        return None
    if accessible.name == name:
        return accessible
    for i in range(accessible.childCount):
        found = find(accessible.getChildAtIndex(i), name)
        if found:
            return found
    return None


def wait_for(condition, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        result = condition()
        if result:
            return result
        time.sleep(0.1)
    return None


def application():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "Lumivex":
            return app
    return None


app = wait_for(application, 30)
check(app is not None, "the program is on the accessibility bus")
if app is None:
    sys.exit(1)
memo = find(app, "名称列表")
box = find(app, "第1个字")
start = find(app, "开始起名")
check(memo is not None and box is not None and start is not None, "the memo, a box and the start button are found")
if failures:
    sys.exit(1)

actions = start.queryAction()
actions.doAction(next(i for i in range(actions.nActions) if actions.getName(i) == "Press"))
text = memo.queryText()
names = wait_for(lambda: text.characterCount == 243 and text.getText(0, -1), 10)
check(bool(names), "start naming through the button's action gives the 81 names")
if not names:
    sys.exit(1)

WORD = pyatspi.TEXT_BOUNDARY_WORD_START
LINE = pyatspi.TEXT_BOUNDARY_LINE_START
SENTENCE = pyatspi.TEXT_BOUNDARY_SENTENCE_START
n = len(names)


def ask(text, question, offset, boundary):
    try:
        return getattr(text, question)(offset, boundary)
    except Exception as error:  # a program that does not answer
        return ("no answer: %s" % str(error).splitlines()[0], -9, -9)


# Words are the names, as Ctrl+Right moves over them; the space after a name
# belongs to it and is never a word of its own.
check(ask(text, "getTextAtOffset", 0, WORD) == ("请请", 0, 2), "the word at the start",
      repr(ask(text, "getTextAtOffset", 0, WORD)))
check(ask(text, "getTextAtOffset", 2, WORD) == ("请请", 0, 2), "the space after a name is the name's",
      repr(ask(text, "getTextAtOffset", 2, WORD)))
check(ask(text, "getTextAfterOffset", 0, WORD) == ("请在", 3, 5), "the word after the first",
      repr(ask(text, "getTextAfterOffset", 0, WORD)))
check(ask(text, "getTextBeforeOffset", 0, WORD) == ("", -1, -1), "nothing before the first word")
check(ask(text, "getTextAtOffset", n, WORD) == ("字字", n - 3, n - 1), "the word at the end",
      repr(ask(text, "getTextAtOffset", n, WORD)))
check(ask(text, "getTextAfterOffset", n, WORD) == ("", -1, -1), "nothing after the end")

# Lines are the memo's lines as shown: more than one, none with its line break
# or the space it wraps at, one after the other.
line, line_start, line_end = ask(text, "getTextAtOffset", 0, LINE)
check(line_start == 0 and 0 < line_end < n and line == names[:line_end], "the first line is the start of the text",
      repr((line, line_start, line_end)))
following = ask(text, "getTextAfterOffset", 0, LINE)
check(following[1] == line_end + 1 and following[0] == names[following[1]:following[2]], "the line after the first",
      repr(following))
check(line_end > 0 and ask(text, "getTextBeforeOffset", following[1], LINE) == (line, line_start, line_end),
      "the line before the second")
last = ask(text, "getTextAtOffset", n, LINE)
check(last[2] == n and last[1] > 0 and names.endswith(last[0]), "the last line, at the end", repr(last))

# The names have no sentence end: one sentence.
check(ask(text, "getTextAtOffset", n // 2, SENTENCE) == (names, 0, n), "one sentence")

# A box: Qt's own answer never came at the end of a Chinese entry.
box_text = box.queryText()
entry = box_text.getText(0, -1)
check(ask(box_text, "getTextAtOffset", 0, WORD) == (entry, 0, len(entry)), "the box's word at its start")
check(ask(box_text, "getTextAtOffset", len(entry), WORD) == (entry, 0, len(entry)), "the box's word at its end")

# The user's own Ctrl+Right, through the X server: the caret moves over the
# first name and its space, and the screen reader hears the names on both sides.
window = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", os.environ["LUMIVEX_PID"]],
                        capture_output=True, text=True, timeout=30).stdout.split()
subprocess.run(["xdotool", "windowactivate", "--sync", window[-1]], check=False, timeout=30)
text.setCaretOffset(0)
memo.queryComponent().grabFocus()
focused = wait_for(lambda: memo.getState().contains(pyatspi.STATE_FOCUSED), 10)
check(bool(focused), "the memo takes the focus")
subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+Right"], check=False)
moved = wait_for(lambda: text.caretOffset == 3, 10)
check(bool(moved), "Ctrl+Right moves the caret past the first name", "caret at %d" % text.caretOffset)
check(ask(text, "getTextAtOffset", text.caretOffset, WORD) == ("请在", 3, 5),
      "the word at the caret after Ctrl+Right", repr(ask(text, "getTextAtOffset", text.caretOffset, WORD)))
check(ask(text, "getTextBeforeOffset", text.caretOffset, WORD) == ("请请", 0, 2), "the word Ctrl+Right moved over",
      repr(ask(text, "getTextBeforeOffset", text.caretOffset, WORD)))

# The reading of the name at the caret is the memo's description, which a
# screen reader hears as the caret moves: Qt's tooltip tells it nothing.
from gi.repository import GLib


def pump(condition, seconds):
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        result = condition()
        if result:
            return result
        time.sleep(0.05)
    return None


described = wait_for(lambda: memo.description.startswith("请在\n") and memo.description, 10)
check(bool(described) and "拼音：qǐng zài" in described and "笔画：10 + 6 = 16" in described,
      "the memo's description reads the name at the caret", repr(memo.description))
told = []


def on_description(event):
    if event.source == memo:
        told.append(event.source.description)


pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")
subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+Right"], check=False)
heard = pump(lambda: next((d for d in told if d.startswith("请这\n")), None), 10)
check(bool(heard) and "拼音：qǐng zhè" in heard, "moving to the next name tells the screen reader its reading",
      repr(told))
pyatspi.Registry.deregisterEventListener(on_description, "object:property-change:accessible-description")

# Text inserted at -1 goes at the end, in the memo and in a box.
for name, accessible in (("the memo", memo), ("a box", box)):
    before = accessible.queryText().getText(0, -1)
    accessible.queryEditableText().insertText(-1, "林", len("林"))
    after = wait_for(lambda: accessible.queryText().getText(0, -1) != before
                     and accessible.queryText().getText(0, -1), 10)
    check(after == before + "林", "an insert at -1 goes at the end of " + name, repr(after and after[-6:]))

# The memo's context menu, opened three times: Qt lists a popup menu only in
# the event that tells it is showing. Each time every entry reads by name and
# 名称详情 is pressed through its action, as a screen reader presses it.
shown_menus = []


def on_showing(event):
    if event.detail1 == 1 and event.source is not None and event.source.getRole() == pyatspi.ROLE_POPUP_MENU:
        shown_menus.append(event.source)


def entry_names(menu):
    names = []
    for i in range(menu.childCount):
        child = menu.getChildAtIndex(i)
        if child is None:
            names.append(None)
        elif child.getRole() != pyatspi.ROLE_SEPARATOR:
            names.append(child.name.split("\t")[0])
    return names


def details_window():
    for i in range(app.childCount):
        child = app.getChildAtIndex(i)
        if child is not None and child.getRole() == pyatspi.ROLE_DIALOG and child.name == "名称详情" \
                and child.getState().contains(pyatspi.STATE_SHOWING):
            return child
    return None


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
expected_entries = None
for opening in (1, 2, 3):
    shown_menus.clear()
    subprocess.run(["xdotool", "windowactivate", "--sync", window[-1]], check=False, timeout=30)
    memo.queryComponent().grabFocus()
    pump(lambda: memo.getState().contains(pyatspi.STATE_FOCUSED), 10)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Menu"], check=False)
    menu = pump(lambda: shown_menus and shown_menus[-1], 10)
    check(menu is not None, "opening %d: the context menu is shown" % opening)
    if menu is None:
        break
    entries = pump(lambda: entry_names(menu), 5) or []
    if expected_entries is None:
        expected_entries = entries
    check(None not in entries and "名称详情" in entries and entries[-1] == "名称详情",
          "opening %d: every entry reads by name, 名称详情 last" % opening, repr(entries))
    check(entries == expected_entries, "opening %d: the same entries as the first time" % opening, repr(entries))
    details = None
    for i in range(menu.childCount):
        child = menu.getChildAtIndex(i)
        if child is not None and child.name == "名称详情":
            details = child
    action = details.queryAction() if details is not None else None
    names = [action.getName(i) for i in range(action.nActions)] if action is not None else []
    check("Press" in names, "opening %d: 名称详情 can be pressed" % opening, repr(names))
    if "Press" not in names:
        continue
    action.doAction(names.index("Press"))
    window_shown = pump(details_window, 10)
    check(window_shown is not None, "opening %d: pressing 名称详情 opens the 名称详情 dialog" % opening)
    menu_gone = pump(lambda: not menu.getState().contains(pyatspi.STATE_SHOWING), 5)
    check(bool(menu_gone), "opening %d: the menu closes as the dialog opens" % opening)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "Escape"], check=False)
    check(pump(lambda: details_window() is None, 10) is not None, "opening %d: Esc closes the dialog" % opening)
pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")

print("%d failed" % failures)
sys.exit(1 if failures else 0)
