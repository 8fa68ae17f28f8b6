// XML property lists (Apple's plist 1.0 format) to and from values. Private to the engine;
// FileUtils is the public way in.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Value.h"

namespace eng::plist {

// Parses a whole document. On failure returns false, leaves `out` null and says why in `error`.
// Malformed numbers read as 0 and are logged as warnings naming `source`; date and data
// elements read as strings.
bool parse(const char* data, size_t size, const std::string& source, Value& out,
           std::string& error);

// A complete document (declaration, DOCTYPE, sorted keys). Null values have no plist form:
// they are left out, with a warning.
std::string serialize(const ValueMap& dict);

}  // namespace eng::plist
