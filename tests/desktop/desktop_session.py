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
import unicodedata

SKIP = 77
APP_ID = "io.github.tolvenqui.Tolvenqui"
CAPTION = ("โปรแกรมตัวอย่าง การทำนายชะตาชีวิต  พัฒนาโปรแกรมโดย เภสัชกร Zorvak  "
           "Tolvenqui Release 0.01b")


def skip(reason):
    print(f"SKIP: {reason}", flush=True)
    sys.exit(SKIP)


# What the checks of one test process found wrong.
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def verdict(what):
    """The process's exit code after its checks, with a line that says how they went."""
    if failures:
        print(f"{len(failures)} failed", flush=True)
        return 1
    print(f"All {what} checks passed.", flush=True)
    return 0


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


class SpeechLog:
    """The texts a screen reader has spoken, as its speech output writes them, one a line."""

    def __init__(self, path):
        self.path = path
        self.mark = 0

    def lines(self):
        try:
            with open(self.path, encoding="utf-8", errors="replace") as log:
                # speech-dispatcher hands a module decomposed text (SARA AM as NIKHAHIT, SARA AA).
                return [unicodedata.normalize("NFKD", line.rstrip("\n")) for line in log]
        except FileNotFoundError:
            return []

    def since_mark(self):
        """What was spoken since the last call of set_mark()."""
        return self.lines()[self.mark:]

    def set_mark(self):
        self.mark = len(self.lines())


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

    def x_server(self, size="1024x768", window_manager=True):
        """Xvfb with openbox, which maximises and decorates windows as a desktop does; or, with
        no `window_manager`, bare, as a kiosk or a test display is."""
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
        if not window_manager:
            return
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

    def screen_reader(self, thai=False):
        """Orca, with a home and settings of its own in the session's folder, speaking through a
        speech-dispatcher of its own. Its one output module writes every text it is given to
        speech.log and makes no sound: no sound device, no PulseAudio (through which speech-
        dispatcher would hang, and Orca with it). With `thai`, Orca runs under a Thai locale
        (built into the session's folder) and each text is synthesised with espeak-ng's Thai
        voice, into a file, before it is logged. Call after accessibility_bus(); returns the
        speech log."""
        need("orca", "speech-dispatcher", "/usr/lib/speech-dispatcher-modules/sd_generic")
        home = os.path.join(self.folder, "home")
        for name, path in (("HOME", ""), ("XDG_CONFIG_HOME", ".config"),
                           ("XDG_DATA_HOME", ".local/share"), ("XDG_CACHE_HOME", ".cache")):
            self.env[name] = os.path.join(home, path)
            os.makedirs(self.env[name], exist_ok=True)
        self.env["GSETTINGS_BACKEND"] = "memory"
        if thai:
            need("espeak-ng", "localedef")
            locales = os.path.join(self.folder, "locale")
            os.makedirs(locales)
            built = subprocess.run(["localedef", "-i", "th_TH", "-f", "UTF-8",
                                    os.path.join(locales, "th_TH.UTF-8")], capture_output=True)
            if not os.path.exists(os.path.join(locales, "th_TH.UTF-8", "LC_CTYPE")):
                skip("the Thai locale cannot be built here (the locales package has its "
                     f"sources): {built.stderr.decode(errors='replace')[-300:]}")
            self.env.update(LOCPATH=locales, LANG="th_TH.UTF-8", LANGUAGE="th")
        log = SpeechLog(os.path.join(self.folder, "speech.log"))
        config = os.path.join(self.folder, "speechd")
        os.makedirs(os.path.join(config, "modules"))
        with open(os.path.join(config, "speechd.conf"), "w", encoding="utf-8") as conf:
            # The module opens a sound device all the same: ALSA's null device, which needs none.
            conf.write('LogLevel 3\nAudioOutputMethod "alsa"\nAudioALSADevice "null"\n'
                       'AddModule "log" "sd_generic" "log.conf"\nDefaultModule log\n'
                       f'DefaultLanguage "{"th" if thai else "en"}"\n')
        # Each text as the module gets it, one a line; in Thai, once espeak-ng has synthesised
        # it. The module runs one text's command at a time, to its end, and gives the text to the
        # first $DATA in it only.
        command = f"printf '%s\\\\n' \\'$DATA\\' >> {log.path}"
        if thai:
            text, said = (os.path.join(self.folder, name) for name in ("said.txt", "said.wav"))
            command = (f"printf '%s\\\\n' \\'$DATA\\' > {text} && "
                       f"espeak-ng -v $VOICE -f {text} -w {said} && test -s {said} && "
                       f"cat {text} >> {log.path}")
        with open(os.path.join(config, "modules", "log.conf"), "w", encoding="utf-8") as conf:
            conf.write(f'GenericExecuteSynth "{command}"\n')
            for language in ("en", "th"):
                conf.write(f'AddVoice "{language}" "MALE1" "{language}"\n'
                           f'GenericLanguage "{language}" "{language}" "utf-8"\n')
        socket = os.path.join(self.folder, "speechd.sock")
        self.start(["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
                    "--communication-method", "unix_socket", "--socket-path", socket,
                    "--log-dir", self.folder], "speechd.out")
        speechd = self.processes[-1]
        wait_for("speech-dispatcher's socket",
                 lambda: os.path.exists(socket) or speechd.poll() is not None)
        if speechd.poll() is not None:
            raise AssertionError("speech-dispatcher ended: " + self.log("speechd.out")[-600:])
        self.env["SPEECHD_ADDRESS"] = "unix_socket:" + socket
        self.start(["orca", "--replace", "--user-prefs", os.path.join(home, "orca"),
                    "--debug-file", os.path.join(self.folder, "orca-debug.log")], "orca.log")
        wait_for("Orca to speak", lambda: log.lines(), timeout=30)
        return log

    def run_program(self, command=None, **env):
        """Starts the program under test, or `command` in its place."""
        environment = dict(self.env)
        # Started by its full path, as the menu entry starts it: the PATH of a launcher (a systemd
        # user session's) may lack the games folder.
        environment["PATH"] = os.pathsep.join(
            folder for folder in environment.get("PATH", os.defpath).split(os.pathsep)
            if "games" not in folder)
        environment.update(env)
        process = subprocess.Popen([command or program()], env=environment,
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
