"""What a blind user hears: Orca itself, on Xvfb under openbox with the AT-SPI bus, speaking
through speech-dispatcher into a log, while the program is driven with real keys. The spoken
texts are checked for the prompt box's message, Tab onto each list (its label, then with a pick
its value), every kind of key that changes a closed list (the new entry), a pick in the open
drop-down (each entry under the arrow, then the list with its new entry, once), and Enter on the
start button (the reading area, then the reading's first line). A copy of the program with no
passages beside it shows the error box, whose message Orca must say. One more run under a Thai
locale, with espeak-ng's Thai voice, checks the reading's announcement once more.

With the name of a case as its argument, runs only that case; with none, runs each case in a
process of its own (the AT-SPI bindings stay bound to their first bus)."""

import os
import shutil
import subprocess
import sys
import time
import unicodedata

from desktop_session import Session, check, failures, need, program, verdict, wait_for

START = "เริ่มทำนาย"
READING = "คำทำนาย"
FIRST_LINE = "พัฒนาโปรแกรมโดยเภสัชกร Zorvak"
PROMPT = "โปรดเลือกวันที่เกิดของคุณจากรายการ"
LISTS = ("วันเกิด", "เดือนเกิด", "ปีเกิด")
# The keys that pick Wednesday, October and the monkey on the closed lists, from no pick, each
# with the entry it must speak. "ว" (Thai_wowaen) searches on from the current entry.
PICKS = (
    [("Down", "วันอาทิตย์"), ("End", "วันเสาร์"), ("Home", "วันอาทิตย์"),
     ("Thai_wowaen", "วันจันทร์"), ("Down", "วันอังคาร"), ("Down", "วันพุธ"),
     ("Up", "วันอังคาร"), ("Down", "วันพุธ")],
    [("End", "เดือนธันวาคม"), ("Up", "เดือนพฤศจิกายน"), ("Up", "เดือนตุลาคม")],
    [("Home", "ปีชวด")] + [("Down", year) for year in (
        "ปีฉลู", "ปีขาล", "ปีเถาะ", "ปีมะโรง", "ปีมะเส็ง", "ปีมะเมีย", "ปีมะแม", "ปีวอก")],
)

def spoken_in_order(lines, texts):
    """Whether `texts` were spoken in this order, each at the start of a spoken line (so that
    the reading area's name is not found in its description)."""
    at = 0
    for text in texts:
        text = unicodedata.normalize("NFKD", text)
        while at < len(lines) and not lines[at].strip().startswith(text):
            at += 1
        if at == len(lines):
            return False
    return True


class Listener:
    """The program under Orca; each step presses keys and waits for what Orca must say."""

    def __init__(self, session, speech):
        self.session = session
        self.speech = speech

    def says(self, keys, texts, what, once=False, timeout=10):
        """Presses `keys` and checks that Orca says `texts` in order; with `once`, each of them
        once only (after a moment for any repetition to come)."""
        self.speech.set_mark()
        self.session.keys(*keys)
        try:
            wait_for(what, lambda: spoken_in_order(self.speech.since_mark(), texts),
                     timeout=timeout)
            heard = True
        except AssertionError:
            heard = False
        if heard and once:
            time.sleep(1)
            heard = all(sum(spoken_in_order([line], [text]) for line in self.speech.since_mark())
                        == 1 for text in texts)
        check(heard, f"{what}: Orca says {' … '.join(texts)}{' once' if once else ''} (it said "
                     f"{self.speech.since_mark()})")


def start(session, thai=False, command=None):
    session.x_server()
    session.accessibility_bus()
    speech = session.screen_reader(thai=thai)
    speech.set_mark()
    session.run_program(command)
    # The window's announcement on start: its start button has the focus.
    wait_for("Orca to announce the window", lambda: spoken_in_order(
        speech.since_mark(), [START]), timeout=30)
    return Listener(session, speech)


def report(session):
    """What Orca said and did, for a failed run."""
    for log in ("speechd.out", "orca.log", "program.log"):
        print(f"--- {log}:\n{session.log(log)[-1500:]}", flush=True)
    debug = session.log("orca-debug.log").splitlines()
    said = [line for line in debug if "SPEECH OUTPUT" in line]
    print("--- Orca's speech output:\n" + "\n".join(said[-40:]), flush=True)
    print("--- the end of Orca's debug log:\n" + "\n".join(debug[-80:]), flush=True)


def english(session):
    listener = start(session)
    listener.says(["Return"], [PROMPT], "Enter with no pick: the prompt box")
    listener.says(["Return"], [START], "the box closed: the start button again")
    listener.says(["Tab"], [READING], "Tab onto the reading area")
    for name, keys in zip(LISTS, PICKS):
        listener.says(["Tab"], [name], f"Tab onto the list {name}, not yet picked")
        for key, entry in keys:
            listener.says([key], [entry], f"{key} on the closed list {name}")
    # Round to the lists once more: each says its label, then its pick.
    listener.says(["Tab", "Tab"], [START], "Tab round to the start button")
    listener.says(["Tab"], [READING], "Tab onto the reading area again")
    for name, keys in zip(LISTS, PICKS):
        listener.says(["Tab"], [name, keys[-1][1]], f"Tab onto the picked list {name}")
    # The open drop-down speaks the entry under the arrow; Enter takes it.
    listener.says(["shift+Tab", "shift+Tab"], [LISTS[0]], "back to the first list")
    for key, entry in (("Down", "วันพฤหัสบดี"), ("Up", "วันพุธ")):
        listener.says(["alt+Down", key], [entry], f"Alt+Down, then {key} in the drop-down")
        listener.says(["Return"], [LISTS[0], entry], "Enter takes the entry, back on the list",
                      once=True)
    listener.says(["Tab", "Tab", "Tab", "Tab"], [START], "Tab on to the start button")
    listener.says(["Return"], [READING, FIRST_LINE],
                  "Enter on the start button: the reading, then its first line")
    session.screenshot("orca-reading.png")


def error_box(session):
    # A copy of the program in a folder of its own, with no passages beside it.
    copy = os.path.join(session.folder, "alone", "tolvenqui")
    os.makedirs(os.path.dirname(copy))
    shutil.copy(os.path.realpath(program()), copy)
    listener = start(session, command=copy)
    listener.says(["Tab", "Tab"], [LISTS[0]], "Tab onto the first list")
    for name in LISTS[1:]:
        listener.says(["Down", "Tab"], [name], f"a pick, then Tab onto {name}")
    listener.says(["Down", "Tab", "Tab"], [START], "a pick, then Tab on to the start button")
    listener.says(["Return"], ["Cannot open file " + os.path.join(os.path.dirname(copy), "")],
                  "Enter with no passage file: the error box says which file is missing")


def thai(session):
    listener = start(session, thai=True)
    listener.says(["Tab", "Tab"], [LISTS[0]], "Tab onto the first list, in Thai")
    listener.says(["Down"], [PICKS[0][0][1]], "Down on the closed list, in Thai")
    for name in LISTS[1:]:
        listener.says(["Tab", "End"], [name], f"Tab onto {name} and pick its last, in Thai")
    listener.says(["Tab", "Tab"], [START], "Tab on to the start button, in Thai")
    listener.says(["Return"], [READING, FIRST_LINE],
                  "Enter on the start button: the reading, then its first line, in Thai")


def main():
    need("xdotool")
    cases = {"english": english, "error-box": error_box, "thai": thai}
    if len(sys.argv) == 2 and sys.argv[1] in cases:
        with Session() as session:
            try:
                cases[sys.argv[1]](session)
            except AssertionError:
                report(session)
                raise
            if failures:
                report(session)
    else:
        results = [subprocess.run([sys.executable, __file__, case]).returncode
                   for case in cases]
        if any(code not in (0, 77) for code in results):
            return 1
        return 77 if all(code == 77 for code in results) else 0
    return verdict("Orca")


if __name__ == "__main__":
    sys.exit(main())
