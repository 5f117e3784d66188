"""The engine's messages as exceptions, and arguments refused before any scan."""
import math

import pytest

import implicurve
from implicurve import DomainError, EquationError, FaultError

# (relation, class, Czech text, English text, the character the column points
# at or None, hint or None)
MESSAGES = [
    ("x^2+y^2-2)", EquationError, "Chybny vyraz", "Malformed expression", ")", None),
    ("x**2+y", EquationError, "Chybny vyraz", "Malformed expression", "*", "write x^2, not x**2"),
    ("y² = x³ - 1)", EquationError, "Chybny vyraz", "Malformed expression", ")", None),
    ("žx + y = 1", EquationError, "Chybny vyraz", "Malformed expression", "ž", None),
    ("y - ln(x)", DomainError, "Nepřípustný argument logaritmu", "Invalid argument of logarithm", "l", None),
    ("y + 1/(x-x)", DomainError, "Dělení nulou", "Division by zero", "/", None),
    ("x^1000000+y", FaultError, "Floating point overflow.", "Floating point overflow.", None, None),
]


@pytest.mark.parametrize("relation, kind, czech, english, at, hint", MESSAGES, ids=[m[0] for m in MESSAGES])
def test_a_message_is_raised_with_its_text_and_place(relation, kind, czech, english, at, hint):
    for language, text in (("cs", czech), ("en", english)):
        implicurve.set_language(language)
        with pytest.raises(kind) as caught:
            implicurve.render(relation, size=(40, 40))
        error = caught.value
        assert isinstance(error, implicurve.Error)
        assert error.message == text
        assert str(error).startswith(text)
        if kind is FaultError:
            assert isinstance(error, ArithmeticError)
            continue
        assert isinstance(error, ValueError)
        assert (relation[error.column] if error.column is not None else None) == at
        if hint is not None:
            assert error.hint == hint
        # The renderer's lines: the relation, and a caret under the column.
        lines = str(error).split("\n")
        assert lines[1] == "  " + relation
        assert lines[2] == "  " + " " * error.column + "^"


def test_a_domain_error_names_the_point_where_the_scan_stopped():
    with pytest.raises(DomainError) as caught:
        implicurve.render("y - sqrt(x)", x=(-2, 2), y=(-1, 3), size=(40, 40))
    assert caught.value.point == (-2.0, 3.0)
    assert "at x = -2, y = 3" in str(caught.value)
    # Certified, the points outside the domain are no solution: no error.
    implicurve.render("y - sqrt(x)", x=(-2, 2), y=(-1, 3), size=(40, 40), certified=True)


@pytest.mark.parametrize(
    "environment, expected",
    [
        ({}, "cs"),
        ({"LANG": "C.UTF-8"}, "cs"),
        ({"LANG": "POSIX"}, "cs"),
        ({"LANG": "cs_CZ.UTF-8"}, "cs"),
        ({"LANG": "en_GB.UTF-8"}, "en"),
        ({"LANG": "de_DE"}, "en"),
        ({"LC_MESSAGES": "cs_CZ", "LANG": "en_US"}, "cs"),
        ({"LC_ALL": "fr_FR@euro", "LC_MESSAGES": "cs_CZ"}, "en"),
        ({"LC_ALL": "", "LC_MESSAGES": "", "LANG": "en_US"}, "en"),
    ],
)
def test_the_language_follows_the_locale_unless_set(monkeypatch, environment, expected):
    for name in ("LC_ALL", "LC_MESSAGES", "LANG"):
        monkeypatch.delenv(name, raising=False)
    for name, value in environment.items():
        monkeypatch.setenv(name, value)
    implicurve.set_language(None)
    assert implicurve._native.language() == expected
    implicurve.set_language("en" if expected == "cs" else "cs")
    assert implicurve._native.language() != expected


BAD_ARGUMENTS = [
    ({"size": (0, 10)}, ValueError, "size"),
    ({"size": (10, 16385)}, ValueError, "size"),
    ({"size": (10.5, 10)}, TypeError, "size"),
    ({"size": 10}, TypeError, "size"),
    ({"x": (-1, math.inf)}, ValueError, "x"),
    ({"y": (math.nan, 1)}, ValueError, "y"),
    ({"x": ("-1", 1)}, TypeError, "x"),
    ({"threads": -1}, ValueError, "threads"),
    ({"threads": 1.0}, TypeError, "threads"),
    ({"color": (0, 0, 256)}, ValueError, "color"),
    ({"color": "red"}, TypeError, "color"),
    ({"params": {"Q": 1}}, ValueError, "params"),
    ({"params": {"T": math.inf}}, ValueError, "params"),
    ({"params": [1, 2]}, TypeError, "params"),
    ({"axes": "grid"}, ValueError, "axes"),
    ({"aspect": "square"}, ValueError, "aspect"),
]


@pytest.mark.parametrize("options, kind, name", BAD_ARGUMENTS, ids=[str(b[0]) for b in BAD_ARGUMENTS])
def test_a_bad_argument_is_refused_by_name(options, kind, name):
    with pytest.raises(kind, match=name):
        implicurve.render("x^2+y^2-2", **options)


def test_other_bad_arguments():
    with pytest.raises(TypeError, match="relation"):
        implicurve.render(b"x+y")
    with pytest.raises(ValueError, match="relation"):
        implicurve.render("x\ud800+y")
    with pytest.raises(ValueError, match="language"):
        implicurve.set_language("de")
    # The native half checks again, so a direct call cannot reach the engine.
    with pytest.raises(ValueError, match="size"):
        implicurve._native.Picture(-1, 1, -1, 1, 0, 5, "free")
    with pytest.raises(ValueError, match="color"):
        implicurve._native.Picture(-1, 1, -1, 1, 5, 5, "free").add("x", (0, 0, 300), "plain", [0] * 6, None, True, 0)
