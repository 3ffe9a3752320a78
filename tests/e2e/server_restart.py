#!/usr/bin/env python3
"""The desktop program's sound when its PulseAudio server goes away and comes back
(standard library only).

  server_restart.py KEYFOX [--restarts N]

Starts a private PulseAudio daemon and Xvfb (as pulse_sound.py does) and the real keyfox,
whose title screen spells its logo in Morse from the start. Then, N times: kills the
daemon with SIGKILL, checks that the window's title says "Keyfox - no sound" while it is
gone, starts a new daemon on the same socket and measures the time from the new daemon's
start to the next tone heard in its sink's monitor, and that the title is "Keyfox" again.
Fails when a tone takes more than 2 s after the new start, or a title is wrong.

The new daemon is started in two steps. An idle null sink works in blocks of 2 s, and a
recorder that joins it hears nothing until its block ends: started with the daemon, the
recorder would add up to 2 s of its own to every figure. So the daemon first answers on a
socket of the test's alone, the recorder joins there, and once the sink passes sound to the
monitor the daemon opens the program's socket: its start, as the program can see it.
"""

import os
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pulse_sound  # noqa: E402  (its daemon, X server and recorder)

LIMIT_S = 2.0


def say(text):
    print(f"server restart: {text}", flush=True)


def window_title(display):
    found = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Keyfox"],
                           capture_output=True, text=True, env=dict(os.environ, DISPLAY=display)).stdout.split()
    if not found:
        return None
    return subprocess.run(["xdotool", "getwindowname", found[0]], capture_output=True, text=True,
                          env=dict(os.environ, DISPLAY=display)).stdout.strip()


def wait_for_title(display, wanted, seconds):
    deadline = time.monotonic() + seconds
    title = None
    while time.monotonic() < deadline:
        title = window_title(display)
        if title == wanted:
            return True
        time.sleep(0.05)
    say(f"title {title!r}, wanted {wanted!r}")
    return False


def start_daemon(procs, work, number, socket_name="native"):
    """A daemon on the socket `socket_name`, the directories of the one before kept
    (pulse_sound makes them anew)."""
    home, runtime = os.path.join(work, "pulse-home"), os.path.join(work, "pulse-run")
    if number > 0:
        os.rename(home, f"{home}-{number}")
        os.rename(runtime, f"{runtime}-{number}")
    return pulse_sound.start_pulseaudio(procs, work, socket_name)


def start_listening_daemon(procs, work, number):
    """The new daemon with its recorder already hearing the sink; returns the daemon, the
    recorder and the moment the program's socket opened."""
    daemon, control = start_daemon(procs, work, number, "control")
    recorder = pulse_sound.Recorder(procs, control, work)
    recorder.wait_until_hearing()
    socket = os.path.join(work, "pulse-run", "native")
    opened = time.monotonic()
    subprocess.run(["pactl", "--server", control, "load-module", "module-native-protocol-unix",
                    "auth-anonymous=1", f"socket={socket}"], check=True, capture_output=True)
    return daemon, recorder, opened


def run(args, work, procs):
    daemon, server = start_daemon(procs, work, 0)
    xvfb, display = pulse_sound.start_xvfb(procs, work)
    run_dir = os.path.join(work, "run")
    shutil.copytree(args.data, run_dir)
    env = pulse_sound.keyfox_environment(display, server, work)
    keyfox = procs.start([args.keyfox], cwd=run_dir, env=env, stdout=subprocess.DEVNULL,
                         stderr=open(os.path.join(work, "keyfox.err"), "w"))
    if not wait_for_title(display, "Keyfox", 20):
        return 1
    failures = []
    delays = []
    for number in range(1, args.restarts + 1):
        time.sleep(2)
        daemon.send_signal(signal.SIGKILL)
        daemon.wait()
        if not wait_for_title(display, "Keyfox - no sound", 3):
            failures.append(f"restart {number}: the title did not say there is no sound")
        time.sleep(1)
        daemon, recorder, started = start_listening_daemon(procs, work, number)
        deadline = started + 10
        while recorder.last_sound < 0 and time.monotonic() < deadline:
            if keyfox.poll() is not None:
                raise pulse_sound.Failure(f"keyfox ended with status {keyfox.returncode}")
            time.sleep(0.005)
        if recorder.last_sound < 0:
            failures.append(f"restart {number}: no tone within 10 s of the new server's start")
        else:
            # The first loud sample, on the monotonic clock through the recorder's origin.
            samples = recorder.stop()
            first = next(i for i, v in enumerate(samples) if v != 0.0)
            heard = recorder.origin + first / pulse_sound.RATE
            delays.append(heard - started)
            say(f"restart {number}: first tone {heard - started:.3f} s after the new server's start")
            if heard - started > LIMIT_S:
                failures.append(f"restart {number}: {heard - started:.3f} s to the first tone")
        if not wait_for_title(display, "Keyfox", 3):
            failures.append(f"restart {number}: the title did not come back")
    if delays:
        say(f"new server's start to first tone: worst {max(delays):.3f} s over {len(delays)} restarts")
    for failure in failures:
        say("FAIL " + failure)
    return 1 if failures else 0


def main():
    parser = pulse_sound.keyfox_arguments(__doc__)
    parser.add_argument("--restarts", type=int, default=3)
    args = parser.parse_args()
    return pulse_sound.run_in_scratch(run, args, "keyfox-restart-", say)


if __name__ == "__main__":
    sys.exit(main())
