"""The window at the sizes and scale factors of today's laptops, maximised by openbox in Xvfb,
measured through AT-SPI: the reading area and its scroll bar lie wholly inside the window, the
band keeps at least its designed height, and the window itself does not scroll. At scale 1 on
1366x768 the layout is the designed one. Each case leaves a screenshot to look at."""

import subprocess
import sys

from desktop_session import Session, check, failures, wait_for

CASES = [  # screen, scale factor, whether the designed layout fits
    ("1280x800", "2", False),
    ("1920x960", "2", False),
    ("1366x768", "1", True),
]

def measure(screen, factor, fits):
    with Session() as session:
        session.x_server(screen)
        session.accessibility_bus()
        import pyatspi
        from gi.repository import GLib

        def pump():
            context = GLib.MainContext.default()
            while context.pending():
                context.iteration(False)

        session.run_program(QT_SCALE_FACTOR=factor)

        def frame():
            pump()
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "TOLVENQUI":
                    for child in app:
                        if child is not None and child.getRole() == pyatspi.ROLE_FRAME:
                            return child
            return None

        window = wait_for("the program's window", frame, timeout=30)

        def find(role, name):
            return pyatspi.findDescendant(
                window, lambda acc: acc.getRole() == role and acc.name == name)

        def rect(acc):
            box = acc.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return box.x, box.y, box.width, box.height

        def inside(inner, outer):
            return (inner[0] >= outer[0] and inner[1] >= outer[1] and
                    inner[0] + inner[2] <= outer[0] + outer[2] and
                    inner[1] + inner[3] <= outer[1] + outer[3])

        reading = find(pyatspi.ROLE_TEXT, "คำทำนาย")
        bar = find(pyatspi.ROLE_SCROLL_BAR, "เลื่อนคำทำนาย")
        band = find(pyatspi.ROLE_IMAGE, "ภาพพื้นหลัง")
        button = find(pyatspi.ROLE_PUSH_BUTTON, "ปิดโปรแกรม")
        # Maximised and laid out: the reading area reaches the window's bottom edge.
        wait_for("the maximised layout", lambda: (
            window.clearCache(),
            rect(reading)[1] + rect(reading)[3] == rect(window)[1] + rect(window)[3])[1],
            timeout=20, pump=pump)
        name = f"{screen} at scale {factor}"
        # The close button stands 580 designed pixels from the left edge.
        scale = (rect(button)[0] - rect(window)[0]) / 580
        outer, memo, scroll, picture = rect(window), rect(reading), rect(bar), rect(band)
        print(f"{name}: window {outer}, reading {memo}, its scroll bar {scroll}, band {picture}")
        check(inside(memo, outer), f"{name}: the reading area lies wholly inside the window")
        check(inside(scroll, memo), f"{name}: its scroll bar lies wholly inside it")
        check(picture[3] >= round(110 * scale) - 1, f"{name}: the band keeps its designed height")
        for bar_name in ("เลื่อนหน้าต่าง", "เลื่อนหน้าต่างตามแนวนอน"):
            window_bar = find(pyatspi.ROLE_SCROLL_BAR, bar_name)
            check(window_bar is None or not window_bar.getState().contains(pyatspi.STATE_SHOWING),
                  f"{name}: the window does not scroll ({bar_name})")
        if fits:
            check(abs(memo[3] - 445 * scale) <= 1.5, f"{name}: the reading area is as designed")
        else:
            check(memo[3] < 445 * scale, f"{name}: the reading area takes what is left")
        session.screenshot(f"scale-{screen}-x{factor}.png")


def main():
    if len(sys.argv) == 4:
        measure(sys.argv[1], sys.argv[2], sys.argv[3] == "fits")
        return 1 if failures else 0
    # Each case in a process of its own: the AT-SPI bindings stay bound to their first bus.
    failed = [case for case in CASES if subprocess.run(
        [sys.executable, __file__, case[0], case[1], "fits" if case[2] else "short"]).returncode]
    if failed:
        print(f"{len(failed)} of {len(CASES)} cases failed: {failed}", flush=True)
        return 1
    print("All scale cases passed.", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
