"""The package draws the pixels implicurve-render writes for the same options."""
import numpy as np
import pytest

import implicurve

PRESETS = [
    "((x+y)^3+(y-x)^2)*x^2-2*(x+y)^2",
    "x^3+y^3-6*x*y",
    "y-sin(x)",
    "x^2+y^2-2",
    "x^2-y^2-2",
    "x^2-y^2",
]

# (relation, keyword arguments of render, the renderer's options for the same)
CASES = [
    *[(preset, {"axes": "described"}, []) for preset in PRESETS],
    ("x^2+y^2-2", {}, ["--no-axes"]),
    ("x^3+y^3-6*x*y", {"certified": True, "axes": "described"}, ["--certified"]),
    ("y^2 < x^3 - x + 1", {"color": (200, 30, 0), "axes": "paper"}, ["--color", "200,30,0", "--axes", "paper"]),
    ("y - T*sin(x) + R", {"params": {"T": 2.5, "r": -0.75}}, ["--no-axes", "--param", "T=2.5", "--param", "R=-0.75"]),
    (
        "x^2/4 + y^2 - 1",
        {"x": (-3, 1.5), "y": (-1, 2), "size": (311, 177), "aspect": "equal", "certified": True},
        ["--no-axes", "--x1", "-3", "--x2", "1.5", "--y1", "-1", "--y2", "2", "--size", "311x177", "--aspect",
         "equal", "--certified"],
    ),
]


@pytest.mark.parametrize("relation, options, args", CASES, ids=[case[0] + str(case[2]) for case in CASES])
def test_same_pixels_as_the_renderer(run_renderer, relation, options, args):
    expected, status, err = run_renderer(*args, "-e", relation)
    assert status == 0, err
    got = implicurve.render(relation, **options)
    assert got.dtype == np.uint8 and got.shape == expected.shape
    assert (got != 255).any(), "nothing was drawn"
    np.testing.assert_array_equal(got, expected)


def test_a_picture_draws_its_relations_in_order_as_the_renderer(run_renderer):
    expected, status, err = run_renderer("--color", "0,150,0", "-e", "x^2+y^2<9", "--color", "200,0,0", "-e",
                                         "y-x^3+x", "--certified")
    assert status == 0, err
    picture = implicurve.Picture(axes="described")
    picture.add("x^2+y^2<9", (0, 150, 0), certified=True).add("y-x^3+x", (200, 0, 0), certified=True)
    np.testing.assert_array_equal(picture.to_numpy(), expected)


def test_a_domain_stop_keeps_what_the_renderer_keeps(run_renderer):
    expected, status, _ = run_renderer("-e", "y - ln(x)", "--no-axes", "--x1", "-2", "--x2", "3")
    assert status == 1
    picture = implicurve.Picture(x=(-2, 3))
    with pytest.raises(implicurve.DomainError):
        picture.add("y - ln(x)")
    np.testing.assert_array_equal(picture.to_numpy(), expected)
