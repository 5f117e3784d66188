#pragma once
// A failure as the engine reports it: a code, where in the program or text
// it arose, and at which point. Texts are looked up from the code
// (messages.h) only where a person reads them.
#include "engine/messages.h"
#include "engine/variables.h"

struct TEngineError {
  TMessageCode Code = TMessageCode::None;
  int Slot = -1;    // the program slot whose step failed; -1 when none or not known
  int Column = -1;  // the column in the equation text; -1 when not known
  TVariables Point; // the variables of the evaluation that failed

  bool Failed() const { return Code != TMessageCode::None; }
  const char* Text() const { return MessageText(Code); }
};
