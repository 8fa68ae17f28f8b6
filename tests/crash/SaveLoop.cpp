// save_loop DIR: saves "data.plist" in DIR over and over, each time a new whole state, for the
// test that kills it at random moments. It goes on from the state the file holds (0 without
// one), prints each state's number on stdout once its save succeeded, and exits 1 at the first
// save that fails.
#include <cstdio>
#include <string>

#include "DataManager.h"
#include "SaveLoopState.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: save_loop DIR\n");
        return 2;
    }
    eng::setStderrLevel(eng::LogLevel::Warn);
    if (!eng::FileUtils::getInstance().setWritablePath(argv[1]))
        return 2;
    DataManager* data = DataManager::getInstance();
    data->setTutorialState(35);
    data->setOpFlg(1);
    data->load();
    const bool saved =
        eng::FileUtils::getInstance().isFileExist(argv[1] + std::string("/data.plist"));
    for (int n = saved ? data->getCoin() + 1 : 1;; ++n) {
        saveloop::saveState(data, n);
        if (data->lastSaveFailed())
            return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
}
