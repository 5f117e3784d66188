/*
 * Gives each kind of arithmetic fault its message and throws the faults through functions that
 * never return.
 */
#include "engine/arith_fault.h"

#include "engine/messages.h"

const char* TArithFault::what() const noexcept {
  switch (Kind_) {
  case TFaultKind::Overflow: return Messages::FaultOverflow;
  case TFaultKind::DivisionByZero: return Messages::FaultDivisionByZero;
  case TFaultKind::InvalidOperation: return Messages::FaultInvalidOperation;
  }
  // Reached only if Kind_ holds none of the enumerators, so that what() still returns a message.
  return Messages::FaultInvalidOperation;
}

void RaiseOverflow() { throw TArithFault(TFaultKind::Overflow); }
void RaiseDivisionByZero() { throw TArithFault(TFaultKind::DivisionByZero); }
void RaiseInvalidOperation() { throw TArithFault(TFaultKind::InvalidOperation); }
