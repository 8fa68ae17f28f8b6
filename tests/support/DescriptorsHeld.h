// Takes every free file descriptor of this process while it lives, as a burst of downloads can:
// opens and sockets fail with EMFILE. The soft limit is lowered first so that takes few. Meant
// for a forked child that does only the work under test.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <vector>

namespace testkit {

class DescriptorsHeld {
public:
    DescriptorsHeld() {
        getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit low = saved_;
        if (low.rlim_cur > 256)
            low.rlim_cur = 256;
        setrlimit(RLIMIT_NOFILE, &low);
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
        setrlimit(RLIMIT_NOFILE, &saved_);
    }
    size_t count() const { return held_.size(); }

private:
    rlimit saved_{};
    std::vector<int> held_;
};

}  // namespace testkit
