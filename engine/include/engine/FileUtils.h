// Files: the read-only asset root, the writable directory, property lists, atomic writes.
// Relative paths are resolved against the asset root; absolute paths are taken as they are.
// Every write goes to a temporary file beside the target, is flushed and fsynced, then renamed
// over the target, so a failed or interrupted write leaves the old file whole.
#pragma once

#include <string>
#include <vector>

#include "engine/Value.h"

namespace eng {

class FileUtils {
public:
    static FileUtils& getInstance();

    void setAssetRoot(const std::string& dir);
    const std::string& getAssetRoot() const { return assetRoot_; }
    // Ends with '/'. Created when missing.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return writablePath_; }

    std::string fullPathForFilename(const std::string& path) const;
    bool isFileExist(const std::string& path) const;

    // Whole-file reads; false (and an error text) when the file can't be read.
    bool readBytes(const std::string& path, std::vector<unsigned char>& out,
                   std::string* error = nullptr) const;
    std::string readString(const std::string& path) const;

    // XML property lists. A missing file, a parse error or the wrong root yields an empty result;
    // `error` (when given) then says why, and stays empty on success.
    ValueMap getValueMapFromFile(const std::string& path, std::string* error = nullptr) const;
    ValueVector getValueVectorFromFile(const std::string& path,
                                       std::string* error = nullptr) const;
    // Writes a dictionary as an XML property list that standard plist tools read back.
    bool writeValueMapToFile(const ValueMap& dict, const std::string& path,
                             std::string* error = nullptr) const;

    // Atomic whole-file write (temporary file, fsync, rename).
    bool writeFileAtomic(const std::string& path, const void* data, size_t size,
                         std::string* error = nullptr) const;

private:
    FileUtils();
    std::string assetRoot_;
    std::string writablePath_;
};

}  // namespace eng
