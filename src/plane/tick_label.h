#pragma once
// The number a graph-paper tick is labelled with.
#include <string>

// Wide enough for the digits of any tick's value relative to its step.
using TTickInteger = __int128;

// The value k * 10^exponent as the shorter of its plain decimal ("1.3",
// "-0.25", "20") and its e-notation ("1e-7", "-2.5e12"); plain decimal when
// both are as long. Exact: formed from the digits of k, never from a double,
// and the same under every locale.
std::string TickLabel(TTickInteger k, int exponent);

// The same value always in one notation: plain decimal, or e-notation (but
// "0" for 0), so that the numbers of one axis read alike.
enum class TNotation { Plain, Scientific };
std::string TickLabel(TTickInteger k, int exponent, TNotation notation);
