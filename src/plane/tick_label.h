#pragma once
// The number a graph-paper tick is labelled with.
#include <cstdint>
#include <string>

// The value k * 10^exponent as the shorter of its plain decimal ("1.3",
// "-0.25", "20") and its e-notation ("1e-7", "-2.5e12"); plain decimal when
// both are as long. Exact: formed from the digits of k, never from a double,
// and the same under every locale.
std::string TickLabel(std::int64_t k, int exponent);
