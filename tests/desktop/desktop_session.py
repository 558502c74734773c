"""The real clients a desktop has, each started for one test: an X server with a window
manager, a D-Bus session with the AT-SPI bus, a Wayland compositor; and the program in them.

Every test run by CTest through /usr/bin/python3 (Debian's, which has python3-pyatspi). A
component that cannot run here makes the test exit with SKIP (77), saying why; CTest shows it
as skipped, never as passed.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
APP_ID = "io.github.tolvenqui.Tolvenqui"
CAPTION = ("โปรแกรมตัวอย่าง การทำนายชะตาชีวิต  พัฒนาโปรแกรมโดย เภสัชกร Zorvak  "
           "Tolvenqui Release 0.01b")


def skip(reason):
    print(f"SKIP: {reason}", flush=True)
    sys.exit(SKIP)


def need(*tools):
    for tool in tools:
        if shutil.which(tool) is None and not os.path.exists(tool):
            skip(f"{tool} is not installed (scripts/install-deps.sh installs it)")


def program():
    """The program under test: an installed one named by TOLVENQUI_E2E_PROGRAM, or the built one."""
    return os.environ.get("TOLVENQUI_E2E_PROGRAM") or os.environ["TOLVENQUI_EXECUTABLE"]


def wait_for(what, check, timeout=20.0, step=0.1, pump=None):
    """Polls check() until it gives something true; fails the test with `what` after `timeout`."""
    end = time.monotonic() + timeout
    while True:
        if pump:
            pump()
        value = check()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(step)


class Session:
    """Processes and a scratch folder that end with the session."""

    def __init__(self):
        self.folder = tempfile.mkdtemp(prefix="tolvenqui-desktop-")
        os.chmod(self.folder, 0o700)
        self.env = dict(os.environ)
        for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_SCALE_FACTOR",
                     "DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS", "XDG_SESSION_TYPE"):
            self.env.pop(name, None)
        self.env["XDG_RUNTIME_DIR"] = self.folder
        self.env["LANG"] = "C.UTF-8"
        self.processes = []

    def __enter__(self):
        return self

    def __exit__(self, *_):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, arguments, log, **kwargs):
        with open(os.path.join(self.folder, log), "wb") as out:
            process = subprocess.Popen(arguments, env=self.env, stdout=out,
                                       stderr=subprocess.STDOUT, **kwargs)
        self.processes.append(process)
        return process

    def log(self, name):
        with open(os.path.join(self.folder, name), encoding="utf-8", errors="replace") as text:
            return text.read()

    def x_server(self, size="1024x768"):
        """Xvfb with openbox, which maximises and decorates windows as a desktop does."""
        need("Xvfb", "openbox", "xprop")
        read, write = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                   f"{size}x24", "-nolisten", "tcp"], pass_fds=(write,),
                                  stderr=subprocess.DEVNULL)
        os.close(write)
        self.processes.append(server)
        with os.fdopen(read) as display:
            number = display.readline().strip()
        if not number:
            raise AssertionError("Xvfb did not start")
        self.env["DISPLAY"] = f":{number}"
        self.start(["openbox"], "openbox.log")
        wait_for("openbox to manage the screen", lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env,
            capture_output=True).stdout)

    def accessibility_bus(self):
        """A D-Bus session with the AT-SPI bus, a screen reader switched on, as Orca does."""
        need("dbus-daemon", "/usr/libexec/at-spi-bus-launcher")
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                               env=self.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.processes.append(bus)
        address = bus.stdout.readline().decode().strip()
        if not address:
            raise AssertionError("dbus-daemon did not start")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
        os.environ["DISPLAY"] = self.env.get("DISPLAY", "")
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"], "at-spi.log")
        try:
            import gi
            gi.require_version("Atspi", "2.0")
            from gi.repository import Gio, GLib
        except (ImportError, ValueError) as error:
            skip(f"the AT-SPI bindings cannot load ({error}); install python3-pyatspi")
        connection = Gio.bus_get_sync(Gio.BusType.SESSION)

        def launched():
            try:
                connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus",
                                     "GetAddress", None, None, Gio.DBusCallFlags.NONE, 1000,
                                     None)
                return True
            except GLib.Error:
                return False

        wait_for("the AT-SPI bus", launched)
        connection.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties",
                             "Set", GLib.Variant("(ssv)", ("org.a11y.Status",
                                                           "ScreenReaderEnabled",
                                                           GLib.Variant("b", True))),
                             None, Gio.DBusCallFlags.NONE, 2000, None)

    def run_program(self, **env):
        environment = dict(self.env)
        environment.update(env)
        process = subprocess.Popen([program()], env=environment,
                                   stdout=open(os.path.join(self.folder, "program.log"), "wb"),
                                   stderr=subprocess.STDOUT)
        self.processes.append(process)
        return process

    def keys(self, *keys):
        for key in keys:
            subprocess.run(["xdotool", "key", "--delay", "60", key], env=self.env, check=True)
            time.sleep(0.08)

    def screenshot(self, name):
        """Saves the X screen beside the test's build folder, for a person to look at."""
        from PIL import ImageGrab
        path = os.path.join(os.environ.get("TOLVENQUI_SCREENSHOT_DIR", self.folder), name)
        ImageGrab.grab(xdisplay=self.env["DISPLAY"]).save(path)
        print(f"screenshot: {path}", flush=True)
        return path
