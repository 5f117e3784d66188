// Kept apart from the rest of the plane so that the plane links without the
// engine's compiler wherever this one call is not used.
#include "engine/compiler.h"
#include "plane/draw2d.h"

TPostfixProgram TDraw2D::CompilePostfix(std::string text, std::string& errorText) const {
  return ::CompilePostfix(std::move(text), errorText);
}
