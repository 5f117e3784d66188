"""The exceptions of implicurve: a curve that ended with one of the engine's
messages or faults, with the text the programs show and where it points."""


class Error(Exception):
    """Every message or fault that ends a curve.

    ``message`` is the text the programs show, in their language;
    ``str(error)`` adds the lines the renderer prints under it (the relation
    with a caret under the offending character, the point, the hint).
    """

    def __init__(self, message, details=""):
        text = message + ("\n" + details.rstrip("\n") if details else "")
        super().__init__(text)
        self.message = message


class EquationError(Error, ValueError):
    """The relation's text cannot be read or evaluated at all.

    ``column`` counts characters of the text as typed from 0, so that
    ``relation[column]`` is the offending character (None when unknown);
    ``hint`` is advice for a common slip, or None.
    """

    def __init__(self, message, details="", column=None, hint=None):
        super().__init__(message, details)
        self.column = column
        self.hint = hint


class DomainError(Error, ValueError):
    """A plain drawing stopped where an operation is undefined, at ``point``
    (x, y); ``column`` and ``hint`` as for EquationError. A certified
    picture leaves such points out instead."""

    def __init__(self, message, details="", column=None, hint=None, point=None):
        super().__init__(message, details)
        self.column = column
        self.hint = hint
        self.point = point


class FaultError(Error, ArithmeticError):
    """An arithmetic fault (overflow, division by zero, invalid operation)
    ended the curve, as it ends a Start in the programs."""
