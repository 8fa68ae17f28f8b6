// The cross-promotion feed parser over any text. The manager keeps what feeds bring for the
// game's run, so each input starts from empty lists.
#include <cstddef>
#include <cstdint>
#include <string>

#include "DorvAdManager.h"
#include "Quiet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static DorvAdManager* const manager = (fuzz::quiet(), DorvAdManager::getInstance());
    manager->ads.clear();
    manager->banners.clear();
    manager->icons.clear();
    manager->popUp = PopUp();
    manager->readFeed(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
