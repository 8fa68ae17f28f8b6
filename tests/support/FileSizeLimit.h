// Soft resource limits of this process, lowered while a guard lives: the size of files it writes
// (as a full disk would cap them) and the descriptors it may hold open.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <csignal>

namespace testkit {

class SoftLimit {
public:
    // Never raised above what it is.
    SoftLimit(int resource, rlim_t soft) : resource_(resource) {
        getrlimit(resource_, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min(soft, saved_.rlim_cur);
        setrlimit(resource_, &lowered);
    }
    ~SoftLimit() { setrlimit(resource_, &saved_); }
    SoftLimit(const SoftLimit&) = delete;
    SoftLimit& operator=(const SoftLimit&) = delete;

private:
    int resource_;
    rlimit saved_{};
};

// A write past the cap fails part-way (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : limit_(RLIMIT_FSIZE, bytes) {
        std::signal(SIGXFSZ, SIG_IGN);
    }

private:
    SoftLimit limit_;
};

// Opening one descriptor more than `count` fails (EMFILE).
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t count) : limit_(RLIMIT_NOFILE, count) {}

private:
    SoftLimit limit_;
};

}  // namespace testkit
