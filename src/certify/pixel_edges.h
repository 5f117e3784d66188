#pragma once
// The edges between the pixels of one axis, and the boxes between two edges:
// every decider of a certified picture bounds its boxes by these.
#include <vector>

#include "interval/interval.h"

// Bounds of from + (to - from) * k / n for k = 0..n. An edge that is an
// extended number is that point, so that a curve on it is seen on it.
std::vector<TInterval> Edges(double from, double to, int n);

// The boxes between two edges: the outer one holds every true point, the inner
// one only true points (it is empty when the edges' bounds overlap).
void Between(const TInterval& a, const TInterval& b, TInterval& outer, TInterval& inner);
