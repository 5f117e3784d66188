#!/usr/bin/env python3
"""implicurve's Python module against its peers at 500 x 500: the six presets
and a region, side by side in one run.

    PYTHONPATH=build/python python3 bench/python_vs_peers.py [--repeat N] [--threads N] [--no-adaptive]

Columns, each the best of the repeats (the load of a shared machine only
adds time), counted from the call to the finished picture (an array, or a
drawn figure):
  render     implicurve.render
  scan       the engine's own time for the same picture: the renderer's work
             before it writes the file (white raster, axes, scan), timed in
             the module on the same thread (what the binding adds is the rest)
  sympy      sympy's plot_implicit, adaptive (interval arithmetic) and not (a
             500-point grid), the plot saved to PNG
  contour    matplotlib contour (an equation) or contourf (a region) of the
             function sampled on a 500 x 500 grid, the figure drawn by Agg
Then the ratios: render / scan (within 1.1 wanted), and each peer / render
(above 1 wanted: ours the fastest on every row). Last, how long Ctrl+C takes
to stop a long render.
"""
import argparse
import os
import signal
import sys
import tempfile
import threading
import time
import warnings

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import sympy  # noqa: E402

import implicurve  # noqa: E402

SIZE = 500
WINDOW = (-5.0, 5.0)
ROWS = [
    "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2",
    "x^3+y^3-6*x*y",
    "y-sin(x)",
    "x^2+y^2-2",
    "x^2-y^2-2",
    "x^2-y^2",
    "x^2 + y^2 < 4",
]
X, Y = sympy.symbols("x y")
PEER_FILE = os.path.join(tempfile.gettempdir(), f"python_vs_peers-{os.getpid()}.png")


def best_time(action, repeat):
    times = []
    for _ in range(repeat):
        start = time.perf_counter()
        action()
        times.append(time.perf_counter() - start)
    return min(times)


def ours(relation, repeat, threads):
    """implicurve.render's time, and the engine's own for the same picture:
    what the renderer does before it writes the file (the white raster, the
    axes, the scan), timed inside the module on the calling thread."""
    renders, scans = [], []
    # Taken in turns, so that a spell of load on the shared machine falls on both alike.
    for _ in range(repeat):
        renders.append(best_time(lambda: implicurve.render(relation, WINDOW, WINDOW, (SIZE, SIZE), threads=threads), 1))
        scans.append(
            implicurve._native.scan_seconds(
                relation, *WINDOW, *WINDOW, SIZE, SIZE, "free", (0, 0, 200), "plain", [0.0] * 6, None, threads
            )
        )
    return min(renders), min(scans)


def sympy_relation(relation):
    text = relation.replace("^", "**")
    if "<" in text:
        left, right = text.split("<")
        return sympy.Lt(sympy.sympify(left), sympy.sympify(right))
    return sympy.Eq(sympy.sympify(text), 0)


def sympy_time(relation, adaptive, repeat):
    expr = sympy_relation(relation)

    def run():
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            plot = sympy.plot_implicit(expr, (X, *WINDOW), (Y, *WINDOW), adaptive=adaptive, points=SIZE,
                                       show=False, size=(5, 5))
            plot.save(PEER_FILE)
            plt.close("all")

    return best_time(run, repeat)


def contour_time(relation, repeat):
    region = "<" in relation
    text = relation.split("<")[0] + ("-(" + relation.split("<")[1] + ")" if region else "")
    f = sympy.lambdify((X, Y), sympy.sympify(text.replace("^", "**")), "numpy")

    def run():
        xs = np.linspace(*WINDOW, SIZE)
        grid_x, grid_y = np.meshgrid(xs, xs)
        values = np.broadcast_to(f(grid_x, grid_y), grid_x.shape)
        fig = plt.figure(figsize=(5, 5), dpi=100)
        ax = fig.add_axes((0, 0, 1, 1))
        if region:
            ax.contourf(grid_x, grid_y, values, levels=[values.min() - 1, 0])
        else:
            ax.contour(grid_x, grid_y, values, levels=[0])
        fig.canvas.draw()
        plt.close(fig)

    return best_time(run, repeat)


def interrupt_latency():
    """Seconds from SIGINT to KeyboardInterrupt during a long certified render."""
    sent = []

    def send():
        sent.append(time.perf_counter())
        os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.5, send)
    timer.start()
    try:
        implicurve.render("sin(x^2*y)-cos(x*y^2)", (-40, 40), (-40, 40), (2000, 2000), certified=True, threads=1)
    except KeyboardInterrupt:
        caught = time.perf_counter()
    timer.join()
    return caught - sent[0]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--repeat", type=int, default=5, help="runs of each, the best taken (default 5)")
    parser.add_argument("--no-adaptive", action="store_true", help="leave out sympy's adaptive plot (minutes)")
    parser.add_argument("--threads", type=int, default=0, help="our rows' threads, 0 for one per core (default)")
    args = parser.parse_args()
    implicurve.render("x+y", size=(10, 10))  # the shared workers start here, not in the first row

    head = f"{'relation':34} {'render':>8} {'scan':>8} {'r/scan':>6} {'sym-ad':>8} {'sym-grid':>8} {'contour':>8}"
    print(head + "   peers / render")
    worst_binding, slowest_margin = 0.0, float("inf")
    for relation in ROWS:
        render, scan = ours(relation, args.repeat, args.threads)
        adaptive = None if args.no_adaptive else sympy_time(relation, True, 1)
        grid = sympy_time(relation, False, max(1, args.repeat // 2))
        contour = contour_time(relation, args.repeat)
        peers = [p for p in (adaptive, grid, contour) if p is not None]
        ratios = " ".join(f"{p / render:7.1f}x" for p in peers)
        worst_binding = max(worst_binding, render / scan)
        slowest_margin = min(slowest_margin, min(peers) / render)
        shown = "-" if adaptive is None else f"{adaptive * 1000:8.1f}"
        print(f"{relation:34} {render * 1000:8.2f} {scan * 1000:8.2f} {render / scan:6.3f} {shown:>8} "
              f"{grid * 1000:8.1f} {contour * 1000:8.1f}   {ratios}")
        sys.stdout.flush()
    print("(milliseconds)")
    print(f"binding: render / scan at most {worst_binding:.3f} (wanted within 1.1)")
    print(f"peers: on every row the fastest peer takes at least {slowest_margin:.1f}x our time (wanted above 1)")
    if os.path.exists(PEER_FILE):
        os.remove(PEER_FILE)
    print(f"Ctrl+C: KeyboardInterrupt {interrupt_latency() * 1000:.1f} ms after SIGINT (wanted within 100)")


if __name__ == "__main__":
    main()
