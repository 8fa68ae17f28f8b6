// Files: the read-only asset root, the writable directory, property lists, atomic writes.
// Relative paths are resolved against the asset root; absolute paths are taken as they are.
// Every write goes to a temporary file beside the target, is flushed and fsynced, then renamed
// over the target, so a failed or interrupted write leaves the old file whole. Reads and writes
// are synchronous; failures answer empty or false, with the reason in `error` or the log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Value.h"

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    // Both directories are kept as absolute paths ending with '/'. Each setter logs and returns
    // false when the directory is unusable (the asset root missing, the writable directory not
    // creatable); the path is kept all the same, so that later reads and writes name it.
    bool setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return assetRoot_; }
    // Created (with its parents) when missing.
    bool setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writablePath_; }

    // Relative paths join the asset root; absolute paths and "" are returned as they are.
    std::string fullPathForFilename(const std::string& path) const;
    // True for a regular file (not a directory).
    bool isFileExist(const std::string& path) const;

    // Why a read failed, for callers that answer each cause differently (the save file).
    enum class ReadFault {
        None,
        Missing,     // nothing at the path
        CannotRead,  // a file there that could not be opened or read now (descriptors, I/O, access)
        // Nothing to read a file from: a directory, FIFO, socket or device, a symbolic link to
        // nothing or in a loop, or a file over the size asked for.
        NotAFile,
        Malformed,  // read whole, but empty, no property list, or of the wrong root
    };

    // Whole-file reads; false (and an error text) when the file can't be read or holds more
    // than `maxBytes`. When `fault` is given it says why and the caller reports: nothing is
    // logged.
    bool readBytes(const std::string& path, std::vector<unsigned char>& out,
                   std::string* error = nullptr, size_t maxBytes = SIZE_MAX,
                   ReadFault* fault = nullptr) const;
    std::string readString(const std::string& path) const;

    // Property lists larger than this are refused unread: no file of the game comes near it.
    static constexpr size_t kMaxPropertyListBytes = 16 * 1024 * 1024;

    // XML property lists. A missing file, a parse error, a file over kMaxPropertyListBytes or the
    // wrong root yields an empty result;
    // `error` (when given) then says why, and stays empty on success. A missing or empty file and
    // the wrong root fail quietly; a malformed file also logs a warning unless `error` is given
    // (the caller then reports it). The readers take plist
    // 1.0 as Apple and Python's plistlib write it: UTF-8 text, 64-bit integers (decimal or 0x
    // hex), reals, booleans; dates and data read as strings.
    // With `fault` given, nothing is logged either: the caller reports.
    ValueMap getValueMapFromFile(const std::string& path, std::string* error = nullptr,
                                 ReadFault* fault = nullptr) const;
    ValueVector getValueVectorFromFile(const std::string& path, std::string* error = nullptr) const;
    // Writes a dictionary as an XML property list (keys sorted) that standard plist tools read
    // back: well-formed XML 1.0 whatever the strings hold. Invalid UTF-8 becomes U+FFFD,
    // characters XML 1.0 cannot hold are left out (with a warning), and a carriage return is
    // written as a character reference so that it reads back as itself. Writes take an absolute
    // path (build it from getWritablePath()).
    bool writeValueMapToFile(const ValueMap& dict, const std::string& path,
                             std::string* error = nullptr) const;

    // Atomic whole-file write: a temporary file of this write's own ("<path>.tmp.<pid>.<n>",
    // created exclusively) beside the target, fsync, rename over the target, fsync of the
    // directory. Concurrent writers of one target each replace it whole; the last rename wins.
    // On failure the old file is untouched, the temporary file removed, and a warning names the
    // file and the cause. On success the temporary files of this target that writers killed
    // part-way left behind (their process is gone) are removed.
    bool writeFileAtomic(const std::string& path, const void* data, size_t size,
                         std::string* error = nullptr) const;

    // Tests: back to no asset root and no writable directory, as at start.
    void reset();

private:
    FileUtils();
    std::string assetRoot_;
    std::string writablePath_;
};

}  // namespace eng
