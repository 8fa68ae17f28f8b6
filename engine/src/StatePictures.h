// The picture a control with normal, pressed and disabled pictures shows (buttons and menu
// items): the disabled one while disabled, the pressed one while pressed, each when there is one,
// else the normal one. Every picture sits at the middle of the control; only the shown one is
// visible. Any picture but the normal one may be null.
#pragma once

#include "engine/Node.h"

namespace eng {

inline void showStatePicture(const Node& control, bool enabled, bool pressed, Node* normal,
                             Node* pressedPicture, Node* disabled) {
    Node* shown = normal;
    if (!enabled) {
        if (disabled)
            shown = disabled;
    } else if (pressed && pressedPicture) {
        shown = pressedPicture;
    }
    const Vec2 middle(control.getContentSize().width / 2, control.getContentSize().height / 2);
    for (Node* picture : {normal, pressedPicture, disabled}) {
        if (!picture)
            continue;
        picture->setAnchorPoint(anchor::Middle);
        picture->setPosition(middle);
        picture->setVisible(picture == shown);
    }
}

}  // namespace eng
