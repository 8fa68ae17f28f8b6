// ImageFileWriter: decodes picture bytes and saves them as image files on a thread of its own, so
// that neither the decode nor the synced write of a file holds up a frame.
//
// Decisions a caller must know:
// - One job at a time, in the order they were given; each answer reaches its callback on the
//   main thread through eng::MainThreadQueue: empty when the file was written, else why not.
// - The path must be absolute and its folder must exist: the worker reads no engine state and
//   makes nothing but the file, whole or not at all (as Image::saveToFile writes it).
// - Destroying a writer waits for the job under way (which still answers), then stops; jobs not
//   begun never answer.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Image.h"

namespace eng {

class ImageFileWriter {
public:
    struct Job {
        std::vector<char> bytes;  // PNG or JPEG
        std::string path;
        ImageFormat format = ImageFormat::ByExtension;
        size_t maxPixels = 0;  // as Image::initWithImageData takes it
    };
    using Callback = std::function<void(const std::string& error)>;

    // The shared writer; its worker is stopped when the program exits.
    static ImageFileWriter& getInstance();

    ImageFileWriter();
    ~ImageFileWriter();
    ImageFileWriter(const ImageFileWriter&) = delete;
    ImageFileWriter& operator=(const ImageFileWriter&) = delete;

    void write(Job job, Callback done);

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::pair<Job, Callback>> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace eng
