#pragma once
// The vector formats a picture can be written in.
#include <optional>
#include <string>

enum class TVectorFormat { Svg, Pdf };

// The format the file name's extension names (.svg or .pdf in any case);
// nothing for any other name.
std::optional<TVectorFormat> VectorFormatOf(const std::string& path);
