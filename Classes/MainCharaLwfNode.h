// MainCharaLwfNode: the boy's face on the petting screen, an LWF animation that remembers the
// file it was made from, so the screen can tell whether a requested face is already shown.
// The caller positions it, fits it (FitForHeight) and adds it; it plays on its own from then on.
// Main thread only.
#pragma once

#include <string>

#include "engine/LwfNode.h"

class MainCharaLwfNode : public eng::LwfNode {
public:
    // Null for a null or empty path and when the file can't be loaded (the engine logs why).
    static MainCharaLwfNode* create(const char* path);

    // Exactly the path given to create.
    virtual std::string getNowFile() const;

    ~MainCharaLwfNode() override = default;

private:
    MainCharaLwfNode() = default;

    std::string nowFile;
};
