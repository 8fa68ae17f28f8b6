#include "engine/Ref.h"

#include <algorithm>

namespace eng {
namespace {

// Never destroyed: objects still pending at exit stay reachable instead of leaking.
std::vector<Ref*>& pool() {
    static auto* objects = new std::vector<Ref*>();
    return *objects;
}

}  // namespace

Ref::~Ref() = default;

void Ref::retain() {
    ++refCount_;
}

void Ref::release() {
    if (--refCount_ == 0)
        delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* object) {
    pool().push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may free objects whose destructors autorelease others: drain until empty.
    while (!pool().empty()) {
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* object : batch)
            object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) {
    return std::find(pool().begin(), pool().end(), object) != pool().end();
}

}  // namespace eng
