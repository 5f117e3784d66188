"""Saving pictures and sessions, and the classes of the last relation."""
import numpy as np
import pytest

import implicurve
from conftest import read_ppm


def test_classes_tell_what_the_last_relation_made_of_each_pixel():
    picture = implicurve.Picture(x=(-3, 3), y=(-3, 3), size=(120, 120), axes="described")
    picture.add("x^2+y^2<4", (0, 150, 0))
    region = picture.classes()
    assert region.shape == (120, 120) and region.dtype == np.uint8
    assert region[60, 60] == 3 and region[2, 2] == 0
    assert set(np.unique(region)) <= {0, 1, 2, 3} and (region == 3).sum() > 3000

    picture.add("x^2+y^2<4 && y > 0", (0, 150, 0))
    half = picture.classes()
    # The upper half of the disk; its edge on y = 0 in the curve colour.
    assert half[30, 60] == 3 and half[90, 60] == 0 and (half[59:61, 30:90] == 2).any(axis=0).all()

    picture.add("x^2+y^2-4", (200, 0, 0), certified=True)
    curve = picture.classes()
    # The circle's pixels, proven or possible; the region and the axes are no
    # longer this relation's.
    assert curve[60, 60] == 0 and (curve == 2).sum() > 100 and set(np.unique(curve)) <= {0, 1, 2}
    pixels = picture.to_numpy()
    assert (pixels[curve == 2] == (200, 0, 0)).all()
    assert (pixels[curve == 1] == (227, 127, 127)).all()

    picture.add("y - x")
    plain = picture.classes()
    # The plain scan's marks are curve pixels, one at least in every row but
    # the top two, where the line leaves the window at a corner.
    assert set(np.unique(plain)) == {0, 2} and (plain == 2).any(axis=1)[2:].all()
    # Its progress marks, red in the first two columns, are not.
    picture.add("y - 100")
    assert (picture.to_numpy()[:, :2] == (200, 0, 0)).all() and not picture.classes().any()


@pytest.mark.parametrize("name, head", [("p.png", b"\x89PNG"), ("p.PPM", b"P6"), ("p.svg", b"<?xml"), ("p.pdf", b"%PDF")])
def test_a_picture_is_saved_in_every_format_of_the_renderer(tmp_path, name, head):
    picture = implicurve.Picture(size=(80, 60), axes="described").add("x^2+y^2-4").add("y < x", certified=True)
    picture.save(tmp_path / name)
    data = (tmp_path / name).read_bytes()
    assert data.startswith(head)
    if name.lower().endswith(".ppm"):
        np.testing.assert_array_equal(read_ppm(data), picture.to_numpy())
    assert [p.name for p in tmp_path.iterdir()] == [name]  # no temporary file left


def test_saving_refuses_an_unknown_format_and_an_unwritable_path(tmp_path):
    picture = implicurve.Picture(size=(10, 10))
    with pytest.raises(ValueError, match=r"\.png"):
        picture.save(tmp_path / "p.gif")
    with pytest.raises(OSError, match="missing"):
        picture.save(tmp_path / "missing" / "p.png")
    assert picture._repr_png_().startswith(b"\x89PNG")


def test_a_session_goes_round_and_draws_as_the_picture_did(tmp_path):
    picture = implicurve.Picture(x=(-3, 3), y=(-2, 2), size=(90, 70), axes="paper", aspect="equal")
    picture.add("y - T*x^2", (10, 20, 30), params={"T": 0.5})
    picture.add("x^2+y^2 < 1", certified=True)
    drawn = picture.to_numpy()
    with pytest.raises(implicurve.EquationError):
        picture.add("x+)")  # refused: not in the session
    picture.session().save(tmp_path / "s.json")

    session = implicurve.Session.load(tmp_path / "s.json")
    assert session.x == (-3, 3) and session.size == (90, 70) and session.aspect == "equal"
    assert [c["relation"] for c in session.curves] == ["y - T*x^2", "x^2+y^2 < 1"]
    assert session.curves[0]["params"]["T"] == 0.5 and session.curves[1]["mode"] == "region"
    assert session.curves[0]["axes"] == "paper" and session.curves[0]["color"] == (10, 20, 30)
    again, errors = session.picture()
    assert errors == []
    np.testing.assert_array_equal(again.to_numpy(), drawn)


def test_a_session_that_cannot_be_read_or_saved(tmp_path):
    with pytest.raises(OSError, match="nothing.json"):
        implicurve.Session.load(tmp_path / "nothing.json")
    (tmp_path / "bad.json").write_text("{ not json")
    with pytest.raises(ValueError, match="bad.json"):
        implicurve.Session.load(tmp_path / "bad.json")
    curve = {"relation": "x", "color": (0, 0, 0), "mode": "plain", "params": {}, "axes": None, "visible": True}
    with pytest.raises(ValueError, match="params"):
        implicurve.Session(curves=[{**curve, "params": {"W": 1}}]).save(tmp_path / "s.json")
    with pytest.raises(ValueError, match="mode"):
        implicurve.Session(curves=[{**curve, "mode": "fast"}]).save(tmp_path / "s.json")


def test_a_session_picture_goes_past_a_curve_that_stops():
    session = implicurve.Session(size=(60, 60), curves=[
        {"relation": "y - ln(x)", "color": (0, 0, 0), "mode": "plain", "params": {}, "axes": None, "visible": True},
        {"relation": "y - x", "color": (0, 0, 200), "mode": "plain", "params": {}, "axes": None, "visible": True},
    ])
    picture, errors = session.picture()
    assert [type(e) for e in errors] == [implicurve.DomainError]
    assert (picture.classes() == 2).sum() >= 58
