import os
import pathlib
import subprocess

import numpy as np
import pytest

import implicurve


def _renderer():
    given = os.environ.get("IMPLICURVE_RENDER")
    if given:
        return pathlib.Path(given)
    # The build tree: <build>/python/implicurve beside <build>/src/render.
    return pathlib.Path(implicurve.__file__).parents[2] / "src" / "render" / "implicurve-render"


def read_ppm(data):
    """The pixels of a binary PPM (P6, maxval 255) as (height, width, 3) uint8."""
    fields = data.split(maxsplit=4)
    assert fields[0] == b"P6" and fields[3] == b"255"
    width, height = int(fields[1]), int(fields[2])
    return np.frombuffer(fields[4], dtype=np.uint8, count=width * height * 3).reshape(height, width, 3)


@pytest.fixture(scope="session")
def run_renderer(tmp_path_factory):
    """Runs implicurve-render with the arguments into a PPM file; returns its
    pixels, its exit status and its standard error."""
    program = _renderer()
    if not program.exists():
        pytest.fail(f"implicurve-render not found at {program}; set IMPLICURVE_RENDER")
    folder = tmp_path_factory.mktemp("renderer")

    def run(*args):
        out = folder / "out.ppm"
        done = subprocess.run([str(program), *args, "-o", str(out)], capture_output=True, text=True,
                              env={**os.environ, "LC_ALL": "C"})
        return read_ppm(out.read_bytes()), done.returncode, done.stderr

    return run


@pytest.fixture(autouse=True)
def czech_messages():
    """Every test starts with the messages as written, whatever the locale."""
    implicurve.set_language("cs")
    yield
    implicurve.set_language(None)
