// The property-list reader over any bytes; a document it reads must write out and read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Plist.h"
#include "Quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool silenced = (fuzz::quiet(), true);
    (void)silenced;
    eng::Value root;
    std::string error;
    if (!eng::plist::parse(reinterpret_cast<const char*>(data), size, "fuzz", root, error))
        return 0;
    if (root.getType() != eng::Value::Type::Map)
        return 0;
    const std::string text = eng::plist::serialize(root.asValueMap());
    eng::Value again;
    if (!eng::plist::parse(text.data(), text.size(), "fuzz again", again, error))
        std::abort();  // the writer produced a document its own reader refuses
    return 0;
}
