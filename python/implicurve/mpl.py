"""Relations drawn into matplotlib axes, drawn again when the view changes.

    >>> import matplotlib.pyplot as plt
    >>> import implicurve.mpl
    >>> fig, ax = plt.subplots()
    >>> implicurve.mpl.plot(ax, "y^2 = x^3 - x", x=(-2, 2), y=(-2, 2), label="elliptic")
    >>> ax.legend()

The picture has the axes' extent and their size in device pixels, and is
transparent where the relation leaves the pixel untouched, so relations and
ordinary lines overlay.
"""

import time
import warnings

import numpy as np
from matplotlib.image import AxesImage
from matplotlib.lines import Line2D

from . import Error, Picture

__all__ = ["plot", "ImplicitImage"]


def _rgb255(color):
    """A colour as three whole numbers 0 to 255: such a triple as it is, any
    other colour as matplotlib reads it."""
    if isinstance(color, (tuple, list)) and len(color) == 3 and all(isinstance(c, (int, np.integer)) for c in color):
        return tuple(int(c) for c in color)
    from matplotlib.colors import to_rgb

    return tuple(int(round(255 * channel)) for channel in to_rgb(color))


class ImplicitImage(AxesImage):
    """The picture of one relation over its axes' current view.

    Its draw() draws the relation again whenever the axes' limits or size in
    device pixels differ from those of its last picture, so it follows the
    view under any backend and in saved figures. On an interactive canvas a
    pan or zoom is debounced: while the limits keep changing, the last
    picture stays where it belongs in data coordinates, and the relation is
    drawn again once they have rested for `debounce` seconds.
    """

    def __init__(self, ax, relation, *, color=(0, 0, 200), certified=False, params=None, threads=0,
                 debounce=0.15, **kwargs):
        super().__init__(ax, origin="upper", interpolation="nearest", resample=False, **kwargs)
        self._relation = relation
        self._color = _rgb255(color)
        self._certified = certified
        self._params = params
        self._threads = threads
        self.debounce = debounce
        self.redraws = 0  # pictures drawn, for whoever wants to know
        self._view = None  # the limits and size of the last picture
        self._limits_changed = float("-inf")
        self._timer = None
        self._warned = False
        self._limit_callbacks = [
            ax.callbacks.connect("xlim_changed", self._note_limits),
            ax.callbacks.connect("ylim_changed", self._note_limits),
        ]
        self._legend_proxy = None

    def _note_limits(self, _ax):
        self._limits_changed = time.monotonic()

    def _wanted_view(self):
        ax = self.axes
        width = max(1, int(round(ax.bbox.width)))
        height = max(1, int(round(ax.bbox.height)))
        x = tuple(sorted(float(v) for v in ax.get_xlim()))
        y = tuple(sorted(float(v) for v in ax.get_ylim()))
        return x, y, (min(width, 16384), min(height, 16384))

    def update_picture(self, view=None):
        """Draws the relation over the view (the axes' current one by default).
        Raises the relation's Error; the picture then shows what was drawn."""
        x, y, size = view or self._wanted_view()
        self._view = (x, y, size)
        self._extent = (x[0], x[1], y[0], y[1])
        picture = Picture(x, y, size, threads=self._threads)
        try:
            picture.add(self._relation, self._color, certified=self._certified, params=self._params)
        finally:
            rgba = np.empty((size[1], size[0], 4), dtype=np.uint8)
            rgba[..., :3] = picture.to_numpy()
            rgba[..., 3] = np.where(picture.classes() > 0, 255, 0)
            self.set_data(rgba)
            self.redraws += 1

    def _interacting(self):
        canvas = self.figure.canvas if self.figure is not None else None
        if canvas is None or getattr(canvas, "required_interactive_framework", None) is None:
            return False
        if getattr(canvas, "_is_saving", False):
            return False
        return time.monotonic() - self._limits_changed < self.debounce

    def _draw_later(self):
        canvas = self.figure.canvas
        if self._timer is None:
            self._timer = canvas.new_timer(interval=int(self.debounce * 1000) + 10)
            self._timer.single_shot = True
            self._timer.add_callback(canvas.draw_idle)
        self._timer.stop()
        self._timer.start()

    def draw(self, renderer, *args, **kwargs):
        view = self._wanted_view()
        if view != self._view:
            if self._interacting():
                self._draw_later()
            else:
                try:
                    self.update_picture(view)
                except Error as error:
                    # A zoom can reach a point where a plain drawing stops; the
                    # figure still draws, with the relation up to that point.
                    if not self._warned:
                        warnings.warn(f"implicurve: {error.message}", RuntimeWarning, stacklevel=2)
                        self._warned = True
        super().draw(renderer, *args, **kwargs)

    def remove(self):
        ax = self.axes
        for cid in self._limit_callbacks:
            ax.callbacks.disconnect(cid)
        if self._timer is not None:
            self._timer.stop()
        if self._legend_proxy is not None and self._legend_proxy.axes is not None:
            self._legend_proxy.remove()
        super().remove()


def plot(ax, relation, *, x=None, y=None, color=(0, 0, 200), certified=False, params=None, label=None, threads=0,
         debounce=0.15, zorder=None, **kwargs):
    """Draws the relation into ax and returns its ImplicitImage (an AxesImage:
    get_extent() is the window drawn, remove() takes it away).

    x and y, when given, set the axes' limits first; otherwise the current
    ones are drawn over. color is (red, green, blue) with 0 to 255 each, or
    any matplotlib colour. certified and params as for implicurve.render.
    label gives a legend entry in the relation's colour. Raises the
    relation's Error when the first picture ends with one.
    """
    if ax.get_xscale() != "linear" or ax.get_yscale() != "linear":
        raise ValueError("ax: implicurve draws on linear axes only")
    if x is not None:
        ax.set_xlim(x)
    if y is not None:
        ax.set_ylim(y)
    image = ImplicitImage(ax, relation, color=color, certified=certified, params=params, threads=threads,
                          debounce=debounce, **kwargs)
    if zorder is not None:
        image.set_zorder(zorder)
    image.update_picture()
    # The image keeps the view as it is: it follows the limits, it sets none.
    ax.set_autoscale_on(False)
    ax.add_image(image)
    if label is not None:
        image.set_label(label)
        # Legends take no images: a line with no points stands for it.
        rgb = tuple(channel / 255 for channel in image._color)
        image._legend_proxy = ax.add_line(Line2D([], [], color=rgb, linewidth=2, label=label))
    return image
