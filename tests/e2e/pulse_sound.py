#!/usr/bin/env python3
"""The desktop program's sound through a PulseAudio server of its own (standard library only).

  pulse_sound.py KEYFOX KEYFOX_SIM [--sending-seconds S] [--unloaded-seconds S] [--load N]
                 [--long-silence-every N] [--long-silence-seconds S] [--idle-seconds S]
                 [--starve] [--max-holes N] [--keep DIR]

Starts a private PulseAudio daemon (its own HOME and XDG_RUNTIME_DIR, a null sink as the
default sink) and a private Xvfb, runs the real keyfox on them with SDL's pulseaudio
driver, and records the null sink's monitor with parec while it sends Morse: a lesson-9
copy test with seven characters at a time, where every answer is an Enter, so the same
group is sent again after each one. The Enter for the next sending is pressed (through
XTest) a moment after the previous sending has ended, so the sending is nearly
continuous, and now and then only after a long silence.

Every sending in the recording is compared with the sounds keyfox-sim makes for the same
keys (same clock, so the same group): a hole (the server ran out of samples) either cuts
a tone or delays everything after it, and each one is counted. Also reported: the worst
error of a dit, dah or gap against its exact length, the time from each key to the onset
of its tone in the monitor stream, and the CPU that keyfox and the daemon use while a
device is open and silent, and while sending. Load is N busy processes at normal
priority (default 2, one for each core of the test machine).

With --starve the program's main thread alone (its process id) is moved, once the window
is up, into a group of the cgroup v1 cpu controller that lets it run 1 ms in every 500 ms
(as root); the threads it made before, the sound's among them, stay free. The sound must
then not depend on when that thread runs.

Exits 1 when a sending has more holes than --max-holes (default: no limit, just report),
when a period is off by more than a millisecond, when keyfox uses more than 5 % of a core
while it waits, or when something did not run.
"""

import argparse
import array
import bisect
import ctypes
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_tool  # noqa: E402  (its tone finder and tolerance are the end-to-end test's own)

RATE = 48000
TICKS_PER_SECOND = e2e_tool.TICKS_PER_SECOND
TOLERANCE_SAMPLES = RATE * e2e_tool.TOLERANCE_MS / 1000
# The nice level of what measures (the recorder, a screen watcher): above busy processes,
# below the sound server's real time.
MEASURING_NICE = -15
# The most of a core keyfox may use while it waits for a key.
WAITING_CPU_LIMIT_PERCENT = 5
LESSON_KEYS = ["1", "9", "7", "Return"]  # lessons, lesson 9, seven characters at a time
# After a sending the program waits for the answer. The last character gap (4 dits,
# 200 ms at the default 20 WPM) has to end before an Enter starts the next sending at
# once; more than that and less than a word gap never happens inside a group.
SENDING_OVER_S = 0.30


def say(text):
    print(f"pulse sound: {text}", flush=True)


class Failure(Exception):
    pass


# --------------------------------------------------------------------- processes

class Processes:
    """Children started for the run, ended (each by its own id) when the run ends."""

    def __init__(self):
        self.children = []

    def start(self, args, **kwargs):
        child = subprocess.Popen(args, **kwargs)
        self.children.append(child)
        return child

    def stop_all(self):
        for child in reversed(self.children):
            if child.poll() is None:
                child.terminate()
                try:
                    child.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    child.kill()
                    child.wait()


def start_pulseaudio(procs, work, socket_name="native"):
    """A daemon of our own; as root too, as a per-user daemon with its own directories,
    answering on the socket `socket_name` of its runtime directory."""
    home, runtime = os.path.join(work, "pulse-home"), os.path.join(work, "pulse-run")
    os.makedirs(home)
    os.makedirs(runtime, mode=0o700)
    socket = os.path.join(runtime, socket_name)
    script = os.path.join(work, "default.pa")
    with open(script, "w") as f:
        f.write(f"load-module module-native-protocol-unix auth-anonymous=1 socket={socket}\n"
                f"load-module module-null-sink sink_name=keyfox_test rate={RATE} channels=2 format=float32le\n"
                "set-default-sink keyfox_test\n")
    env = dict(os.environ, HOME=home, XDG_RUNTIME_DIR=runtime)
    env.pop("PULSE_SERVER", None)
    log = open(os.path.join(work, "pulseaudio.log"), "w")
    daemon = procs.start(["pulseaudio", "-n", "-F", script, "--daemonize=no", "--exit-idle-time=-1",
                          "--system=no", "--disallow-exit", "--log-target=stderr"],
                         env=env, stdout=log, stderr=subprocess.STDOUT)
    server = f"unix:{socket}"
    for _ in range(100):
        if daemon.poll() is not None:
            raise Failure(f"pulseaudio ended at start-up; see {log.name}")
        if subprocess.run(["pactl", "--server", server, "info"], capture_output=True).returncode == 0:
            return daemon, server
        time.sleep(0.1)
    raise Failure("pulseaudio did not answer within 10 s")


def start_xvfb(procs, work):
    read_end, write_end = os.pipe()
    xvfb = procs.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                       pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                       stderr=open(os.path.join(work, "xvfb.log"), "w"))
    os.close(write_end)
    number = b""
    while not number.endswith(b"\n"):
        piece = os.read(read_end, 16)
        if not piece:
            raise Failure("Xvfb did not start")
        number += piece
    os.close(read_end)
    return xvfb, ":" + number.decode().strip()


# --------------------------------------------------------------------- keys through XTest

class Keyboard:
    """Key presses sent straight through XTest, so the moment of each is known closely."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XStringToKeysym.restype = ctypes.c_ulong
        self.x11.XStringToKeysym.argtypes = [ctypes.c_char_p]
        self.x11.XKeysymToKeycode.restype = ctypes.c_ubyte
        self.x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.display = self.x11.XOpenDisplay(display.encode())
        if not self.display:
            raise Failure(f"cannot open display {display}")

    def press(self, name):
        """Presses and releases a key; returns the monotonic time of the press."""
        moment = self.down(name)
        time.sleep(0.02)
        self.up(name)
        return moment

    def down(self, name):
        """Presses a key and returns at once, with the monotonic time of the press."""
        code = self._code(name)
        moment = time.monotonic()
        self.xtst.XTestFakeKeyEvent(self.display, code, 1, 0)
        self.x11.XFlush(self.display)
        return moment

    def up(self, name):
        self.xtst.XTestFakeKeyEvent(self.display, self._code(name), 0, 0)
        self.x11.XFlush(self.display)

    def _code(self, name):
        code = self.x11.XKeysymToKeycode(self.display, self.x11.XStringToKeysym(name.encode()))
        if code == 0:
            raise Failure(f"no key code for {name}")
        return code

    def close(self):
        self.x11.XCloseDisplay(self.display)


# --------------------------------------------------------------------- the monitor stream

def raise_priority():
    """Raises the calling thread above the test's busy processes, where allowed (as root):
    a measurement held up by them would stamp what it sees late (a recorder, every tone
    it times)."""
    try:
        os.setpriority(os.PRIO_PROCESS, threading.get_native_id(), MEASURING_NICE)
    except OSError:
        pass


def normal_priority():
    """For a child started from a raised thread: back to the nice level everyone has."""
    os.setpriority(os.PRIO_PROCESS, 0, 0)


class Recorder:
    """parec on the null sink's monitor, read on a thread that notes when each piece came.

    The sink passes its samples to the monitor as it plays them, so the earliest arrivals,
    taken against the sample count, tie the stream to the monotonic clock:
    played(sample) = origin + sample / RATE; later arrivals only waited longer to be read.
    The tie does not hold for a whole run: when a stream starts again after running dry
    the sink rewrites what it had mixed ahead, and the monitor then passes on a few samples
    twice (or misses some). So each sending is tied by the arrivals that follow its key."""

    def __init__(self, procs, server, work):
        self.parec = procs.start(["parec", "--server", server, "--device", "keyfox_test.monitor", "--raw",
                                  "--format=float32le", f"--rate={RATE}", "--channels=1", "--latency-msec=2"],
                                 stdout=subprocess.PIPE, stderr=open(os.path.join(work, "parec.log"), "w"),
                                 preexec_fn=raise_priority)
        self.data = bytearray()
        self.origin = None
        self.arrivals = array.array("d")  # when each piece came, and the origin it gives
        self.origins = array.array("d")
        self.last_sound = -1  # index of the last non-zero sample so far
        self.lock = threading.Lock()
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        raise_priority()  # this thread's alone: it stamps the arrivals
        fd = self.parec.stdout.fileno()
        while True:
            piece = os.read(fd, 1 << 16)
            arrived = time.monotonic()
            if not piece:
                return
            with self.lock:
                first = len(self.data) // 4
                self.data += piece
                origin = arrived - first / RATE
                if self.origin is None or origin < self.origin:
                    self.origin = origin
                self.arrivals.append(arrived)
                self.origins.append(origin)
                loud = len(piece.rstrip(b"\0"))
                if loud:
                    self.last_sound = (len(self.data) - len(piece) + loud - 1) // 4

    def samples_so_far(self):
        with self.lock:
            return len(self.data) // 4

    def silence_seconds(self):
        """How long the stream has been silent up to now (since its start when it never sounded)."""
        with self.lock:
            return (len(self.data) // 4 - 1 - self.last_sound) / RATE

    def origin_after(self, moment):
        """The origin that holds for a sending whose key was pressed at `moment`: from the
        pieces of the second after the stream has started again."""
        return self.origin_between(moment + 0.1, moment + 1.1)

    def origin_between(self, start, end):
        """The origin the pieces that came between two moments give (the run's when none
        came then)."""
        low = bisect.bisect_left(self.arrivals, start)
        high = bisect.bisect_left(self.arrivals, end)
        return min(self.origins[low:high]) if high > low else self.origin

    def wait_until_hearing(self, seconds=10):
        """Returns once the sink passes samples to the monitor, or fails after `seconds`."""
        deadline = time.monotonic() + seconds
        while self.samples_so_far() == 0:
            if time.monotonic() > deadline:
                raise Failure(f"the sink passed nothing to its monitor in {seconds} s")
            time.sleep(0.005)

    def stop(self):
        self.parec.terminate()
        self.thread.join(timeout=5)
        samples = array.array("f")
        with self.lock:
            samples.frombytes(bytes(self.data[:len(self.data) // 4 * 4]))
        return samples


# --------------------------------------------------------------------- a starved thread

CPU_CGROUP = "/sys/fs/cgroup/cpu"


class StarvedThread:
    """One thread in a cgroup v1 cpu group of its own with 1 ms of CPU per 500 ms."""

    def __init__(self, tid):
        if not os.path.isfile(os.path.join(CPU_CGROUP, "tasks")):
            raise Failure(f"no cgroup v1 cpu controller at {CPU_CGROUP}")
        self.tid = tid
        self.group = os.path.join(CPU_CGROUP, f"keyfox-starved-{tid}")
        os.mkdir(self.group)
        self._write("cpu.cfs_period_us", 500000)
        self._write("cpu.cfs_quota_us", 1000)
        self._write("tasks", tid)

    def _write(self, name, value):
        with open(os.path.join(self.group, name), "w") as f:
            f.write(f"{value}\n")

    def release(self):
        try:
            with open(os.path.join(CPU_CGROUP, "tasks"), "w") as f:
                f.write(f"{self.tid}\n")
        except OSError:
            pass  # the thread has ended
        os.rmdir(self.group)


# --------------------------------------------------------------------- CPU

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


class CpuWindow:
    def __init__(self, pids):
        self.pids = pids
        self.start = time.monotonic()
        self.before = [cpu_seconds(pid) for pid in pids]

    def percent(self):
        elapsed = time.monotonic() - self.start
        return [100 * (cpu_seconds(pid) - b) / elapsed for pid, b in zip(self.pids, self.before)]


# --------------------------------------------------------------------- what should sound

def expected_sending(sim, work, clock_text):
    """The tones of one sending of the group (samples from the sending's start), from
    keyfox-sim driven with the same keys at the same time of day."""
    sim_dir = os.path.join(work, "sim-" + clock_text.replace(":", ""))
    os.makedirs(sim_dir)
    for name in os.listdir(os.path.join(work, "data")):
        shutil.copy(os.path.join(work, "data", name), sim_dir)
    commands = [f"clock {clock_text}", "key Space"] + [f"type {k}" if k != "Return" else "key Enter"
                                                       for k in LESSON_KEYS]
    commands += ["key Space", "tones", "key Enter", "tones", "quit"]
    answer = subprocess.run([sim], input="\n".join(commands) + "\n", capture_output=True, text=True,
                            cwd=sim_dir, check=True).stdout.splitlines()
    blocks, current = [], None
    for line in answer:
        if line == ".":
            if current is not None:
                blocks.append(current)
            current = None
        elif line == "ok":
            current = []
        elif current is not None:
            start, kind, *rest = line.split()
            current.append((kind == "tone", float(rest[-1])))
    if len(blocks) < 2 or not blocks[1]:
        raise Failure(f"keyfox-sim sent nothing for the group: {answer[-5:]}")
    tones, ticks = [], 0.0
    for is_tone, length in blocks[1]:  # the group sent again after a wrong answer
        first = round(ticks * RATE / TICKS_PER_SECOND)
        ticks += length
        if is_tone:
            tones.append((first, round(ticks * RATE / TICKS_PER_SECOND)))
    return tones


# --------------------------------------------------------------------- comparison

class Sending:
    def __init__(self, key_time, long_silence):
        self.key_time = key_time
        self.long_silence = long_silence
        self.tones = []
        self.holes = 0
        self.period_errors = []  # samples, each dit, dah and gap against its exact length
        self.latency_ms = None
        self.missing = 0
        self.defects = []  # (where in the stream in s, what, how much in ms)

    def note(self, first, what, samples):
        self.holes += 1
        self.defects.append((first / RATE, what, samples * 1000 / RATE))


def compare(sending, expected):
    """Follows the sending's tones along the expected ones. A tone that ends early was
    either cut by a hole, and goes on in the next piece, or lost its start (the next tone
    then follows at the right distance); a tone or gap that comes out longer than it
    should was stretched by one (a hole shorter than the tone finder's bridge, or one in
    a silence)."""
    tones = sending.tones
    j, tone_start, previous_end, cut = 0, None, None, False
    for n, (first, end) in enumerate(tones):
        if j >= len(expected):
            sending.note(first, "extra tone", end - first)  # the last ones were cut by holes
            continue
        if tone_start is None:
            tone_start = first
            if previous_end is not None:
                error = (first - previous_end) - (expected[j][0] - expected[j - 1][1])
                sending.period_errors.append(abs(error))
                if error > TOLERANCE_SAMPLES:
                    sending.note(first, "gap too long", error)
        else:
            sending.note(first, "tone cut", first - previous_piece_end)
            cut = True
        previous_piece_end = end
        exact_length = expected[j][1] - expected[j][0]
        error = (end - tone_start) - exact_length
        if error < -TOLERANCE_SAMPLES:
            next_gap_fits = (n + 1 < len(tones) and j + 1 < len(expected) and
                             abs((tones[n + 1][0] - end) - (expected[j + 1][0] - expected[j][1])) <= TOLERANCE_SAMPLES)
            if not next_gap_fits:
                continue  # cut short: the rest of this tone comes after a hole
            sending.note(tone_start, "tone lost its start", -error)
        sending.period_errors.append(abs(error))
        if not cut and error > TOLERANCE_SAMPLES:
            sending.note(first, "tone too long", error)
        previous_end, tone_start, cut = end, None, False
        j += 1
    sending.missing = len(expected) - j


def split_into_sendings(samples, recorder, sendings):
    tones = e2e_tool.find_tones(samples, RATE)
    for s in sendings:
        s.origin = recorder.origin_after(s.key_time)
    starts = [(s.key_time - s.origin) * RATE for s in sendings] + [float("inf")]
    k = 0
    for first, end in tones:
        while k + 1 < len(sendings) and first >= starts[k + 1]:
            k += 1
        if first >= starts[k]:
            sendings[k].tones.append((first, end))
    for s in sendings:
        if s.tones:
            s.latency_ms = 1000 * (s.origin + s.tones[0][0] / RATE - s.key_time)


# --------------------------------------------------------------------- the run

def wait_for_window(keyfox, errors, display):
    """Keyfox's window on the display, focused, once it shows; fails when keyfox ends first
    (with what it said in the file `errors`) or no window shows within 10 s."""
    env = dict(os.environ, DISPLAY=display)
    for _ in range(100):
        if keyfox.poll() is not None:
            with open(errors) as said:
                raise Failure(f"keyfox ended at start-up with status {keyfox.returncode}: {said.read().strip()}")
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Keyfox( - no sound)?$"],
                               capture_output=True, text=True, env=env).stdout.split()
        if found:
            subprocess.run(["xdotool", "windowfocus", "--sync", found[0]], check=True, env=env)
            return found[0]
        time.sleep(0.1)
    raise Failure("no window titled Keyfox appeared")


def keyfox_environment(display, server, work):
    """Keyfox's environment: the test's X server and PulseAudio server, and a configuration
    folder in the run's scratch folder (the window's place is kept there, not in the
    user's own)."""
    return dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="pulseaudio", PULSE_SERVER=server,
                XDG_CONFIG_HOME=os.path.join(work, "config"))


def press_space_on_a_known_second(keyboard):
    """The program seeds its draws with the minute and second of the main menu's entry."""
    while not 0.2 <= time.time() % 1 <= 0.4:
        time.sleep(0.01)
    wall = time.time()
    keyboard.press("space")
    return time.strftime("%H:%M:%S", time.localtime(wall)) + ".3"


def send_for(args, keyboard, recorder, seconds, sendings, rng, keyfox):
    """Presses Enter a moment after each sending ends, for the given time."""
    end = time.monotonic() + seconds
    count = 0
    while time.monotonic() < end:
        count += 1
        long_silence = args.long_silence_every > 0 and count % args.long_silence_every == 0
        pause = args.long_silence_seconds if long_silence else SENDING_OVER_S + rng.uniform(0, 0.2)
        while recorder.silence_seconds() < pause:
            if keyfox.poll() is not None:
                raise Failure("keyfox ended while sending")
            time.sleep(0.005)
        heard_before = recorder.last_sound
        sendings.append(Sending(keyboard.press("Return"), long_silence))
        wait = 60 if args.starve else 3  # a starved thread takes its keys slowly
        deadline = time.monotonic() + wait
        while recorder.last_sound == heard_before:
            if time.monotonic() > deadline:
                raise Failure(f"no sound within {wait} s of an Enter")
            time.sleep(0.005)


def run(args, work, procs):
    data_dir = os.path.join(work, "data")
    shutil.copytree(args.data, data_dir)
    daemon, server = start_pulseaudio(procs, work)
    xvfb, display = start_xvfb(procs, work)
    os.environ["DISPLAY"] = display  # for xdotool
    say(f"pulseaudio {daemon.pid} at {server}, Xvfb on {display}")

    run_dir = os.path.join(work, "run")
    shutil.copytree(data_dir, run_dir)
    env = dict(keyfox_environment(display, server, work), KEYFOX_AUDIO_INFO="1")
    env.update(setting.split("=", 1) for setting in args.keyfox_env)
    errors = os.path.join(work, "keyfox.err")
    keyfox = procs.start([args.keyfox], cwd=run_dir, env=env, stdout=open(os.path.join(work, "keyfox.out"), "w"),
                         stderr=open(errors, "w"))
    wait_for_window(keyfox, errors, display)
    keyboard = Keyboard(display)
    time.sleep(1)
    clock_text = press_space_on_a_known_second(keyboard)
    for key in LESSON_KEYS:
        time.sleep(0.5)
        keyboard.press(key)
    time.sleep(1)
    with open(os.path.join(work, "keyfox.err")) as f:
        say("keyfox says: " + " | ".join(line.strip() for line in f if line.strip()))

    # Waiting, with the sound open and silent. Nothing records the sink meanwhile: a
    # listener to its monitor makes the server work too.
    pids = [keyfox.pid, daemon.pid]
    figures = {}
    window = CpuWindow(pids)
    time.sleep(args.idle_seconds)
    figures["waiting, no load"] = window.percent()

    recorder = Recorder(procs, server, work)
    time.sleep(0.5)
    rng = random.Random(7)
    sendings = [Sending(keyboard.press("space"), False)]  # "Press any key to begin"
    if args.unloaded_seconds > 0:
        window = CpuWindow(pids)
        send_for(args, keyboard, recorder, args.unloaded_seconds, sendings, rng, keyfox)
        figures["sending, no load (with the recorder)"] = window.percent()
    unloaded_count = len(sendings)

    load = [procs.start(["sh", "-c", "while :; do :; done"]) for _ in range(args.load)]
    say(f"{args.load} busy processes started")
    window = CpuWindow(pids)
    starved = StarvedThread(keyfox.pid) if args.starve else None
    if starved:
        say(f"keyfox's main thread {keyfox.pid} starved: 1 ms of CPU in every 500 ms")
    try:
        send_for(args, keyboard, recorder, args.sending_seconds, sendings, rng, keyfox)
    finally:
        if starved:
            starved.release()
    figures[f"sending, load {args.load} (with the recorder)"] = window.percent()
    while recorder.silence_seconds() < SENDING_OVER_S:
        time.sleep(0.01)
    time.sleep(0.5)
    samples = recorder.stop()
    with open(os.path.join(work, "capture.f32"), "wb") as f:
        samples.tofile(f)
    window = CpuWindow(pids)
    time.sleep(args.idle_seconds)
    figures[f"waiting, load {args.load}"] = window.percent()
    for child in load:
        child.terminate()
        child.wait()
    keyboard.close()
    if keyfox.poll() is not None:
        raise Failure(f"keyfox ended during the run with status {keyfox.returncode}")

    expected = None
    clock = clock_text[:-2]
    hh, mm, ss = (int(x) for x in clock.split(":"))
    split_into_sendings(samples, recorder, sendings)
    # The draw follows the second of the menu's entry: the one the Space was pressed in,
    # or the next when the program took it late.
    best = None
    for extra in (0, 1, -1):
        total = (hh * 3600 + mm * 60 + ss + extra) % 86400
        text = f"{total // 3600:02d}:{total // 60 % 60:02d}:{total % 60:02d}.3"
        candidate = expected_sending(args.sim, work, text)
        for s in sendings:
            s.holes, s.period_errors, s.missing, s.defects = 0, [], 0, []
            compare(s, candidate)
        score = sum(s.holes + s.missing for s in sendings)
        if best is None or score < best[0]:
            best = (score, text, candidate)
        if score == 0:
            break
    _, text, expected = best
    for s in sendings:
        s.holes, s.period_errors, s.missing, s.defects = 0, [], 0, []
        compare(s, expected)
    return report(args, sendings, unloaded_count, expected, figures, len(samples), text, recorder.origin)


def describe_latencies(values):
    if not values:
        return "none"
    return f"median {statistics.median(values):.1f} ms, worst {max(values):.1f} ms over {len(values)} keys"


def report(args, sendings, unloaded_count, expected, figures, sample_count, clock_text, origin):
    say(f"group of {len(expected)} tones (the draw of {clock_text}); {sample_count / RATE:.1f} s recorded")
    failures = []
    for label, group in (("no load", sendings[:unloaded_count]), (f"load {args.load}", sendings[unloaded_count:])):
        if not group:
            continue
        seconds = sum((s.tones[-1][1] - s.tones[0][0]) / RATE for s in group if s.tones)
        holes = sum(s.holes for s in group)
        missing = sum(s.missing for s in group)
        errors = [e for s in group for e in s.period_errors]
        worst = max(errors) * 1000 / RATE if errors else float("nan")
        exact = sum(e <= 1 for e in errors) / len(errors) * 100 if errors else 0
        say(f"{label}: {len(group)} sendings, {seconds:.1f} s of sending; holes {holes} "
            f"({holes / seconds * 60 if seconds else 0:.2f} per minute); {missing} tones missing; "
            f"worst period error {worst:.3f} ms, {exact:.1f} % of {len(errors)} periods within one sample")
        short = [s.latency_ms for s in group if not s.long_silence and s.latency_ms is not None]
        long = [s.latency_ms for s in group if s.long_silence and s.latency_ms is not None]
        say(f"{label}: key to tone {describe_latencies(short)}")
        if long:
            say(f"{label}: key to tone after {args.long_silence_seconds:g} s of silence {describe_latencies(long)}")
        defects = [d for s in group for d in s.defects]
        for where, what, ms in defects[:args.show_defects]:
            say(f"{label}:   at {where:8.3f} s ({where + origin:.3f} on the clock) {what} by {ms:.2f} ms")
        if args.max_holes is not None and holes > args.max_holes:
            failures.append(f"{holes} holes under {label}")
        if missing:
            failures.append(f"{missing} tones missing under {label}")
        if args.max_holes is not None and errors and worst > e2e_tool.TOLERANCE_MS:
            failures.append(f"a period off by {worst:.3f} ms under {label}")
    first = sendings[0]
    if first.latency_ms is not None:
        say(f"first sending after start-up: key to tone {first.latency_ms:.1f} ms")
    for label, (keyfox_cpu, daemon_cpu) in figures.items():
        say(f"CPU {label}: keyfox {keyfox_cpu:.2f} %, pulseaudio {daemon_cpu:.2f} %, "
            f"together {keyfox_cpu + daemon_cpu:.2f} % of a core")
        # Waiting costs a fraction of a percent; more is a wait that spins.
        if label.startswith("waiting") and keyfox_cpu > WAITING_CPU_LIMIT_PERCENT:
            failures.append(f"keyfox used {keyfox_cpu:.1f} % of a core {label}")
    for failure in failures:
        say("FAIL " + failure)
    return 1 if failures else 0


def main():
    parser = keyfox_arguments(__doc__)
    parser.add_argument("sim", type=os.path.abspath)
    parser.add_argument("--sending-seconds", type=float, default=60)
    parser.add_argument("--unloaded-seconds", type=float, default=0)
    parser.add_argument("--load", type=int, default=2)
    parser.add_argument("--long-silence-every", type=int, default=10)
    parser.add_argument("--long-silence-seconds", type=float, default=8)
    parser.add_argument("--idle-seconds", type=float, default=10)
    parser.add_argument("--max-holes", type=int)
    parser.add_argument("--starve", action="store_true",
                        help="starve keyfox's main thread while sending under load (cgroup v1 cpu, as root)")
    parser.add_argument("--show-defects", type=int, default=10, help="how many holes to list")
    parser.add_argument("--keyfox-env", action="append", default=[], metavar="NAME=VALUE",
                        help="an environment variable for keyfox only (to try settings)")
    parser.add_argument("--keep", help="keep the run's files (recording, logs) in this directory")
    args = parser.parse_args()
    for tool in ("pulseaudio", "pactl", "parec", "Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            say(f"FAIL {tool} is missing")
            return 1
    return run_in_scratch(run, args, "keyfox-pulse-", say, keep=args.keep)


def keyfox_arguments(doc):
    """The command line every sound tool starts with: its text as the help, the keyfox
    program, and --data, the folder of the files keyfox starts with."""
    parser = argparse.ArgumentParser(description=doc, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("keyfox", type=os.path.abspath)
    parser.add_argument("--data", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
    return parser


def run_in_scratch(run, args, prefix, report, keep=None):
    """run(args, work, procs) in a scratch folder of its own, with the processes it starts
    stopped and the folder removed however it ends (copied to `keep` first, when given); a
    Failure is reported and gives status 1."""
    work = tempfile.mkdtemp(prefix=prefix)
    procs = Processes()
    try:
        return run(args, work, procs)
    except Failure as failure:
        report(f"FAIL {failure}")
        return 1
    finally:
        procs.stop_all()
        if keep:
            shutil.rmtree(keep, ignore_errors=True)
            shutil.copytree(work, keep, ignore=shutil.ignore_patterns("pulse-run"))
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
