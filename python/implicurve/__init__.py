"""implicurve: implicit plane curves f(x, y) = 0 and regions f(x, y) < 0,
drawn exactly by the engine of the implicurve programs.

    >>> import implicurve
    >>> pixels = implicurve.render("x^2 + y^2 = 4")   # numpy (500, 500, 3) uint8
    >>> picture = implicurve.Picture(x=(-3, 3), y=(-3, 3), axes="described")
    >>> picture.add("y = sin(x)", color=(200, 0, 0))
    >>> picture.add("x^2 + y^2 < 4", certified=True)
    >>> picture.save("picture.png")

Several threads may draw at once (the scan releases the GIL) and Ctrl+C
stops a long drawing with KeyboardInterrupt. implicurve.mpl draws into
matplotlib axes.
"""

import math
import numbers
import os

from . import _native
from .errors import DomainError, EquationError, Error, FaultError

__all__ = [
    "render",
    "Picture",
    "Session",
    "set_language",
    "Error",
    "EquationError",
    "DomainError",
    "FaultError",
]

_PARAMETERS = "TRSZKN"


def set_language(language):
    """Shows the messages in Czech ("cs") or English ("en"); None goes back to
    the language the locale's environment (LC_ALL, LC_MESSAGES, LANG) names."""
    if language is not None and not isinstance(language, str):
        raise TypeError("language must be 'cs', 'en' or None")
    _native.set_language(language)


def _number(value, name):
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name} must be a number, not {type(value).__name__}")
    value = float(value)
    if not math.isfinite(value):
        raise ValueError(f"{name} must be a finite number, not {value}")
    return value


def _pair(value, name):
    try:
        first, second = value
    except (TypeError, ValueError):
        raise TypeError(f"{name} must be a pair of numbers") from None
    return first, second


def _bounds(value, name):
    low, high = _pair(value, name)
    return _number(low, name), _number(high, name)


def _whole(value, name, low, high):
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name} must be a whole number, not {type(value).__name__}")
    if not low <= value <= high:
        raise ValueError(f"{name} must be from {low} to {high}, not {value}")
    return int(value)


def _size(value):
    width, height = _pair(value, "size")
    return _whole(width, "size", 1, 16384), _whole(height, "size", 1, 16384)


def _color(value):
    try:
        channels = tuple(value)
    except TypeError:
        raise TypeError("color must be three whole numbers (red, green, blue)") from None
    if len(channels) != 3:
        raise TypeError("color must be three whole numbers (red, green, blue)")
    return tuple(_whole(channel, "color", 0, 255) for channel in channels)


def _params(value):
    values = [0.0] * len(_PARAMETERS)
    if value is None:
        return values
    if not hasattr(value, "items"):
        raise TypeError("params must be a dict such as {'T': 1.5}")
    for name, number in value.items():
        if not isinstance(name, str) or name.upper() not in _PARAMETERS or len(name) != 1:
            raise ValueError(f"params: no parameter {name!r}; the parameters are T, R, S, Z, K and N")
        values[_PARAMETERS.index(name.upper())] = _number(number, f"params[{name!r}]")
    return values


def _choice(value, name, allowed):
    if value not in allowed:
        shown = ", ".join(repr(choice) for choice in allowed)
        raise ValueError(f"{name} must be one of {shown}, not {value!r}")
    return value


def _threads(value):
    return _whole(value, "threads", 0, 256)


def _relation(value):
    if not isinstance(value, str):
        raise TypeError(f"relation must be a str, not {type(value).__name__}")
    try:
        value.encode("utf-8")
    except UnicodeEncodeError:
        raise ValueError("relation must be text that UTF-8 can hold (it has a lone surrogate)") from None
    return value


class Picture:
    """A picture that relations are drawn into in order, each over the ones
    before, as the programs draw a list of curves.

    x and y are the window's bounds, size is (width, height) in pixels, axes
    None, "described" (the axes through the origin) or "paper" (graph paper),
    aspect "free" (the window as given) or "equal" (widened about its centre
    so that a unit is as long across as up). threads: rows evaluated side by
    side, 0 for one per core.
    """

    def __init__(self, x=(-5, 5), y=(-5, 5), size=(500, 500), *, axes=None, aspect="free", threads=0):
        x1, x2 = _bounds(x, "x")
        y1, y2 = _bounds(y, "y")
        width, height = _size(size)
        self._axes = _choice(axes, "axes", (None, "described", "paper"))
        self._threads = _threads(threads)
        self._native = _native.Picture(x1, x2, y1, y2, width, height, _choice(aspect, "aspect", ("free", "equal")))

    def add(self, relation, color=(0, 0, 200), *, certified=False, params=None):
        """Draws the relation: an equation (``f``, ``f = 0`` or ``A = B``) as a
        curve, an inequality (<, <=, >, >=) as a region. certified decides
        each pixel by interval arithmetic: the colour where the curve surely
        passes, halfway to white where it may. params gives T, R, S, Z, K, N.

        Raises EquationError, DomainError or FaultError as the programs show
        the message; the picture keeps what was drawn before it."""
        self._add(_relation(relation), _color(color), "certified" if certified else "plain", _params(params), self._axes)
        return self

    def _add(self, relation, color, mode, params, axes, visible=True):
        self._native.add(relation, color, mode, params, axes, visible, self._threads)

    def to_numpy(self):
        """The pixels: an array of shape (height, width, 3), dtype uint8, RGB."""
        return self._native.pixels()

    def classes(self):
        """Per pixel of the last relation drawn, an array (height, width) of
        uint8: 0 untouched, 1 possible (the curve may pass), 2 curve (proven,
        or marked by the plain scan), 3 inside a region."""
        return self._native.classes()

    def save(self, path):
        """Writes the picture as the file name's extension says: .png or .ppm
        as the pixels are, .svg or .pdf with the curves as lines. The file is
        replaced only once it is written whole."""
        self._native.save(os.fspath(path), self._threads)

    def _repr_png_(self):
        return self._native.encode("picture.png", self._threads)

    def session(self):
        """The window, size and relations drawn, as a Session."""
        return Session._from_dict(self._native.session())


class Session:
    """The session files of the programs: the window, the raster's size, the
    aspect and the curves, each a dict of relation, color, mode ("plain",
    "certified" or "region"), params, axes and visible."""

    def __init__(self, x=(-5, 5), y=(-5, 5), size=(500, 500), *, aspect="free", curves=()):
        self.x = _bounds(x, "x")
        self.y = _bounds(y, "y")
        self.size = _size(size)
        self.aspect = _choice(aspect, "aspect", ("free", "equal"))
        self.curves = [dict(curve) for curve in curves]

    @classmethod
    def _from_dict(cls, data):
        return cls(data["x"], data["y"], data["size"], aspect=data["aspect"], curves=data["curves"])

    @classmethod
    def load(cls, path):
        """Reads a session file; OSError when it cannot be read, ValueError when
        it is no session."""
        return cls._from_dict(_native.load_session(os.fspath(path)))

    def save(self, path):
        """Writes the session file, which both programs open."""
        data = {"x": self.x, "y": self.y, "size": self.size, "aspect": self.aspect, "curves": self.curves}
        _native.save_session(os.fspath(path), data)

    def picture(self, threads=0):
        """Draws the visible curves in order as the programs redraw a session:
        a curve that ends with a message ends only itself. Returns the
        Picture and the list of the errors met, in order."""
        picture = Picture(self.x, self.y, self.size, aspect=self.aspect, threads=threads)
        errors = []
        for curve in self.curves:
            if not curve.get("visible", True):
                continue
            try:
                picture._add(
                    curve["relation"],
                    _color(curve.get("color", (0, 0, 200))),
                    curve.get("mode", "plain"),
                    _params(curve.get("params")),
                    curve.get("axes", "described"),
                )
            except Error as error:
                errors.append(error)
        return picture, errors

    def __repr__(self):
        return f"Session(x={self.x}, y={self.y}, size={self.size}, aspect={self.aspect!r}, curves={self.curves!r})"


def render(
    relation,
    x=(-5, 5),
    y=(-5, 5),
    size=(500, 500),
    *,
    certified=False,
    params=None,
    color=(0, 0, 200),
    axes=None,
    aspect="free",
    threads=0,
):
    """The relation drawn on a white picture: an array of shape (height,
    width, 3), dtype uint8, RGB, with the pixels implicurve-render writes for
    the same options. See Picture and Picture.add for the arguments."""
    picture = Picture(x, y, size, axes=axes, aspect=aspect, threads=threads)
    picture.add(relation, color, certified=certified, params=params)
    return picture.to_numpy()
