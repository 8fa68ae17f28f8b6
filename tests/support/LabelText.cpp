// Reads the text of label nodes for Harness::text. No label classes exist yet, so nothing is a
// label; each label class adds its case here.
#include "Harness.h"

namespace testkit {

std::optional<std::string> labelText(const eng::Node*) {
    return std::nullopt;
}

}  // namespace testkit
