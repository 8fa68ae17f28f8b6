/*
 * Turns asset names into full paths, reads whole files under a byte limit, parses property lists
 * from them and replaces files atomically. Reads meet in readBytes, which readString and the plist
 * loaders wrap; it puts the asset root in front of relative names, so the root has to be set
 * before they are used. Writes meet in writeFileAtomic, which takes absolute paths only and
 * consults neither stored directory. The shared instance holds both directory strings, filled by
 * the setters and emptied by reset(). Failures come back as a return value with an optional reason
 * text and, for most reads, an optional fault kind.
 */
#include "engine/FileUtils.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "Plist.h"
#include "engine/Log.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::string withReason(const std::string& what, int err) {
    return what + ": " + std::strerror(err);
}

// Makes the path absolute and ends it in '/', so that a file name can be appended directly: in
// /home/app, "data/../res" becomes "/home/app/res/".
std::string asDirectory(const std::string& dir) {
    // Empty stays empty for the setters to reject; it also keeps back() below from running on an
    // empty string.
    if (dir.empty())
        return dir;
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    // lexically_normal works on the text alone, so the directory need not exist yet.
    std::string out = ec ? dir : absolute.lexically_normal().string();
    if (out.back() != '/')
        out += '/';
    return out;
}

// "/a/b.txt" gives "/a", "/b.txt" gives "/" and a bare "b.txt" gives ".".
std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// write() may accept fewer bytes than it was offered, so the loop advances by what was taken until
// nothing is left. On false, errno still holds the cause for the caller.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a directory (EINVAL).
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Failure only warns: the rename has already happened by now, so the new content is in place
    // either way.
    if (fd < 0 || (::fsync(fd) != 0 && errno != EINVAL)) {
        ENG_LOG_WARN("%s", withReason("cannot sync directory " + dir, errno).c_str());
    }
    if (fd >= 0)
        ::close(fd);
}

// A write killed part-way leaves its temporary file behind, and nobody else renames it: a good
// write of the same target removes those whose writer process is gone. A live writer's file
// (another process, or another thread of this one) stays.
void removeStaleTemporaries(const std::string& path) {
    const fs::path target(path);
    const std::string prefix = target.filename().string() + ".tmp.";
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(target.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0)
            continue;
        // "<pid>.<n>" after the prefix.
        const char* rest = name.c_str() + prefix.size();
        char* end = nullptr;
        // For the target save.plist, "save.plist.tmp.4242.7" yields pid 4242 with `end` at the
        // second dot.
        const long pid = std::strtol(rest, &end, 10);
        // Zero and negative numbers must not reach kill(), where they address process groups, and
        // larger ones would not survive the cast to pid_t. Our own pid may belong to another
        // thread that is still writing.
        if (end == rest || *end != '.' || pid <= 0 || pid > INT32_MAX || pid == ::getpid())
            continue;
        // Signal 0 delivers nothing and only asks whether the process exists; EPERM means that it
        // does but belongs to another user.
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)
            continue;
        std::error_code kind;
        // symlink_status does not follow links, so a link or directory with a matching name is
        // left alone.
        if (entry.symlink_status(kind).type() == fs::file_type::regular &&
            fs::remove(entry.path(), kind)) {
            ENG_LOG_DEBUG("removed %s left by a write that did not end", entry.path().c_str());
        }
    }
}

void setError(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
}

}  // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

FileUtils::FileUtils() = default;

// With the root empty, relative names are left unchanged and so resolve against the working
// directory.
void FileUtils::reset() {
    assetRoot_.clear();
    writablePath_.clear();
}

// The new root is stored before it is checked, so it stays in effect even when this returns false.
bool FileUtils::setAssetRoot(const std::string& dir) {
    assetRoot_ = asDirectory(dir);
    std::error_code ec;
    if (assetRoot_.empty() || !fs::is_directory(assetRoot_, ec)) {
        ENG_LOG_ERROR("asset root %s is not a directory", dir.c_str());
        return false;
    }
    return true;
}

bool FileUtils::setWritablePath(const std::string& dir) {
    writablePath_ = asDirectory(dir);
    if (writablePath_.empty()) {
        ENG_LOG_ERROR("writable directory is empty");
        return false;
    }
    std::error_code ec;
    // Creates missing parents too; a directory that already exists is not an error.
    fs::create_directories(writablePath_, ec);
    if (ec || !fs::is_directory(writablePath_, ec)) {
        ENG_LOG_ERROR("writable directory %s cannot be created: %s", writablePath_.c_str(),
                      ec ? ec.message().c_str() : "a file is in the way");
        return false;
    }
    return true;
}

// Only joins text and does not check that the file exists. An empty name stays empty instead of
// turning into the root directory itself.
std::string FileUtils::fullPathForFilename(const std::string& path) const {
    if (path.empty() || path.front() == '/')
        return path;
    return assetRoot_ + path;
}

bool FileUtils::isFileExist(const std::string& path) const {
    struct stat st {};
    std::string full = fullPathForFilename(path);
    // stat() follows links, so a link to a regular file counts, while a directory does not.
    return !full.empty() && ::stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// Opens first and then inspects the descriptor, so the type and size checks apply to the very file
// that is read even if the path is replaced meanwhile. On failure `out` is empty, whatever had
// been read before.
bool FileUtils::readBytes(const std::string& path, std::vector<unsigned char>& out,
                          std::string* error, size_t maxBytes, ReadFault* fault) const {
    out.clear();
    setError(error, "");
    std::string full = fullPathForFilename(path);
    auto failed = [&](ReadFault kind, std::string reason) {
        out.clear();
        if (fault)
            *fault = kind;
        setError(error, std::move(reason));
        return false;
    };
    // Used both for the size known up front and for a file that outgrows the limit during the
    // read. It logs only when the caller gave no `fault` to learn the cause from.
    auto tooLargeToRead = [&] {
        std::string reason =
            full + ": larger than " + std::to_string(maxBytes) + " bytes, not read";
        if (!fault)
            ENG_LOG_WARN("%s", reason.c_str());
        return failed(ReadFault::NotAFile, std::move(reason));
    };
    if (fault)
        *fault = ReadFault::None;
    // O_NONBLOCK: a FIFO in place of a file must not hang the main thread; regular files ignore it.
    int fd = ::open(full.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // Saved because the lstat() below may overwrite errno.
        const int err = errno;
        struct stat link {};
        // open() follows the link and reports its target as missing, while lstat() looks at the
        // link itself. If that succeeds, the name does exist, which is not the same as a missing
        // file.
        if (err == ENOENT && ::lstat(full.c_str(), &link) == 0)
            return failed(ReadFault::NotAFile, full + ": a symbolic link to nothing");
        if (err == ENOENT || err == ENOTDIR)
            return failed(ReadFault::Missing, withReason(full, err));
        if (err == ELOOP || err == ENXIO)
            return failed(ReadFault::NotAFile, withReason(full, err));
        return failed(ReadFault::CannotRead, withReason(full, err));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        return failed(ReadFault::CannotRead, withReason(full, err));
    }
    // A directory opens without error for reading, so it has to be turned away here. The error
    // numbers only supply the wording of the reason.
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        return failed(ReadFault::NotAFile, withReason(full, S_ISDIR(st.st_mode) ? EISDIR : EINVAL));
    }
    // A file of exactly maxBytes is still accepted.
    if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        ::close(fd);
        return tooLargeToRead();
    }
    // The size only saves reallocations; the loop reads until end of file, whatever length was
    // reported.
    out.reserve(static_cast<size_t>(st.st_size));
    unsigned char buf[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int err = errno;
            ::close(fd);
            return failed(ReadFault::CannotRead, withReason(full, err));
        }
        // The file may grow while it is read.
        if (out.size() + static_cast<size_t>(n) > maxBytes) {
            ::close(fd);
            return tooLargeToRead();
        }
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    return true;
}

// A failed read and an empty file both give ""; use readBytes where the difference matters.
std::string FileUtils::readString(const std::string& path) const {
    std::vector<unsigned char> bytes;
    if (!readBytes(path, bytes))
        return "";
    return std::string(bytes.begin(), bytes.end());
}

namespace {

// Reads `path` as a plist whose root must be of `wanted` kind. With `fault` given the caller
// reports, and nothing is logged; with `error` given, a malformed file is not logged either.
Value readPlist(const FileUtils& files, const std::string& path, Value::Type wanted,
                std::string* error, FileUtils::ReadFault* fault) {
    using Fault = FileUtils::ReadFault;
    setError(error, "");
    std::vector<unsigned char> bytes;
    std::string reason;
    // readBytes also sets `fault` to None at its start, so a value left from an earlier call
    // cannot survive a success.
    if (!files.readBytes(path, bytes, &reason, FileUtils::kMaxPropertyListBytes, fault)) {
        setError(error, reason);
        return Value();
    }
    auto malformed = [&](std::string text) {
        if (fault)
            *fault = Fault::Malformed;
        setError(error, std::move(text));
        return Value();
    };
    std::string full = files.fullPathForFilename(path);
    // Stays true for zero bytes as well as for whitespace alone, so both are reported as an empty
    // file before the parser runs.
    bool blank = true;
    for (unsigned char c : bytes) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            blank = false;
            break;
        }
    }
    if (blank)
        return malformed(full + ": empty file");
    Value root;
    if (!plist::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), full, root,
                      reason)) {
        if (!fault && !error)  // a caller that takes the reason reports it
            ENG_LOG_WARN("%s: not a property list: %s", full.c_str(), reason.c_str());
        return malformed(full + ": " + reason);
    }
    // A well-formed file can still have the wrong root: an array read through getValueMapFromFile
    // ends here.
    if (root.getType() != wanted) {
        return malformed(full + (wanted == Value::Type::Map ? ": root is not a dictionary"
                                                            : ": root is not an array"));
    }
    return root;
}

}  // namespace

// `error` ends up empty on success and filled on failure, so it or `fault` tells whether the file
// was usable.
ValueMap FileUtils::getValueMapFromFile(const std::string& path, std::string* error,
                                        ReadFault* fault) const {
    Value root = readPlist(*this, path, Value::Type::Map, error, fault);
    return std::move(root.asValueMap());
}

// Passes no `fault`, so an oversized file is logged, and a parse failure too when `error` is null.
ValueVector FileUtils::getValueVectorFromFile(const std::string& path, std::string* error) const {
    Value root = readPlist(*this, path, Value::Type::Vector, error, nullptr);
    return std::move(root.asValueVector());
}

bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& path,
                                    std::string* error) const {
    std::string text = plist::serialize(dict);
    return writeFileAtomic(path, text.data(), text.size(), error);
}

// Writes a temporary file beside the target, syncs and closes it, then renames it over the target,
// so a reader sees either the old content or the new, whole. The sync must come before the rename,
// or a crash could leave the new name on data that never reached the disk. A failure up to and
// including the rename leaves the old file as it was.
bool FileUtils::writeFileAtomic(const std::string& path, const void* data, size_t size,
                                std::string* error) const {
    setError(error, "");
    auto failed = [&](std::string reason) {
        ENG_LOG_WARN("write failed: %s", reason.c_str());
        setError(error, std::move(reason));
        return false;
    };
    if (path.empty() || path.front() != '/' || path.back() == '/') {
        return failed("\"" + path + "\" is not an absolute file path");
    }

    // Each write has a temporary file of its own, so two writers (two processes on one
    // directory) never rename each other's half-written bytes; O_EXCL makes sure the name was
    // free (no symlink, no other writer's file), so the bytes land in a file of our own.
    static std::atomic<unsigned> serial{0};
    std::string tmp;
    int fd = -1;
    // Only a taken name is worth another try, and the serial moves on each time: process 4242
    // tries ".tmp.4242.0", then ".tmp.4242.1". Other errors end the loop with errno intact for the
    // message.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(serial++);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return failed(withReason("cannot create " + tmp, errno));

    // Null while all is well; otherwise it names the first step that failed.
    const char* what = nullptr;
    if (!writeAll(fd, static_cast<const char*>(data), size)) {
        what = "cannot write ";
    } else if (::fsync(fd) != 0) {
        what = "cannot sync ";
    }
    // Saved before close() can change errno; the value matters only if `what` is set.
    int err = errno;
    // close() can be the first to report a deferred write error.
    if (::close(fd) != 0 && !what) {
        what = "cannot close ";
        err = errno;
    }
    if (what) {
        ::unlink(tmp.c_str());
        return failed(withReason(what + tmp, err));
    }
    // Both names are in the same directory, which lets rename() swap the file in as one step.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        err = errno;
        ::unlink(tmp.c_str());
        return failed(withReason("cannot replace " + path, err));
    }
    // From here on the write counts as done: trouble in syncing or tidying does not change the
    // result.
    syncDirectory(parentDirectory(path));
    removeStaleTemporaries(path);
    return true;
}

}  // namespace eng
