/*
 * Builds a node from an animation file and remembers the path; a node that fails to load is
 * deleted before autorelease takes it over.
 */
#include "MainCharaLwfNode.h"

#include <new>

MainCharaLwfNode* MainCharaLwfNode::create(const char* path) {
    if (!path || !*path)
        return nullptr;
    MainCharaLwfNode* node = new (std::nothrow) MainCharaLwfNode();
    if (!node || !node->initWithFile(path)) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    node->nowFile = path;
    return node;
}

std::string MainCharaLwfNode::getNowFile() const {
    return nowFile;
}
