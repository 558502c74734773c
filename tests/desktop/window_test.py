"""The window as it first opens, on an X server with a window manager (openbox, which maximises
it) and on a bare one (nothing maximises it, so the window takes the screen itself), measured
with the X tools and left as a screenshot each. The program is started by the full path the menu
entry names, with a PATH that lacks the games folder."""

import re
import subprocess
import sys
import time

from desktop_session import Session, check, need, verdict, wait_for

SCREEN = (1024, 768)

def x(session, *arguments):
    return subprocess.run(arguments, env=session.env, capture_output=True, text=True).stdout


def geometry(session, window):
    """The window's client area on the screen: x, y, width, height."""
    info = x(session, "xwininfo", "-id", window)
    fields = [re.search(pattern + r":\s+(-?\d+)", info) for pattern in (
        "Absolute upper-left X", "Absolute upper-left Y", "Width", "Height")]
    return tuple(int(field.group(1)) for field in fields) if all(fields) else None


def opens(window_manager):
    name = "with openbox" if window_manager else "with no window manager"
    with Session() as session:
        session.x_server(f"{SCREEN[0]}x{SCREEN[1]}", window_manager=window_manager)
        program = session.run_program()

        def window():
            if program.poll() is not None:
                raise AssertionError("the program ended: " + session.log("program.log"))
            found = x(session, "xdotool", "search", "--onlyvisible", "--name",
                      "Tolvenqui Release").split()
            return found[0] if found else None

        shown = wait_for("the window", window, timeout=30)

        def settled():
            # The same place and size for a while: nothing more is coming.
            first = geometry(session, shown)
            time.sleep(0.3)
            return first if first and first == geometry(session, shown) else None

        time.sleep(1.5)  # past the moment the window waits for a window manager to maximise it
        area = wait_for("the window to settle", settled)
        states = x(session, "xprop", "-id", shown, "_NET_WM_STATE")
        print(f"{name}: client area {area}, {states.strip()}", flush=True)
        if window_manager:
            check("_NET_WM_STATE_MAXIMIZED_VERT" in states and
                  "_NET_WM_STATE_MAXIMIZED_HORZ" in states, f"{name}: openbox maximised it")
            check(area[2] == SCREEN[0] and area[3] < SCREEN[1] and
                  area[1] + area[3] == SCREEN[1],
                  f"{name}: it fills the screen below openbox's title bar ({area})")
        else:
            check(area == (0, 0) + SCREEN, f"{name}: it takes the whole screen ({area})")
        session.screenshot(f"window-{'openbox' if window_manager else 'bare'}.png")
        program.terminate()
        program.wait(10)


def main():
    need("xdotool", "xwininfo")
    opens(window_manager=False)
    opens(window_manager=True)
    return verdict("window")


if __name__ == "__main__":
    sys.exit(main())
