#include "engine/ImageFileWriter.h"

#include <cstdlib>

#include "engine/MainThreadQueue.h"

namespace eng {

namespace {

std::string decodeAndSave(const ImageFileWriter::Job& job) {
    Image image;
    std::string error;
    if (image.initWithImageData(reinterpret_cast<const unsigned char*>(job.bytes.data()),
                                job.bytes.size(), &error, job.maxPixels)) {
        image.saveToFile(job.path, &error, job.format);
    }
    return error;
}

}  // namespace

ImageFileWriter& ImageFileWriter::getInstance() {
    // Stopped at exit, so that no job is mid-way while the program's statics go.
    static ImageFileWriter* instance = [] {
        auto* writer = new ImageFileWriter();
        std::atexit([] { delete instance; });
        return writer;
    }();
    return *instance;
}

ImageFileWriter::ImageFileWriter() : worker_([this] { run(); }) {}

ImageFileWriter::~ImageFileWriter() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    // Jobs not begun go here, on the caller's thread, with the objects their callbacks hold.
    jobs_.clear();
}

void ImageFileWriter::write(Job job, Callback done) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.emplace_back(std::move(job), std::move(done));
    }
    wake_.notify_all();
}

void ImageFileWriter::run() {
    for (;;) {
        std::pair<Job, Callback> next;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_)
                return;
            next = std::move(jobs_.front());
            jobs_.pop_front();
        }
        std::string error = decodeAndSave(next.first);
        next.first = Job();  // the bytes go before the answer waits for a frame
        MainThreadQueue::post([done = std::move(next.second), error = std::move(error)] {
            if (done)
                done(error);
        });
    }
}

}  // namespace eng
