// Reads the text of label nodes for Harness::text: engine labels (and every label class derived
// from them), and label menu items through their label.
#include "Harness.h"
#include "engine/Label.h"
#include "engine/Menu.h"

namespace testkit {

std::optional<std::string> labelText(const eng::Node* node) {
    if (const auto* item = dynamic_cast<const eng::MenuItemLabel*>(node))
        node = item->getLabel();
    if (const auto* label = dynamic_cast<const eng::Label*>(node))
        return label->getString();
    return std::nullopt;
}

}  // namespace testkit
