// Files: the read-only asset root, the writable directory, property lists, atomic writes.
// Relative paths are resolved against the asset root; absolute paths are taken as they are.
// Every write goes to a temporary file beside the target, is flushed and fsynced, then renamed
// over the target, so a failed or interrupted write leaves the old file whole. Reads and writes
// are synchronous; failures answer empty or false, with the reason in `error` or the log.
#pragma once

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

    // Whole-file reads; false (and an error text) when the file can't be read.
    bool readBytes(const std::string& path, std::vector<unsigned char>& out,
                   std::string* error = nullptr) const;
    std::string readString(const std::string& path) const;

    // XML property lists. A missing file, a parse error or the wrong root yields an empty result;
    // `error` (when given) then says why, and stays empty on success. A missing or empty file and
    // the wrong root fail quietly; a malformed file also logs a warning. The readers take plist
    // 1.0 as Apple and Python's plistlib write it: UTF-8 text, 64-bit integers (decimal or 0x
    // hex), reals, booleans; dates and data read as strings.
    ValueMap getValueMapFromFile(const std::string& path, std::string* error = nullptr) const;
    ValueVector getValueVectorFromFile(const std::string& path, std::string* error = nullptr) const;
    // Writes a dictionary as an XML property list (keys sorted) that standard plist tools read
    // back. Writes take an absolute path (build it from getWritablePath()).
    bool writeValueMapToFile(const ValueMap& dict, const std::string& path,
                             std::string* error = nullptr) const;

    // Atomic whole-file write: "<path>.tmp" beside the target, fsync, rename over the target,
    // fsync of the directory. One writer per target at a time. On failure the old file is
    // untouched, the temporary file removed, and a warning names the file and the cause.
    bool writeFileAtomic(const std::string& path, const void* data, size_t size,
                         std::string* error = nullptr) const;

private:
    FileUtils();
    std::string assetRoot_;
    std::string writablePath_;
};

}  // namespace eng
