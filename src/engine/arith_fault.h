#pragma once
// The one exception of the system: an arithmetic fault (overflow, division by
// zero, invalid operation) that abandons the running command. Nothing below the
// command's top level catches it; the top level shows what() followed by ".".
#include <exception>

enum class TFaultKind { Overflow, DivisionByZero, InvalidOperation };

class TArithFault : public std::exception {
public:
  explicit TArithFault(TFaultKind kind) noexcept : Kind_(kind) {}
  TFaultKind Kind() const noexcept { return Kind_; }
  // "Floating point overflow", "Floating point division by zero" or
  // "Invalid floating point operation".
  const char* what() const noexcept override;

private:
  TFaultKind Kind_;
};

// Raise helpers kept out of line so the callers' hot paths stay small.
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseDivisionByZero();
[[noreturn]] void RaiseInvalidOperation();
