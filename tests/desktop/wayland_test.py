"""The program on a Wayland-only desktop: weston with its headless backend and no X display.
The window must map (its pixels reach the compositor's screen) and name the desktop entry as
its app id, so that the desktop shows the entry's Thai name and icon for it; and it must live on
when a screen reader opens its lists on this compositor, which has no input seat."""

import glob
import os
import re
import subprocess
import sys
import time

from desktop_session import APP_ID, CAPTION, Session, need, skip, wait_for


def main():
    need("weston", "weston-screenshooter")
    try:
        from PIL import Image
    except ImportError:
        skip("python3-pil is not installed")
    with Session() as session:
        socket = "tolvenqui-wayland"
        weston = session.start(
            ["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
             f"--socket={socket}", "--width=1024", "--height=768", "--idle-time=0",
             "--logger-scopes=log,proto", f"--log={session.folder}/weston.log"], "weston.out")
        wait_for("weston's socket",
                 lambda: os.path.exists(os.path.join(session.folder, socket)) or
                 weston.poll() is not None)
        if weston.poll() is not None:
            skip("weston cannot start here: " + session.log("weston.out")[-300:])
        session.env["WAYLAND_DISPLAY"] = socket
        session.accessibility_bus()
        program = session.run_program()

        def requests():
            return session.log("weston.log")

        wait_for("the window's app id", lambda: APP_ID in requests() or program.poll() is not None,
                 timeout=30)
        if program.poll() is not None:
            raise AssertionError("the program ended: " + session.log("program.log"))
        log = requests()
        ids = re.findall(r'xdg_toplevel@\d+\.set_app_id\("([^"]*)"\)', log)
        titles = re.findall(r'xdg_toplevel@\d+\.set_title\("([^"]*)"\)', log)
        assert ids == [APP_ID], f"app ids {ids}"
        assert CAPTION in titles, f"titles {titles}"

        # Mapped: the band's wallpaper shows on the compositor's screen.
        tile = Image.open(os.environ["TOLVENQUI_WALLPAPER"]).convert("RGB")
        colours = set(tile.getdata())

        def shot():
            for old in glob.glob(os.path.join(session.folder, "wayland-screenshot-*.png")):
                os.remove(old)
            subprocess.run(["weston-screenshooter"], env=session.env, cwd=session.folder,
                           timeout=20, check=True)
            (path,) = glob.glob(os.path.join(session.folder, "wayland-screenshot-*.png"))
            image = Image.open(path).convert("RGB")
            share = sum(1 for pixel in image.getdata() if pixel in colours) / (
                image.width * image.height)
            return image, share

        def mapped():
            image, share = shot()
            return (image, share) if share >= 0.05 else None

        image, share = wait_for("the window on the screen", mapped, timeout=20, step=0.5)
        target = os.path.join(os.environ.get("TOLVENQUI_SCREENSHOT_DIR", session.folder),
                              "wayland-screenshot.png")
        image.save(target)
        print(f"screenshot: {target}; wallpaper on {share:.0%} of the screen")
        print(f"app id {ids[0]}, title shown; the window maps on Wayland")

        # Each list opened as a screen reader opens it, through AT-SPI. Weston's headless backend
        # offers no input seat, without which no drop-down can open: the program refuses and
        # lives on (Qt's Wayland client would crash opening it).
        import pyatspi

        def application():
            for app in pyatspi.Registry.getDesktop(0):
                if app is not None and app.name == "TOLVENQUI" and app.childCount > 0:
                    return app
            return None

        app = wait_for("the program on the AT-SPI bus", application)
        lists = pyatspi.findAllDescendants(app, lambda acc: acc.getRole() == pyatspi.ROLE_COMBO_BOX)
        assert len(lists) == 3, f"lists {lists}"
        for list_ in lists:
            actions = list_.queryAction()
            names = [actions.getName(i) for i in range(actions.nActions)]
            actions.doAction(names.index("ShowMenu"))
        time.sleep(1)
        assert program.poll() is None, "the program ended: " + session.log("program.log")
        _, share = shot()
        assert share >= 0.05, f"the window is gone from the screen ({share:.0%} wallpaper)"
        print("the lists opened through AT-SPI with no input seat: the program lives on")
        program.terminate()
        program.wait(10)
    return 0


if __name__ == "__main__":
    sys.exit(main())
