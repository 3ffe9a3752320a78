#!/usr/bin/env python3
"""The desktop program with a PulseAudio server that is not there, stalls or flaps
(standard library only).

  server_trouble.py KEYFOX [--part late|stall|flap]... [--cpu-limit PERCENT]
                    [--echo-limit SECONDS]

Starts a private Xvfb and PulseAudio daemons (as pulse_sound.py and server_restart.py do)
and the real keyfox, in three parts:

late   keyfox starts before any server: the title says "Keyfox - no sound" and keyfox says
       nothing of ALSA on standard error; a daemon that starts a second later is used: a
       tone in its sink within 2 s of its start, and the title "Keyfox" again.
stall  in the send mode (from the title: Space, 2, 1), the daemon is stopped (SIGSTOP) for
       3 s, and then its sink suspended (pactl suspend-sink) for 3 s. Each time a T typed
       1 s in, and one typed 0.6 s later (when the first one's sound has ended), must show
       on the send line within --echo-limit (0.1 s unless told), the
       title must say "Keyfox - no sound", and once the server goes on the title must be
       "Keyfox" again and a T typed then must sound in the sink.
flap   the daemon is killed and a new one started every 2 s for 6 s while the title screen
       sends: keyfox may use --cpu-limit % of a core (10 unless told) meanwhile.

Prints the figures of each part; fails when one is over its limit.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pulse_sound  # noqa: E402  (its daemon, X server, keyboard, recorder and CPU window)
import screen_ear  # noqa: E402  (its reading of the X server's picture)
import server_restart  # noqa: E402  (its daemons one after another and the window's title)

LATE_LIMIT_S = 2.0
FLAP_SECONDS = 6
FLAP_EVERY_S = 2
TROUBLE_SECONDS = 3


def say(text):
    print(f"server trouble: {text}", flush=True)


def set_aside(work):
    """Moves the directories of the daemon before aside: the next starts in fresh ones on the
    same socket path."""
    home, runtime = os.path.join(work, "pulse-home"), os.path.join(work, "pulse-run")
    number = 1
    while os.path.exists(f"{home}-{number}"):
        number += 1
    for folder in (home, runtime):
        if os.path.exists(folder):
            os.rename(folder, f"{folder}-{number}")


def new_daemon(procs, work):
    set_aside(work)
    return server_restart.start_daemon(procs, work, 0)


def start_keyfox(args, procs, work, display, server, name):
    run_dir = os.path.join(work, f"run-{name}")
    shutil.copytree(args.data, run_dir)
    errors = os.path.join(work, f"keyfox-{name}.err")
    keyfox = procs.start([args.keyfox], cwd=run_dir, env=pulse_sound.keyfox_environment(display, server, work),
                         stdout=subprocess.DEVNULL, stderr=open(errors, "w"))
    window = pulse_sound.wait_for_window(keyfox, errors, display)
    return keyfox, window, errors


def stop_keyfox(keyfox):
    if keyfox.poll() is not None:
        raise pulse_sound.Failure(f"keyfox ended with status {keyfox.returncode}")
    keyfox.terminate()
    keyfox.wait()


def late_server(args, procs, work, display, failures):
    """Keyfox first, the server a second later."""
    server = "unix:" + os.path.join(work, "pulse-run", "native")
    keyfox, _, errors = start_keyfox(args, procs, work, display, server, "late")
    if not server_restart.wait_for_title(display, "Keyfox - no sound", 5):
        failures.append("late: the title did not say there is no sound")
    time.sleep(1)
    set_aside(work)
    daemon, recorder, started = server_restart.start_listening_daemon(procs, work, 0)
    deadline = started + 10
    while recorder.last_sound < 0 and time.monotonic() < deadline:
        time.sleep(0.005)
    if recorder.last_sound < 0:
        failures.append("late: no tone within 10 s of the server's start")
    else:
        samples = recorder.stop()
        first = next(i for i, v in enumerate(samples) if v != 0.0)
        delay = recorder.origin + first / pulse_sound.RATE - started
        say(f"late: first tone {delay:.3f} s after the server's start")
        if delay > LATE_LIMIT_S:
            failures.append(f"late: {delay:.3f} s to the first tone")
    if not server_restart.wait_for_title(display, "Keyfox", 3):
        failures.append("late: the title did not come back")
    stop_keyfox(keyfox)
    with open(errors) as said:
        alsa = [line.strip() for line in said if "ALSA" in line]
    if alsa:
        failures.append(f"late: keyfox wrote {len(alsa)} lines of ALSA's, such as {alsa[0]!r}")
    daemon.send_signal(signal.SIGKILL)
    daemon.wait()


def echo_after(screen, keyboard, geometry, column, what, failures, limit):
    rectangle = screen_ear.cell_rectangle(geometry, screen_ear.SEND_LINE_ROW, column)
    pressed, shown = screen_ear.watch_echo(screen, keyboard, rectangle, "t", 2000)
    if shown is None:
        failures.append(f"stall: {what}: the T did not show within 2 s")
        return
    say(f"stall: {what}: key to echo {1000 * (shown - pressed):.1f} ms")
    if shown - pressed > limit:
        failures.append(f"stall: {what}: the T showed {1000 * (shown - pressed):.1f} ms after its key")


def stalled_server(args, procs, work, display, failures):
    """The send mode while the server is stopped and while its sink is suspended."""
    daemon, server = new_daemon(procs, work)
    keyfox, window, _ = start_keyfox(args, procs, work, display, server, "stall")
    if not server_restart.wait_for_title(display, "Keyfox", 10):
        raise pulse_sound.Failure("stall: no sound at the start")
    geometry = screen_ear.window_geometry(display, window)
    screen = screen_ear.XScreen(display)
    keyboard = pulse_sound.Keyboard(display)
    for name in ("space", "2", "1"):
        keyboard.press(name)
        time.sleep(0.5)
    column = screen_ear.SEND_LINE_COLUMN
    echo_after(screen, keyboard, geometry, column, "with the server", failures, 1.0)
    troubles = (
        ("stopped", lambda: daemon.send_signal(signal.SIGSTOP), lambda: daemon.send_signal(signal.SIGCONT)),
        ("sink suspended",
         lambda: subprocess.run(["pactl", "--server", server, "suspend-sink", "keyfox_test", "1"], check=True),
         lambda: subprocess.run(["pactl", "--server", server, "suspend-sink", "keyfox_test", "0"], check=True)),
    )
    for what, begin, end in troubles:
        time.sleep(0.6)
        begin()
        began = time.monotonic()
        time.sleep(1)
        # The first T shows as it is typed, and its sound then waits for the server; the
        # second, typed once that sound would have ended, shows only when it has passed.
        for moment in ("1 s", "1.6 s"):
            column += 1
            echo_after(screen, keyboard, geometry, column, f"server {what} {moment}", failures, args.echo_limit)
            time.sleep(0.6)
        if not server_restart.wait_for_title(display, "Keyfox - no sound", 1):
            failures.append(f"stall: server {what}: the title did not say there is no sound")
        time.sleep(max(0.0, began + TROUBLE_SECONDS - time.monotonic()))
        end()
        if not server_restart.wait_for_title(display, "Keyfox", 2):
            failures.append(f"stall: server {what}: the title did not come back")
        recorder = pulse_sound.Recorder(procs, server, work)
        recorder.wait_until_hearing()
        time.sleep(0.3)
        column += 1
        echo_after(screen, keyboard, geometry, column, f"server {what}, then back", failures, 1.0)
        deadline = time.monotonic() + 2
        while recorder.last_sound < 0 and time.monotonic() < deadline:
            time.sleep(0.005)
        recorder.stop()
        if recorder.last_sound < 0:
            failures.append(f"stall: server {what}, then back: the T was not heard")
    keyboard.close()
    stop_keyfox(keyfox)
    daemon.send_signal(signal.SIGKILL)
    daemon.wait()


def flapping_server(args, procs, work, display, failures):
    """The title screen's sending while the server is killed and started again."""
    daemon, server = new_daemon(procs, work)
    keyfox, _, _ = start_keyfox(args, procs, work, display, server, "flap")
    if not server_restart.wait_for_title(display, "Keyfox", 10):
        raise pulse_sound.Failure("flap: no sound at the start")
    time.sleep(1)
    connected = pulse_sound.CpuWindow([keyfox.pid])
    time.sleep(FLAP_EVERY_S)
    (connected_percent,) = connected.percent()
    window = pulse_sound.CpuWindow([keyfox.pid])
    end = time.monotonic() + FLAP_SECONDS
    while time.monotonic() < end:
        daemon.send_signal(signal.SIGKILL)
        daemon.wait()
        daemon, _ = new_daemon(procs, work)
        time.sleep(max(0.0, min(FLAP_EVERY_S, end - time.monotonic())))
    (percent,) = window.percent()
    say(f"flap: keyfox {connected_percent:.1f} % of a core connected, {percent:.1f} % while the "
        f"server was killed and started every {FLAP_EVERY_S} s")
    if percent > args.cpu_limit:
        failures.append(f"flap: keyfox used {percent:.1f} % of a core")
    stop_keyfox(keyfox)
    daemon.send_signal(signal.SIGKILL)
    daemon.wait()


PARTS = {"late": late_server, "stall": stalled_server, "flap": flapping_server}


def run(args, work, procs):
    _, display = pulse_sound.start_xvfb(procs, work)
    os.environ["DISPLAY"] = display  # for xdotool
    failures = []
    for part in args.part or list(PARTS):
        PARTS[part](args, procs, work, display, failures)
    for failure in failures:
        say("FAIL " + failure)
    return 1 if failures else 0


def main():
    parser = pulse_sound.keyfox_arguments(__doc__)
    parser.add_argument("--part", action="append", choices=list(PARTS))
    parser.add_argument("--cpu-limit", type=float, default=10)
    parser.add_argument("--echo-limit", type=float, default=0.1)
    args = parser.parse_args()
    for tool in ("pulseaudio", "pactl", "parec", "Xvfb", "xdotool"):
        if shutil.which(tool) is None:
            say(f"FAIL {tool} is missing")
            return 1
    return pulse_sound.run_in_scratch(run, args, "keyfox-trouble-", say)


if __name__ == "__main__":
    sys.exit(main())
