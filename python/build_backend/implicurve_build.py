"""The package's build backend (PEP 517): builds the native module with CMake
over the source tree this folder belongs to and packs it with the Python
files into a wheel. Needs cmake, a C++20 compiler and the Debian packages of
scripts/install-deps.sh --program; nothing from a package index.

IMPLICURVE_BUILD_DIR names the CMake build folder (default: build-wheel in
the tree's root, kept so that a second install builds only what changed).
"""

import base64
import hashlib
import os
import pathlib
import shutil
import subprocess
import sys
import sysconfig
import zipfile

PACKAGE = pathlib.Path(__file__).resolve().parents[1]  # python/
ROOT = PACKAGE.parent
NAME, VERSION = "implicurve", "1.0.0"
SOURCES = ["__init__.py", "errors.py", "mpl.py"]


def _tag():
    python = f"cp{sys.version_info.major}{sys.version_info.minor}"
    return f"{python}-{python}-{sysconfig.get_platform().replace('-', '_').replace('.', '_')}"


def _metadata():
    return (
        "Metadata-Version: 2.1\n"
        f"Name: {NAME}\nVersion: {VERSION}\n"
        "Summary: Implicit plane curves f(x, y) = 0 drawn exactly: the implicurve engine in Python\n"
        "Requires-Python: >=3.9\nRequires-Dist: numpy\n"
        "Provides-Extra: mpl\nRequires-Dist: matplotlib; extra == \"mpl\"\n"
    )


def _build_module():
    build = pathlib.Path(os.environ.get("IMPLICURVE_BUILD_DIR", ROOT / "build-wheel"))
    configure = [
        "cmake", "-S", str(ROOT), "-B", str(build), "-DCMAKE_BUILD_TYPE=Release",
        "-DIMPLICURVE_GUI=OFF", "-DIMPLICURVE_TESTS=OFF", "-DIMPLICURVE_BENCH=OFF",
        f"-DPython_EXECUTABLE={sys.executable}",
    ]
    if shutil.which("ccache"):
        configure.append("-DCMAKE_CXX_COMPILER_LAUNCHER=ccache")
    subprocess.run(configure, check=True, stdout=sys.stderr)
    subprocess.run(["cmake", "--build", str(build), "--target", "implicurve_python", "-j", str(os.cpu_count() or 1)],
                   check=True, stdout=sys.stderr)
    suffix = sysconfig.get_config_var("EXT_SUFFIX")
    return build / "python" / NAME / f"_native{suffix}"


def _record_line(name, data):
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}"


def _dist_info(folder):
    info = pathlib.Path(folder) / f"{NAME}-{VERSION}.dist-info"
    info.mkdir(parents=True, exist_ok=True)
    (info / "METADATA").write_text(_metadata())
    return info.name


def get_requires_for_build_wheel(config_settings=None):
    return []


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    return _dist_info(metadata_directory)


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    module = _build_module()
    files = {f"{NAME}/{source}": (PACKAGE / NAME / source).read_bytes() for source in SOURCES}
    files[f"{NAME}/{module.name}"] = module.read_bytes()
    info = f"{NAME}-{VERSION}.dist-info"
    files[f"{info}/METADATA"] = _metadata().encode()
    files[f"{info}/WHEEL"] = (
        f"Wheel-Version: 1.0\nGenerator: implicurve_build\nRoot-Is-Purelib: false\nTag: {_tag()}\n"
    ).encode()
    record = [_record_line(name, data) for name, data in files.items()] + [f"{info}/RECORD,,"]
    files[f"{info}/RECORD"] = ("\n".join(record) + "\n").encode()
    wheel = f"{NAME}-{VERSION}-{_tag()}.whl"
    with zipfile.ZipFile(pathlib.Path(wheel_directory) / wheel, "w", zipfile.ZIP_DEFLATED) as archive:
        for name, data in files.items():
            archive.writestr(name, data)
    return wheel


def build_sdist(sdist_directory, config_settings=None):
    raise RuntimeError("implicurve has no source distribution: build it from the source tree (pip install ./python)")
