// Takes every free file descriptor of this process while it lives, as a burst of downloads can:
// opens and sockets fail with EMFILE. The soft limit is lowered first so that takes few. Meant
// for a forked child that does only the work under test.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "FileSizeLimit.h"

namespace testkit {

class DescriptorsHeld {
public:
    DescriptorsHeld() : limit_(std::in_place, RLIMIT_NOFILE, 256) {
        for (int fd; (fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC)) >= 0;)
            held_.push_back(fd);
    }
    ~DescriptorsHeld() { release(); }
    DescriptorsHeld(const DescriptorsHeld&) = delete;
    DescriptorsHeld& operator=(const DescriptorsHeld&) = delete;

    void release() {
        for (int fd : held_)
            ::close(fd);
        held_.clear();
        limit_.reset();
    }

private:
    std::optional<SoftLimit> limit_;
    std::vector<int> held_;
};

}  // namespace testkit
