/*
 * Runs one evaluation as a callable and records its result in a comparable, printable struct; the
 * plain and the prepared route share the same capture function, so a difference between two
 * records comes from the evaluation itself.
 */
#pragma once
// What one evaluation produced: a value, a message, or an arithmetic fault.
// Lets the plain interpreter and the prepared form be compared as a whole.
#include <bit>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>

#include "engine/arith_fault.h"
#include "engine/evaluator.h"
#include "engine/postfix.h"
#include "engine/prepared.h"
#include "engine/variables.h"

struct TOutcome {
  // Kept as bits so that the defaulted comparison tells 0.0 from -0.0 and lets a NaN equal itself,
  // which comparing doubles would not.
  std::uint64_t ValueBits = 0;
  std::string Message;
  std::optional<TFaultKind> Fault;

  double Value() const { return std::bit_cast<double>(ValueBits); }
  friend bool operator==(const TOutcome&, const TOutcome&) = default;
  friend std::ostream& operator<<(std::ostream& out, const TOutcome& outcome) {
    out << "{value " << outcome.Value() << " (0x" << std::hex << outcome.ValueBits << std::dec << "), message \""
        << outcome.Message << "\"";
    if (outcome.Fault) out << ", fault " << static_cast<int>(*outcome.Fault);
    return out << "}";
  }
};

template <class TEvaluate>
TOutcome CaptureOutcome(TEvaluate evaluate, std::string errorText = "") {
  TOutcome outcome;
  try {
    // If evaluate throws, this assignment never happens and ValueBits stays 0, while the text
    // written up to then is still copied below.
    outcome.ValueBits = std::bit_cast<std::uint64_t>(evaluate(errorText));
  } catch (const TArithFault& fault) { outcome.Fault = fault.Kind(); }
  outcome.Message = errorText;
  return outcome;
}

inline TOutcome PlainOutcome(const TPostfixProgram& program, const TVariables& vars, std::string errorText = "") {
  return CaptureOutcome([&](std::string& text) { return EvaluatePostfix(vars, program, text); }, errorText);
}

inline TOutcome PreparedOutcome(const TPostfixProgram& program, const TVariables& vars, std::string errorText = "") {
  const TPreparedPostfix prepared(program);
  return CaptureOutcome([&](std::string& text) { return prepared.Evaluate(vars, text); }, errorText);
}
