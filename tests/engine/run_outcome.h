#pragma once
// What a run over many points ends with, to compare the evaluations of many
// points with calls one at a time.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/arith_fault.h"

// What a run over many points ends with: the values stored, how many calls
// were made, the message, and the fault if one was raised.
struct TRunOutcome {
  std::vector<std::uint64_t> Values;
  std::size_t Calls = 0;
  std::string Message;
  std::optional<TFaultKind> Fault;
  friend bool operator==(const TRunOutcome&, const TRunOutcome&) = default;
};

// Sentinel for values the run must not touch.
constexpr std::uint64_t Untouched = 0x7FF4DEADBEEF0000u;

template <class TRun>
TRunOutcome CaptureRun(std::size_t count, std::string errorText, TRun run) {
  std::vector<double> values(count, std::bit_cast<double>(Untouched));
  TRunOutcome outcome;
  try {
    outcome.Calls = run(values, errorText);
  } catch (const TArithFault& fault) { outcome.Fault = fault.Kind(); }
  outcome.Message = errorText;
  for (const double value : values) outcome.Values.push_back(std::bit_cast<std::uint64_t>(value));
  return outcome;
}
