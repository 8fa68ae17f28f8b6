/*
 * Makes a uniquely named directory, reads and writes files in it by name, and deletes it at the
 * end.
 */
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace testkit {

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/sorvel-test-XXXXXX";
    // mkdtemp replaces the X's inside `pattern` itself, so path_ gets the real name.
    if (mkdtemp(pattern.data()))
        path_ = pattern + "/";
    else
        ADD_FAILURE() << "cannot create a temporary directory from " << pattern;
}

TempDir::~TempDir() {
    if (path_.empty())
        return;
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ + name, std::ios::binary) << bytes;
}

std::string TempDir::read(const std::string& name) const {
    std::ifstream in(path_ + name, std::ios::binary);
    // A file that can't be opened reads as empty.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace testkit
