#!/usr/bin/env python3
"""Start-up, memory, CPU and wake-ups of the timer against the floor program, on one Xvfb
with openbox and tint2 and a PulseAudio null sink. Every figure is the median of several
runs, printed next to the floor's, and so are the bound program's: the least a Qt window
with a fixed 300 ms tick can cost, and the second program's: that bound ticking once a
second, the least any Qt window with a seconds display can cost. Start-up runs from
starting a program to the X server reporting its window viewable (bench_mapwatch). The
timer runs twice: without a sound file, and with a remembered MP3, as most users start it.
The wake-ups are counted on the screen, then minimised by the window manager, then (the
timer) hidden in the tray. Then the alarm itself: from the alarm step to the first sound
at the sound server, the memory once the sound has played, and in a new count after it;
and a hundred alarms in a row on a clock that libfaketime moves on.

    bench/measure.py BUILD_DIR [--runs 5] [--cpu-seconds 60] [--alarm-runs 3] [--alarms 100] [--hours 4]

Last, hours of counting pass on a clock that libfaketime makes run faster: the resident
memory at their start and end, and the wake-ups per counted minute.
"""
import argparse
import array
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SOUND = os.path.join(HERE, "..", "tests", "data", "tone.mp3")
MAPWATCH = None  # bench_mapwatch of the build measured
WINDOW_SIZE = (188, 242)  # the timer's window, and the floor's


def proc_field(pid, path, key):
    with open(f"/proc/{pid}/{path}") as f:
        for line in f:
            if line.startswith(key):
                return int(line.split()[1])
    return 0


def rss_mb(pid):
    """Resident memory of the process and its children (the sound process, while there is
    one), in MB."""
    total = proc_field(pid, "smaps_rollup", "Rss:")
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/children") as f:
                children = f.read().split()
        except FileNotFoundError:
            continue
        for child in children:
            try:
                total += rss_mb(int(child)) * 1024.0
            except (FileNotFoundError, ProcessLookupError):
                pass
    return total / 1024.0


def cpu_ms(pid):
    """Time on the CPU of each thread in ms, from the scheduler's own clock: exact, where
    the tick-sampled utime/stime would charge a process that wakes briefly by chance."""
    times = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                times[task] = int(f.read().split()[0]) / 1e6
        except FileNotFoundError:
            pass
    return times


def growth(before, after):
    """What the threads added between two readings; a thread that ended meanwhile is left out."""
    return sum(value - before.get(task, 0) for task, value in after.items())


def wakeups(pid):
    """Voluntary context switches of each thread (each is a sleep that ended), by thread:
    a thread that ends takes its count with it."""
    counts = {}
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            counts[task] = proc_field(f"{pid}/task/{task}", "status", "voluntary_ctxt_switches:")
        except FileNotFoundError:
            pass
    return counts


def threads(pid):
    return len(os.listdir(f"/proc/{pid}/task"))


def stop(proc):
    proc.terminate()
    try:
        proc.wait(timeout=10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()


class MapWatch:
    """The X server's word that the window `name` shows (bench_mapwatch), listening before
    the program starts. A watcher that polled would take CPU from the program it times."""

    def __init__(self, name, env):
        self.name = name
        self.proc = subprocess.Popen([MAPWATCH, name, str(WINDOW_SIZE[0]), str(WINDOW_SIZE[1])],
                                     env=env, stdout=subprocess.PIPE, text=True)
        if self.proc.stdout.readline().strip() != "ready":
            self.proc.wait()
            raise RuntimeError("bench_mapwatch cannot watch the display")

    def ms_since(self, start_ns):
        """Milliseconds from `start_ns` (time.monotonic_ns) to the window showing."""
        line = self.proc.stdout.readline().strip()
        self.proc.wait()
        if not line:
            raise RuntimeError(f"{self.name} never mapped")
        return (int(line) - start_ns) / 1e6


def started(cmd, name, env, cwd):
    """Starts the program; returns it and the milliseconds until its window showed."""
    watch = MapWatch(name, env)
    start = time.monotonic_ns()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        return proc, watch.ms_since(start)
    except BaseException:
        stop(proc)
        raise


def startup_run(cmd, name, env, cwd):
    """Milliseconds from the start of the program to its window being mapped."""
    proc, startup = started(cmd, name, env, cwd)
    stop(proc)
    time.sleep(0.2)
    return startup


def program_window(pid, name, display):
    """The program's main window: the tray icon's window may carry the same name."""
    env = dict(os.environ, DISPLAY=display)
    out = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", f"^{name}$"],
                         env=env, capture_output=True, text=True).stdout.split()
    for window in out:
        info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True).stdout
        if "Width: 188" in info:
            return window
    return None


def window_unmapped(window, display):
    info = subprocess.run(["xwininfo", "-id", window], env=dict(os.environ, DISPLAY=display),
                          capture_output=True, text=True).stdout
    return "IsUnMapped" in info


def hidden_wakeups(pid, window, env, seconds, how):
    """Wake-ups per minute while the window is hidden: minimised by the window manager
    ("minimise"), or by the timer's own key into the tray ("tray"). Shown again after."""
    xdo = lambda *args: subprocess.run(["xdotool", *args], env=env, capture_output=True)
    if how == "tray":
        xdo("windowactivate", "--sync", window, "key", "F12")
    else:
        xdo("windowminimize", window)
    deadline = time.perf_counter() + 10
    while not window_unmapped(window, env["DISPLAY"]):
        if time.perf_counter() > deadline:
            raise RuntimeError(f"the window did not hide ({how})")
        time.sleep(0.05)
    time.sleep(2.0)
    wake0 = wakeups(pid)
    time.sleep(seconds)
    wake = growth(wake0, wakeups(pid)) * 60.0 / seconds
    xdo("windowactivate", window)
    deadline = time.perf_counter() + 10
    while window_unmapped(window, env["DISPLAY"]) and time.perf_counter() < deadline:
        time.sleep(0.05)
    return wake


def one_run(cmd, name, env, cwd, cpu_seconds, tray=False):
    start = time.perf_counter()
    proc, startup = started(cmd, name, env, cwd)
    try:
        time.sleep(max(0.0, 5.0 - (time.perf_counter() - start)))
        rss = rss_mb(proc.pid)
        pss = proc_field(proc.pid, "smaps_rollup", "Pss:") / 1024.0
        count = threads(proc.pid)
        cpu0 = cpu_ms(proc.pid)
        wake0 = wakeups(proc.pid)
        time.sleep(cpu_seconds)
        cpu = growth(cpu0, cpu_ms(proc.pid)) * 60.0 / cpu_seconds
        wake = growth(wake0, wakeups(proc.pid)) * 60.0 / cpu_seconds
        window = program_window(proc.pid, name, env["DISPLAY"])
        hidden = hidden_wakeups(proc.pid, window, env, cpu_seconds, "minimise")
        in_tray = hidden_wakeups(proc.pid, window, env, cpu_seconds, "tray") if tray else float("nan")
    finally:
        stop(proc)
    return {"startup_ms": startup, "rss_mb": rss, "pss_mb": pss, "threads": count,
            "cpu_ms_per_min": cpu, "wakeups_per_min": wake, "hidden_wakeups_per_min": hidden,
            "tray_wakeups_per_min": in_tray}


class FirstSound:
    """Records the null sink's monitor and notes when the first sound arrives."""

    def __init__(self, env, sink):
        self.at = None
        self.armed = False
        self.proc = subprocess.Popen(
            ["parec", f"--device={sink}.monitor", "--raw", "--format=s16le", "--channels=1",
             "--rate=8000", "--latency-msec=2"], stdout=subprocess.PIPE, env=env)
        threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        while True:
            data = self.proc.stdout.read(32)
            if not data:
                return
            if self.armed and self.at is None and any(abs(s) > 200 for s in array.array("h", data)):
                self.at = time.perf_counter()

    def arm(self):
        self.at = None
        self.armed = True

    def close(self):
        stop(self.proc)


def main_window(pid, display):
    env = dict(os.environ, DISPLAY=display)
    out = subprocess.run(["xdotool", "search", "--pid", str(pid), "--name", "^MP3 Brisko Timer$"],
                         env=env, capture_output=True, text=True).stdout.split()
    for window in out:  # the tray icon's window has the same name
        info = subprocess.run(["xwininfo", "-id", window], env=env, capture_output=True, text=True).stdout
        if "Width: 188" in info:
            return window
    return None


def click_plus(window, env, button="plus1"):
    """Clicks +1 (or +5) on the window: a new count, and the sound stops."""
    x, y = {"plus1": (141, 207), "plus5": (150, 160)}[button]
    # A picture button takes a press once the pointer has lit it.
    subprocess.run(["xdotool", "mousemove", "--window", window, str(x), str(y), "sleep", "0.1",
                    "click", "1"], env=env, check=True)


def is_above(window, env):
    return "_NET_WM_STATE_ABOVE" in subprocess.run(
        ["xprop", "-id", window, "_NET_WM_STATE"], env=env, capture_output=True, text=True).stdout


def wait_for_window(proc, env, start):
    window = None
    while window is None:
        if time.perf_counter() - start > 20:
            raise RuntimeError("the timer never mapped")
        window = main_window(proc.pid, env["DISPLAY"])
        time.sleep(0.05)
    return window


def alarm_run(timer, env, cwd, sound):
    """The timer counts a minute down with the remembered MP3. Returns the milliseconds from
    the alarm step (the window turns topmost) to the first sound at the sound server, the
    resident memory 10 s after the alarm step, and the threads then; then +1 starts a new
    count, and the resident memory 15 s later (the sound held after the stop is let go after
    10) against the memory while counting before the alarm."""
    start = time.perf_counter()
    proc = subprocess.Popen([timer, "-t1"], cwd=cwd, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        window = wait_for_window(proc, env, start)
        time.sleep(max(0.0, 50.0 - (time.perf_counter() - start)))
        counting = rss_mb(proc.pid)
        time.sleep(max(0.0, 55.0 - (time.perf_counter() - start)))
        if sound:
            sound.arm()
        alarm = None
        while alarm is None:
            if is_above(window, env):
                alarm = time.perf_counter()
            elif time.perf_counter() - start > 75:
                raise RuntimeError("no alarm")
            else:
                time.sleep(0.002)
        time.sleep(10.0)
        latency = (sound.at - alarm) * 1000.0 if sound and sound.at else float("nan")
        rss = rss_mb(proc.pid)
        count = threads(proc.pid)
        click_plus(window, env)
        time.sleep(15.0)
        after = rss_mb(proc.pid)
    finally:
        stop(proc)
    return {"sound_ms": latency, "rss_mb": rss, "threads": count, "counting_mb": counting,
            "after_mb": after}


def many_alarms_run(timer, env, cwd, alarms, work):
    """The timer rings `alarms` times in a row on a wall clock that libfaketime moves on by
    a minute each time: 1.5 s before zero (where the sound is made ready), then past zero;
    +1 starts the next minute. Returns the resident memory while counting to the first
    alarm, and in a new count after the first and after the last, each measured once the
    sound has been let go (10 s after the stop)."""
    clock_file = os.path.join(work, "clock")
    clock = [1709634030.0]  # 2024-03-05 10:20:30 UTC

    def set_clock(at):
        with open(clock_file + ".new", "w") as f:
            f.write(time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(at)) + "\n")
        os.replace(clock_file + ".new", clock_file)

    set_clock(clock[0])
    env = dict(env, TZ="UTC", LD_PRELOAD=FAKETIME_LIB, FAKETIME_TIMESTAMP_FILE=clock_file,
               FAKETIME_NO_CACHE="1", FAKETIME_DONT_FAKE_MONOTONIC="1")
    start = time.perf_counter()
    proc = subprocess.Popen([timer, "-t1"], cwd=cwd, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    memory = {}
    try:
        window = wait_for_window(proc, env, start)
        time.sleep(3.0)
        memory["before_mb"] = rss_mb(proc.pid)
        for ring in range(1, alarms + 1):
            set_clock(clock[0] + 58.5)
            time.sleep(0.5)
            clock[0] += 61
            set_clock(clock[0])
            deadline = time.perf_counter() + 30
            while not is_above(window, env):
                if time.perf_counter() > deadline:
                    raise RuntimeError(f"alarm {ring} never came")
                time.sleep(0.01)
            time.sleep(0.5)  # it sounds
            click_plus(window, env)
            while is_above(window, env):
                time.sleep(0.01)
            if ring in (1, alarms):
                time.sleep(11.0)
                memory["first_mb" if ring == 1 else "last_mb"] = rss_mb(proc.pid)
    finally:
        stop(proc)
    return memory


FAKETIME_LIB = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1"


def hours_run(timer, env, cwd, hours, speed):
    """The timer with the remembered MP3 counts `hours` down on a clock that runs `speed`
    times faster (libfaketime, wall and monotonic clock alike, so its ticks come as often
    per simulated second as they would in real time). Returns the resident memory a
    simulated minute after start and just before zero, and the wake-ups per simulated
    minute in between."""
    env = dict(env, LD_PRELOAD=FAKETIME_LIB, FAKETIME=f"+0 x{speed}")
    env.pop("FAKETIME_DONT_FAKE_MONOTONIC", None)
    real_span = hours * 3600.0 / speed
    proc = subprocess.Popen([timer, f"-t{int(hours * 60) + 1}"], cwd=cwd, env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(5.0)
        first = proc_field(proc.pid, "smaps_rollup", "Rss:") / 1024.0
        wake0 = wakeups(proc.pid)
        begun = time.perf_counter()
        time.sleep(max(0.0, real_span - 10.0))
        last = proc_field(proc.pid, "smaps_rollup", "Rss:") / 1024.0
        wake = growth(wake0, wakeups(proc.pid))
        simulated_minutes = (time.perf_counter() - begun) * speed / 60.0
    finally:
        stop(proc)
    return {"first_mb": first, "last_mb": last, "wakeups_per_min": wake / simulated_minutes}


def start_desktop(display, work):
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb",
               XDG_RUNTIME_DIR=os.path.join(work, "runtime"))
    os.makedirs(env["XDG_RUNTIME_DIR"], mode=0o700)
    procs = [subprocess.Popen(["Xvfb", display, "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)]
    # A session bus, as every desktop has: without one, each program that asks for it
    # starts a helper to look for one, which no user's timer pays.
    bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                           env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    procs.append(bus)
    env["DBUS_SESSION_BUS_ADDRESS"] = bus.stdout.readline().strip()
    time.sleep(1)
    procs.append(subprocess.Popen(["openbox"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    tint2rc = os.path.join(work, "tint2rc")
    with open(tint2rc, "w") as f:
        f.write("panel_items = TS\npanel_position = bottom center horizontal\n"
                "panel_size = 100% 30\nsystray_icon_size = 24\n")
    if shutil.which("tint2"):
        procs.append(subprocess.Popen(["tint2", "-c", tint2rc], env=env,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    sink = None
    if shutil.which("pulseaudio") and shutil.which("parec"):
        procs.append(subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disallow-exit",
             "-L", "module-native-protocol-unix", "-L", "module-null-sink sink_name=bench"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        for _ in range(100):
            if subprocess.run(["pactl", "info"], env=env, capture_output=True).returncode == 0:
                sink = "bench"
                break
            time.sleep(0.1)
    time.sleep(1)
    return env, procs, sink


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu-seconds", type=float, default=60.0)
    parser.add_argument("--startup-runs", type=int, default=15,
                        help="further start-ups of each program, for the start-up median")
    parser.add_argument("--alarm-runs", type=int, default=3)
    parser.add_argument("--alarms", type=int, default=100,
                        help="alarms in a row on a steered clock, for the memory after them (0: none)")
    parser.add_argument("--hours", type=float, default=4.0,
                        help="hours of counting on a faster clock (0: none)")
    parser.add_argument("--speed", type=int, default=100, help="how much faster that clock runs")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    floor = os.path.join(build, "bench/bench_floor")
    global MAPWATCH
    MAPWATCH = os.path.join(build, "bench/bench_mapwatch")

    work = tempfile.mkdtemp()
    display = ":%d" % (500 + os.getpid() % 400)
    env, procs, sink = start_desktop(display, work)
    # Two program folders, as a daily user has them: the settings file of one names no sound
    # file (so no info window opens), the other's a sound file beside the program.
    plain = os.path.join(work, "plain")
    with_sound = os.path.join(work, "sound")
    for folder, sound in ((plain, b""), (with_sound, os.path.join(with_sound, "alarm.mp3").encode())):
        os.makedirs(folder)
        for program in ("brisko-timer", "brisko-timer-sound"):
            shutil.copy(os.path.join(build, "src/app", program), folder)
        with open(os.path.join(folder, "Brisko-Timer.ini"), "wb") as f:
            f.write(sound + b"\r\n300\r\n200\r\n\r\n\r\n")
    shutil.copy(SOUND, os.path.join(with_sound, "alarm.mp3"))
    try:
        cases = [("floor", [floor], "Floor Timer", work),
                 ("bound", [floor, "--bound"], "Bound Timer", work),
                 ("second", [floor, "--second"], "Second Timer", work),
                 ("timer", [os.path.join(plain, "brisko-timer")], "MP3 Brisko Timer", plain),
                 ("sound", [os.path.join(with_sound, "brisko-timer")], "MP3 Brisko Timer", with_sound)]
        results = {case[0]: [] for case in cases}
        # Each round starts with the next program: none always follows the same one.
        in_turn = lambda round: cases[round % len(cases):] + cases[:round % len(cases)]
        for round in range(args.runs):
            for key, cmd, name, cwd in in_turn(round):
                results[key].append(one_run(cmd, name, env, cwd, args.cpu_seconds,
                                            tray=key in ("timer", "sound")))
        # Start-up varies most from run to run: more of them, taken in turns.
        for round in range(args.startup_runs):
            for key, cmd, name, cwd in in_turn(round):
                results[key].append({"startup_ms": startup_run(cmd, name, env, cwd)})
        sound = FirstSound(env, sink) if sink else None
        alarms = [alarm_run(os.path.join(with_sound, "brisko-timer"), env, with_sound, sound)
                  for _ in range(args.alarm_runs)]
        if sound:
            sound.close()
        many = None
        if args.alarms > 0 and os.path.exists(FAKETIME_LIB):
            many = many_alarms_run(os.path.join(with_sound, "brisko-timer"), env, with_sound,
                                   args.alarms, work)
        long_run = None
        if args.hours > 0 and os.path.exists(FAKETIME_LIB):
            long_run = hours_run(os.path.join(with_sound, "brisko-timer"), env, with_sound,
                                 args.hours, args.speed)
    finally:
        for proc in reversed(procs):
            stop(proc)
        shutil.rmtree(work, ignore_errors=True)

    print(f"median of {args.runs} runs ({args.runs + args.startup_runs} for start-up), "
          f"{args.cpu_seconds:.0f} s of counting each, "
          f"{'with' if sink else 'without'} a PulseAudio server")
    print(f"{'':32}{'floor':>9}{'bound':>9}{'ratio':>7}{'second':>9}{'ratio':>7}"
          f"{'timer':>9}{'ratio':>7}{'MP3':>9}{'ratio':>7}")
    for key, label in [("startup_ms", "start-up to mapped (ms)"), ("rss_mb", "resident after 5 s (MB)"),
                       ("pss_mb", "proportional after 5 s (MB)"), ("threads", "threads after 5 s"),
                       ("cpu_ms_per_min", "CPU per minute (ms)"),
                       ("wakeups_per_min", "wake-ups per minute"),
                       ("hidden_wakeups_per_min", "...minimised (window manager)"),
                       ("tray_wakeups_per_min", "...hidden in the tray (F12)")]:
        f, b, o, t, s = (statistics.median(r[key] for r in results[case] if key in r)
                         for case in ("floor", "bound", "second", "timer", "sound"))
        if math.isnan(f):  # the floor has no tray
            print(f"{label:32}{'':9}{'':9}{'':7}{'':9}{'':7}{t:9.1f}{'':7}{s:9.1f}")
            continue
        print(f"{label:32}{f:9.1f}{b:9.1f}{b / f:7.2f}{o:9.1f}{o / f:7.2f}"
              f"{t:9.1f}{t / f:7.2f}{s:9.1f}{s / f:7.2f}")
    floor_rss = statistics.median(r["rss_mb"] for r in results["floor"] if "rss_mb" in r)
    if alarms:  # none asked for with --alarm-runs 0
        print(f"\nthe alarm with the remembered MP3, median of {args.alarm_runs} runs")
        latency = statistics.median(a["sound_ms"] for a in alarms)
        rss = statistics.median(a["rss_mb"] for a in alarms)
        print(f"{'alarm step to first sound at the server (ms)':48}{latency:9.1f}")
        print(f"{'resident 10 s after the alarm step (MB)':48}{rss:9.1f}  (floor + {rss - floor_rss:.1f})")
        print(f"{'threads then':48}{statistics.median(a['threads'] for a in alarms):9.1f}")
        counting = statistics.median(a["counting_mb"] for a in alarms)
        after = statistics.median(a["after_mb"] for a in alarms)
        print(f"{'resident while counting to it (MB)':48}{counting:9.1f}  (floor + {counting - floor_rss:.1f})")
        print(f"{'resident in a new count after it (MB)':48}{after:9.1f}  ({after - counting:+.1f})")
    if many:
        print(f"\n{args.alarms} alarms in a row with the remembered MP3, on a steered clock")
        print(f"{'resident while counting to the first (MB)':48}{many['before_mb']:9.1f}")
        print(f"{'resident in a new count after the first (MB)':48}{many['first_mb']:9.1f}"
              f"  ({many['first_mb'] - many['before_mb']:+.1f})")
        print(f"{'resident in a new count after the last (MB)':48}{many['last_mb']:9.1f}"
              f"  ({many['last_mb'] - many['first_mb']:+.1f} since the first)")
    if long_run:
        print(f"\n{args.hours:g} hours of counting with the remembered MP3, on a clock {args.speed}x faster")
        print(f"{'resident early in the count (MB)':48}{long_run['first_mb']:9.1f}")
        print(f"{'resident late in the count (MB)':48}{long_run['last_mb']:9.1f}"
              f"  ({long_run['last_mb'] - long_run['first_mb']:+.1f})")
        print(f"{'wake-ups per counted minute':48}{long_run['wakeups_per_min']:9.1f}")


if __name__ == "__main__":
    sys.exit(main())
