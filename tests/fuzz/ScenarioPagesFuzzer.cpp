// The scenario page reader over any file contents (held in memory, read through its path).
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "Config.h"
#include "Quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const int fd = (fuzz::quiet(), memfd_create("scenario.plist", MFD_CLOEXEC));
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    if (fd < 0 || ftruncate(fd, 0) != 0)
        return 0;
    if (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))
        return 0;
    Config::readScenarioPages(path, static_cast<int>(size % 3));
    return 0;
}
