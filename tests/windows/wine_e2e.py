"""The Windows edition end to end under Wine, in Xvfb with openbox, driven from the keyboard:
the installer run silently, the installed program's title, a reading picked with the keys and
copied out of the window byte for byte equal to the Linux build's, the error box for a missing
passage, the same from the portable zip unpacked into a folder with a Thai name, closing with
exit code 0, and the silent uninstaller leaving no file, shortcut or uninstall entry.

    wine_e2e.py SETUP.EXE EDITION.ZIP EXPECTED_READING LINUX_PROGRAM SCREENSHOT_FOLDER

EXPECTED_READING is tests/desktop's tolvenqui_expected_reading, which prints the reading the
Linux program LINUX_PROGRAM shows. scripts/windows.sh runs it with WINEPREFIX set.
"""

import os
import shutil
import subprocess
import sys
import time
import zipfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "desktop"))
from desktop_session import CAPTION, Session, wait_for  # noqa: E402

setup, edition_zip, expected_tool, linux_program, shots = sys.argv[1:6]
prefix = os.environ["WINEPREFIX"]
drive_c = os.path.join(prefix, "drive_c")
installed = os.path.join(drive_c, "Program Files", "Tolvenqui")
INSTALLED_EXE = "C:\\Program Files\\Tolvenqui\\tolvenqui.exe"
shortcut = os.path.join(drive_c, "ProgramData", "Microsoft", "Windows", "Start Menu", "Programs",
                        "ทำนายชะตาชีวิต.lnk")
UNINSTALL_KEY = "HKLM\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tolvenqui"
# Wednesday, October, monkey: the list positions the Linux end-to-end test picks too.
DAY, MONTH, YEAR = 3, 9, 8


def check(condition, what):
    if not condition:
        raise AssertionError(what)
    print(f"ok: {what}", flush=True)


class WineDesktop:
    def __init__(self, session):
        self.session = session
        self.env = session.env
        # The edition must run on what it carries: none of the build's DLLs or plugins.
        for name in ("WINEPATH", "QT_PLUGIN_PATH", "WINEQT_PLUGIN_PATH"):
            self.env.pop(name, None)

    def run(self, *arguments, timeout=180):
        return subprocess.run(["wine", *arguments], env=self.env, capture_output=True,
                              timeout=timeout)

    def xdo(self, *arguments):
        return subprocess.run(["xdotool", *arguments], env=self.env, capture_output=True,
                              text=True).stdout.strip()

    def keys(self, *names):
        for name in names:
            self.xdo("key", "--delay", "80", name)
            time.sleep(0.15)

    def window(self, name, timeout=60):
        found = wait_for(f"a window named {name}", lambda: self.xdo(
            "search", "--onlyvisible", "--name", name), timeout=timeout)
        return found.split("\n")[0]

    def activate(self, window):
        self.xdo("windowactivate", "--sync", window)
        wait_for("the window to take the focus",
                 lambda: self.xdo("getactivewindow") == window, timeout=20)

    def clipboard(self):
        return subprocess.run(["xclip", "-o", "-selection", "clipboard", "-t", "UTF8_STRING"],
                              env=self.env, capture_output=True).stdout

    def copied(self, *keys):
        """What the keys copy, once the clipboard holds something new."""
        subprocess.run(["xclip", "-selection", "clipboard"], input=b"", env=self.env)
        self.keys(*keys)
        return wait_for("the clipboard", self.clipboard, timeout=20)

    def start(self, exe):
        log = open(os.path.join(self.session.folder, "program.log"), "wb")
        return subprocess.Popen(["wine", exe], env=self.env, stdout=log, stderr=subprocess.STDOUT)

    def main_window(self):
        window = self.window("Tolvenqui Release")
        self.activate(window)
        time.sleep(1.0)
        return window

    def pick_and_start(self):
        # From the start button: the reading area, then the three lists; in a closed list each
        # Down moves the pick one entry on from none. Then round to the start button.
        self.keys("Tab", "Tab", *["Down"] * (DAY + 1), "Tab", *["Down"] * (MONTH + 1),
                  "Tab", *["Down"] * (YEAR + 1), "Tab", "Tab", "Return")
        time.sleep(2.0)

    def close(self, program):
        # The close button comes before the start button in the Tab order.
        self.keys("shift+Tab", "Return")
        check(program.wait(60) == 0, "the close button ends the program with exit code 0")

    def cannot_open_box(self, folder):
        box = self.window("^TOLVENQUI$")
        self.activate(box)
        # Qt's message boxes copy their title and text with Ctrl+C on Windows.
        text = self.copied("ctrl+c").decode("utf-8").replace("\r\n", "\n")
        message = next((line for line in text.split("\n") if line.startswith("Cannot open")), "")
        check(message.startswith(f"Cannot open file {folder}\\") and message.endswith(".zel."),
              f"the error box says: {message}")
        missing = message[len(f"Cannot open file {folder}\\"):-1]
        check("\\" not in missing, f"it names the first missing passage, {missing}")
        self.keys("Return")
        wait_for("the box to close", lambda: not self.xdo(
            "search", "--onlyvisible", "--name", "^TOLVENQUI$"), timeout=20)


def expected_reading():
    return subprocess.run([expected_tool, linux_program, str(DAY), str(MONTH), str(YEAR)],
                          capture_output=True, check=True).stdout


def registry_entry(desktop):
    result = desktop.run("reg", "query", UNINSTALL_KEY)
    return result.stdout.decode("utf-8", "replace") if result.returncode == 0 else ""


def main():
    os.makedirs(shots, exist_ok=True)
    with Session() as session:
        session.x_server("1280x800")
        desktop = WineDesktop(session)
        # A clean start: nothing of an earlier run installed.
        shutil.rmtree(installed, ignore_errors=True)
        desktop.run("reg", "delete", UNINSTALL_KEY, "/f")

        result = desktop.run(setup, "/S")
        check(result.returncode == 0, "the installer runs silently with exit code 0")
        check(os.path.isfile(os.path.join(installed, "tolvenqui.exe")),
              "the program is in Program Files")
        check(os.path.isfile(shortcut), "the Start menu has ทำนายชะตาชีวิต")
        entry = registry_entry(desktop)
        for value in ("DisplayName", "DisplayVersion", "Publisher", "DisplayIcon",
                      "EstimatedSize", "UninstallString"):
            check(value in entry, f"the installed programs' entry has {value}")

        program = desktop.start(INSTALLED_EXE)
        window = desktop.main_window()
        check(desktop.xdo("getwindowname", window) == CAPTION, "the title bar shows the caption")
        desktop.pick_and_start()
        subprocess.run(["import", "-window", "root", os.path.join(shots, "wine-window.png")],
                       env=desktop.env, check=True)
        shown = desktop.copied("Tab", "ctrl+a", "ctrl+c")
        # Windows' clipboard ends lines in CR LF; the X side gets them as they were.
        shown = shown.replace(b"\r\n", b"\n")
        expected = expected_reading()
        if shown != expected:
            with open(os.path.join(shots, "wine-reading.txt"), "wb") as out:
                out.write(shown)
        check(shown == expected, f"the reading equals the Linux build's ({len(expected)} bytes)")
        desktop.keys("shift+Tab")  # back to the start button
        desktop.close(program)

        # The installed edition with its passages taken away for a moment.
        hidden = os.path.join(session.folder, "hidden")
        os.makedirs(hidden)
        for name in os.listdir(installed):
            if name.endswith(".zel"):
                shutil.move(os.path.join(installed, name), hidden)
        program = desktop.start(INSTALLED_EXE)
        desktop.main_window()
        desktop.pick_and_start()
        desktop.cannot_open_box("C:\\Program Files\\Tolvenqui")
        desktop.close(program)
        for name in os.listdir(hidden):
            shutil.move(os.path.join(hidden, name), installed)

        # The portable edition in a folder with a Thai name: first whole, then without passages.
        thai = os.path.join(drive_c, "ดวงชะตา")
        shutil.rmtree(thai, ignore_errors=True)
        with zipfile.ZipFile(edition_zip) as archive:
            archive.extractall(thai)
        portable = "C:\\ดวงชะตา\\Tolvenqui"
        program = desktop.start(portable + "\\tolvenqui.exe")
        desktop.main_window()
        desktop.pick_and_start()
        shown = desktop.copied("Tab", "ctrl+a", "ctrl+c").replace(b"\r\n", b"\n")
        check(shown == expected, "from the Thai folder too the reading equals the Linux build's")
        desktop.keys("shift+Tab")
        desktop.close(program)
        for name in os.listdir(os.path.join(thai, "Tolvenqui")):
            if name.endswith(".zel"):
                os.remove(os.path.join(thai, "Tolvenqui", name))
        program = desktop.start(portable + "\\tolvenqui.exe")
        desktop.main_window()
        desktop.pick_and_start()
        desktop.cannot_open_box(portable)
        subprocess.run(["import", "-window", "root", os.path.join(shots, "wine-error-box.png")],
                       env=desktop.env)
        desktop.close(program)
        shutil.rmtree(thai, ignore_errors=True)

        # The uninstaller copies itself away and goes on alone; it is done when the folder is.
        result = desktop.run(os.path.join(installed, "uninstall.exe"), "/S")
        check(result.returncode == 0, "the uninstaller starts silently")
        wait_for("the uninstaller to remove the program", lambda: not os.path.exists(installed),
                 timeout=120)
        check(not os.path.exists(installed), "no file of the program is left")
        check(not os.path.exists(shortcut), "the Start menu entry is gone")
        check(registry_entry(desktop) == "", "the installed programs' entry is gone")
    print("The Windows edition passed its end-to-end test.")


if __name__ == "__main__":
    main()
