"""The matplotlib artist follows the view under Agg."""
import io

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402
import pytest  # noqa: E402

import implicurve  # noqa: E402
import implicurve.mpl  # noqa: E402


@pytest.fixture
def axes():
    figure, ax = plt.subplots(figsize=(3, 2), dpi=100)
    yield ax
    plt.close(figure)


def test_the_image_is_drawn_again_when_the_limits_or_size_change(axes):
    image = implicurve.mpl.plot(axes, "x^2 + y^2 = 4", x=(-3, 3), y=(-3, 3))
    canvas = axes.figure.canvas
    canvas.draw()
    assert image.get_extent() == (-3, 3, -3, 3)
    height, width = image.get_array().shape[:2]
    assert (width, height) == (round(axes.bbox.width), round(axes.bbox.height))
    drawn = image.redraws
    canvas.draw()
    assert image.redraws == drawn  # nothing changed, nothing drawn

    axes.set_xlim(-1, 2)
    canvas.draw()
    assert image.redraws == drawn + 1 and image.get_extent() == (-1, 2, -3, 3)
    # The same view drawn directly matches the artist's pixels where it drew.
    rgba = image.get_array()
    expected = implicurve.render("x^2 + y^2 = 4", x=(-1, 2), y=(-3, 3), size=(width, height))
    drawn_pixels = rgba[..., 3] == 255
    assert drawn_pixels.sum() > 50
    np.testing.assert_array_equal(rgba[..., :3][drawn_pixels], expected[drawn_pixels])
    assert (rgba[..., 3][~drawn_pixels] == 0).all()

    # Saved at twice the resolution, it is drawn at twice the size.
    across = axes.bbox.width
    axes.figure.savefig(io.BytesIO(), dpi=200)
    assert image.get_array().shape[1] == round(across * 2)


def test_images_overlay_with_a_legend_and_can_be_removed(axes):
    first = implicurve.mpl.plot(axes, "y = x^2", color="tab:red", label="parabola", x=(-2, 2), y=(-1, 3))
    second = implicurve.mpl.plot(axes, "x^2 + y^2 < 1", certified=True)
    axes.plot([-2, 2], [0, 0])
    handles, labels = axes.get_legend_handles_labels()
    assert labels == ["parabola"] and handles[0].get_color() == pytest.approx((214 / 255, 39 / 255, 40 / 255))
    axes.figure.canvas.draw()
    assert (first.get_array()[..., :3][first.get_array()[..., 3] > 0] == (214, 39, 40)).all()
    first.remove()
    assert list(axes.images) == [second] and axes.get_legend_handles_labels()[1] == []


def test_a_first_picture_raises_the_relations_error(axes):
    with pytest.raises(implicurve.EquationError):
        implicurve.mpl.plot(axes, "x +* y")


def test_an_interactive_pan_is_drawn_once_the_limits_rest(axes):
    image = implicurve.mpl.plot(axes, "x*y = 1", x=(-3, 3), y=(-3, 3))
    canvas = axes.figure.canvas
    canvas.draw()
    drawn = image.redraws
    # Under an interactive backend; Agg's timers never fire, so resting is
    # told by moving the last change back.
    canvas.required_interactive_framework = "qt"
    for shift in (0.1, 0.2, 0.3):
        axes.set_xlim(-3 + shift, 3 + shift)
        canvas.draw()
    assert image.redraws == drawn and image.get_extent() == (-3, 3, -3, 3)  # the last picture, where it was
    assert image._timer is not None
    image._limits_changed -= image.debounce
    canvas.draw()
    assert image.redraws == drawn + 1 and image.get_extent() == (-2.7, 3.3, -3, 3)
