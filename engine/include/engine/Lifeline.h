// A liveness token: an object that hands out callbacks keeps a Lifeline as a member; each
// callback keeps a watch() and runs only while the watch has not expired. The token dies with
// its holder, so nothing needs clearing by hand. Check watches on the main thread.
#pragma once

#include <memory>

namespace eng {

class Lifeline {
public:
    Lifeline() : token_(std::make_shared<char>()) {}
    // A copy is a new holder with its own life, never an alias of the old one.
    Lifeline(const Lifeline&) : Lifeline() {}
    Lifeline& operator=(const Lifeline&) { return *this; }

    std::weak_ptr<const void> watch() const { return token_; }

private:
    std::shared_ptr<char> token_;
};

}  // namespace eng
