"""The scan runs without the GIL, and Ctrl+C stops it."""
import os
import signal
import threading

import numpy as np
import pytest

import implicurve

# Minutes on one thread: no test waits for it to end.
LONG = dict(relation="sin(x^2*y)-cos(x*y^2)", x=(-40, 40), y=(-40, 40), size=(2000, 2000), certified=True, threads=1)


def os_threads():
    return len(os.listdir("/proc/self/task"))


def test_python_runs_while_a_picture_is_drawn_and_two_draw_at_once():
    relation, options = "x^3+y^3-6*x*y", dict(size=(700, 700), certified=True, threads=1)
    alone = implicurve.render(relation, **options)
    results, started = [None, None], threading.Event()

    def draw(k):
        started.set()
        results[k] = implicurve.render(relation, **options)

    workers = [threading.Thread(target=draw, args=(k,)) for k in range(2)]
    for worker in workers:
        worker.start()
    started.wait()
    # With the GIL held through the scan this loop would run only after it.
    spins = 0
    while any(worker.is_alive() for worker in workers):
        spins += 1
    for worker in workers:
        worker.join()
    assert spins > 1000
    for result in results:
        np.testing.assert_array_equal(result, alone)


def test_ctrl_c_stops_a_long_picture_and_leaves_no_thread():
    implicurve.render("x+y", size=(50, 50))  # the shared workers start at the first scan
    before = os_threads()
    picture = implicurve.Picture(LONG["x"], LONG["y"], LONG["size"], threads=1)
    timer = threading.Timer(0.3, os.kill, (os.getpid(), signal.SIGINT))
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        picture.add(LONG["relation"], certified=True)
    timer.join()
    assert os_threads() == before
    # The picture stays usable, holding what was drawn.
    picture.add("x - y")
    assert picture.to_numpy().shape == (2000, 2000, 3)


def test_a_picture_refuses_a_second_thread_while_it_draws():
    picture = implicurve.Picture(LONG["x"], LONG["y"], LONG["size"], threads=1)
    error = []

    def second():
        try:
            picture.add("x+y")
        except RuntimeError as refused:
            error.append(refused)
        finally:
            os.kill(os.getpid(), signal.SIGINT)

    timer = threading.Timer(0.2, second)
    timer.start()
    with pytest.raises(KeyboardInterrupt):
        picture.add(LONG["relation"], certified=True)
    timer.join()
    assert len(error) == 1 and "another thread" in str(error[0])
