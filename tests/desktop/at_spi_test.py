"""The program as a screen reader sees it: started in Xvfb under openbox with a D-Bus session,
the AT-SPI bus and the screen reader switch on, driven with real keys, read through AT-SPI."""

import subprocess
import sys
import time

from desktop_session import CAPTION, Session, check, need, program, verdict, wait_for

# Wednesday, October, the monkey: their positions in the three lists.
PICKS = (3, 9, 8)
# The credit line that opens every reading (after its leading space), word by word as libthai
# splits it: (an offset inside the word, the word, where it starts).
HEADER_WORDS = [(2, "พัฒนา", 1), (7, "โปรแกรม", 6), (14, "โดย", 13), (17, "เภสัชกร ", 16),
                (25, "Zorvak \n", 24)]

def main():
    need("xdotool")
    with Session() as session:
        session.x_server()
        session.accessibility_bus()
        import pyatspi
        from gi.repository import GLib

        def pump():
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)

        events = []
        pyatspi.Registry.registerEventListener(
            lambda event: events.append((event.type, event.source_name, event.any_data)),
            "object:text-changed:insert", "object:text-changed:delete",
            "object:text-caret-moved", "object:state-changed:focused")

        session.run_program()

        def application():
            pump()
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.name == "TOLVENQUI" and app.childCount > 0:
                    return app
            return None

        app = wait_for("the program on the AT-SPI bus", application, timeout=30)
        frame = wait_for("its window", lambda: next(
            (child for child in app if child.getRole() == pyatspi.ROLE_FRAME), None))
        check(frame.name == CAPTION, "the window is a frame named by its caption")

        def find(role, name, root=frame):
            return pyatspi.findDescendant(
                root, lambda acc: acc.getRole() == role and acc.name == name)

        controls = [
            (pyatspi.ROLE_PUSH_BUTTON, "button", "เริ่มทำนาย"),
            (pyatspi.ROLE_PUSH_BUTTON, "button", "ปิดโปรแกรม"),
            (pyatspi.ROLE_COMBO_BOX, "list", "วันเกิด"),
            (pyatspi.ROLE_COMBO_BOX, "list", "เดือนเกิด"),
            (pyatspi.ROLE_COMBO_BOX, "list", "ปีเกิด"),
            (pyatspi.ROLE_LABEL, "label", "วันเกิด"),
            (pyatspi.ROLE_LABEL, "label", "เดือนเกิด"),
            (pyatspi.ROLE_LABEL, "label", "ปีเกิด"),
            (pyatspi.ROLE_TEXT, "text", "คำทำนาย"),
            (pyatspi.ROLE_IMAGE, "image", "ภาพพื้นหลัง"),
            (pyatspi.ROLE_ANIMATION, "animation", "ภาพเคลื่อนไหว"),
            (pyatspi.ROLE_SCROLL_BAR, "scroll bar", "เลื่อนคำทำนาย"),
        ]
        for role, kind, name in controls:
            check(find(role, name) is not None, f"a {kind} named {name}")
        unnamed = pyatspi.findAllDescendants(frame, lambda acc: acc.getRole() in (
            pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_LABEL,
            pyatspi.ROLE_TEXT, pyatspi.ROLE_IMAGE, pyatspi.ROLE_ANIMATION,
            pyatspi.ROLE_SCROLL_BAR) and not acc.name)
        check(not unnamed, f"no control is unnamed ({[acc.getRoleName() for acc in unnamed]})")
        start = find(pyatspi.ROLE_PUSH_BUTTON, "เริ่มทำนาย")
        reading = find(pyatspi.ROLE_TEXT, "คำทำนาย")

        # Enter at once: the prompt box, an alert that says what to pick.
        wait_for("the start button's focus",
                 lambda: start.getState().contains(pyatspi.STATE_FOCUSED), pump=pump)
        session.keys("Return")

        def alert():
            pump()
            for window in app:
                if window is not None and window.getRole() == pyatspi.ROLE_ALERT:
                    return window
            return None

        box = wait_for("the prompt box", alert)
        texts = [acc.name for acc in pyatspi.findAllDescendants(
            box, lambda acc: acc.getRole() == pyatspi.ROLE_LABEL)]
        prompt = "โปรดเลือกวันที่เกิดของคุณจากรายการ"
        check(prompt in texts or prompt in (box.name, box.description),
              f"the prompt box is an alert saying {prompt} ({box.name!r}, {texts})")
        session.keys("Return")
        wait_for("the prompt box to close", lambda: alert() is None)

        # Each list picked in the closed list with the arrow keys, as a reader does.
        lists = [find(pyatspi.ROLE_COMBO_BOX, name) for name in ("วันเกิด", "เดือนเกิด", "ปีเกิด")]
        session.keys("Tab", "Tab")
        for list_, downs in zip(lists, PICKS):
            wait_for(f"the focus on {list_.name}",
                     lambda: list_.getState().contains(pyatspi.STATE_FOCUSED), pump=pump)
            del events[:]
            session.keys(*["Down"] * (downs + 1))
            pump()
            entry = list_.queryText().getText(0, -1)
            wait_for(f"{list_.name} to announce {entry}", lambda: any(
                source == list_.name and data == entry for _, source, data in events), pump=pump)
            list_.clearCache()
            check(list_.name in ("วันเกิด", "เดือนเกิด", "ปีเกิด") and entry,
                  f"the picked list keeps its name {list_.name} with the value {entry}")
            labels = [target.name for relation in list_.getRelationSet()
                      if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY
                      for target in (relation.getTarget(i) for i in range(relation.getNTargets()))]
            check(labels == [list_.name], f"{list_.name} is labelled by its label ({labels})")
            check(any(data == entry for _, source, data in events),
                  f"an arrow key announced {entry}")
            # Each change inserts the new entry before it removes the old one (a screen reader
            # hears a removal first as a selection deleted), and the focused list's entry is its
            # selected text (Orca speaks an insertion that is also the selection).
            changes = [(kind.split(":")[-1], data) for kind, source, data in events
                       if source == list_.name and kind.startswith("object:text-changed:")]
            check(all(kind == "insert" if i % 2 == 0 else kind == "delete"
                      for i, (kind, _) in enumerate(changes[1:])) and changes[0][0] == "insert",
                  f"{list_.name} tells each change as an insertion, then a removal ({changes})")
            selection = list_.queryText()
            check(selection.getNSelections() == 1 and
                  tuple(selection.getSelection(0)) == (0, len(entry)),
                  f"the focused {list_.name} has its entry selected")
            session.keys("Tab")
        check([list_.queryText().getText(0, -1) for list_ in lists] ==
              ["วันพุธ", "เดือนตุลาคม", "ปีวอก"], "the lists hold Wednesday, October, monkey")

        # Round to the start button; Enter composes the reading and, with a screen reader on,
        # moves the focus to it.
        session.keys("Tab")
        wait_for("the start button's focus again",
                 lambda: start.getState().contains(pyatspi.STATE_FOCUSED), pump=pump)
        del events[:]
        session.keys("Return")
        wait_for("the focus on the reading",
                 lambda: reading.getState().contains(pyatspi.STATE_FOCUSED), pump=pump)
        check(True, "the reading takes the focus after a reading")
        # Its focus is told before any move of its caret, which a screen reader would otherwise
        # take as the focus, silently; the caret's place follows.
        def told_to_reading():
            pump()
            return [kind for kind, source, _ in events if source == reading.name]

        wait_for("a caret move in the reading",
                 lambda: "object:text-caret-moved" in told_to_reading())
        told = told_to_reading()
        focus = "object:state-changed:focused"
        check(focus in told and "object:text-caret-moved" not in told[:told.index(focus)],
              f"the reading's focus comes before its caret moves ({told})")
        expected = subprocess.run(
            [sys.argv[1], program(), *map(str, PICKS)], check=True,
            capture_output=True).stdout.decode("utf-8")
        text = reading.queryText()
        shown = text.getText(0, -1)
        check(shown == expected, f"the reading's text is the composed reading ({len(shown)} of "
                                 f"{len(expected)} characters)")
        for offset, word, at in HEADER_WORDS:
            got = text.getTextAtOffset(offset, pyatspi.TEXT_BOUNDARY_WORD_START)
            check((got[0], got[1]) == (word, at),
                  f"the word at {offset} of the Thai credit line is {word!r} ({got})")
        time.sleep(0.2)
    return verdict("AT-SPI")


if __name__ == "__main__":
    sys.exit(main())
