#!/usr/bin/env python3
"""Start-up, memory and CPU of the timer against the floor program, on one Xvfb with
openbox. Every figure is the median of several runs, printed next to the floor's, and so
are the bound program's: the least a Qt window with the same fixed tick can cost.

    bench/measure.py BUILD_DIR [--runs 5] [--cpu-seconds 60]
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def x_window_mapped(name, display):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{name}$"],
                         env=dict(os.environ, DISPLAY=display), capture_output=True, text=True)
    return out.returncode == 0 and out.stdout.strip() != ""


def proc_field(pid, path, key):
    with open(f"/proc/{pid}/{path}") as f:
        for line in f:
            if line.startswith(key):
                return int(line.split()[1])
    return 0


def cpu_ms(pid):
    """Time on the CPU of every thread, from the scheduler's own clock: exact, where the
    tick-sampled utime/stime would charge a process that wakes briefly by chance."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/schedstat") as f:
            total += int(f.read().split()[0])
    return total / 1e6


def one_run(cmd, name, display, cwd, cpu_seconds):
    env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb")
    start = time.perf_counter()
    proc = subprocess.Popen(cmd, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    # Poll for the mapped window; 2 ms steps keep the error small against ~100 ms.
    while not x_window_mapped(name, display):
        if time.perf_counter() - start > 20:
            proc.kill()
            raise RuntimeError(f"{name} never mapped")
        time.sleep(0.002)
    startup = (time.perf_counter() - start) * 1000.0
    time.sleep(max(0.0, 5.0 - (time.perf_counter() - start)))
    rss = proc_field(proc.pid, "smaps_rollup", "Rss:") / 1024.0
    pss = proc_field(proc.pid, "smaps_rollup", "Pss:") / 1024.0
    cpu0 = cpu_ms(proc.pid)
    ctx0 = proc_field(proc.pid, "status", "voluntary_ctxt_switches:")
    time.sleep(cpu_seconds)
    cpu = (cpu_ms(proc.pid) - cpu0) * 60.0 / cpu_seconds
    ctx = (proc_field(proc.pid, "status", "voluntary_ctxt_switches:") - ctx0) * 60.0 / cpu_seconds
    proc.terminate()
    proc.wait(timeout=10)
    return {"startup_ms": startup, "rss_mb": rss, "pss_mb": pss, "cpu_ms_per_min": cpu, "ctx_per_min": ctx}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("build")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--cpu-seconds", type=float, default=60.0)
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    timer = os.path.join(build, "src/app/brisko-timer")
    floor = os.path.join(build, "bench/bench_floor")

    display = ":%d" % (500 + os.getpid() % 400)
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1366x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    wm = subprocess.Popen(["openbox"], env=dict(os.environ, DISPLAY=display),
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    time.sleep(1)
    appdir = tempfile.mkdtemp()
    shutil.copy(timer, appdir)
    # A settings file, so that no info window opens: the steady state of a daily user.
    with open(os.path.join(appdir, "Brisko-Timer.ini"), "wb") as f:
        f.write(b"\r\n300\r\n200\r\n\r\n\r\n")
    try:
        results = {"floor": [], "bound": [], "timer": []}
        for _ in range(args.runs):
            results["floor"].append(one_run([floor], "Floor Timer", display, appdir, args.cpu_seconds))
            results["bound"].append(one_run([floor, "--bound"], "Bound Timer", display, appdir, args.cpu_seconds))
            results["timer"].append(one_run([os.path.join(appdir, "brisko-timer")], "MP3 Brisko Timer",
                                            display, appdir, args.cpu_seconds))
    finally:
        wm.terminate()
        xvfb.terminate()
        shutil.rmtree(appdir, ignore_errors=True)

    print(f"median of {args.runs} runs, {args.cpu_seconds:.0f} s of counting each")
    print(f"{'':28}{'floor':>10}{'bound':>10}{'ratio':>8}{'timer':>10}{'ratio':>8}")
    for key, label in [("startup_ms", "start-up to mapped (ms)"), ("rss_mb", "resident after 5 s (MB)"),
                       ("pss_mb", "proportional after 5 s (MB)"), ("cpu_ms_per_min", "CPU per minute (ms)"),
                       ("ctx_per_min", "voluntary switches / min")]:
        f = statistics.median(r[key] for r in results["floor"])
        b = statistics.median(r[key] for r in results["bound"])
        t = statistics.median(r[key] for r in results["timer"])
        print(f"{label:28}{f:10.1f}{b:10.1f}{b / f:8.2f}{t:10.1f}{t / f:8.2f}")


if __name__ == "__main__":
    sys.exit(main())
