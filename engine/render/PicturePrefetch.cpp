#include "engine/render/PicturePrefetch.h"

#include <new>
#include <system_error>

#include "engine/core/FileUtils.h"

#include "engine/platform/Threads.h"

namespace eng {

PicturePrefetch& PicturePrefetch::instance() {
    static PicturePrefetch prefetch;
    return prefetch;
}

PicturePrefetch::~PicturePrefetch() { finish(); }

void PicturePrefetch::start(std::vector<File> files, unsigned workers) {
    finish();
    // Without threads nothing is queued: the cache decodes each picture when it is first asked.
    if (!kThreadsAvailable) return;
    std::lock_guard<std::mutex> lock(_mutex);
    _jobs.clear();
    _jobs.reserve(files.size());
    for (File& f : files) {
        Job job;
        job.file = std::move(f);
        _jobs.push_back(std::move(job));
    }
    _next = 0;
    _stopping = false;
    _decoded = _taken = 0;
    if (workers == 0) workers = 1;
    if (workers > _jobs.size()) workers = unsigned(_jobs.size());
    // A thread that cannot be made (no address space left) is no error: what no worker
    // decodes, `take` decodes on the caller's thread.
    try {
        for (unsigned i = 0; i < workers; ++i) _workers.emplace_back([this] { work(); });
    } catch (const std::system_error&) {
    }
}

void PicturePrefetch::decode(Job& job, const std::string& path) {
    // Nothing may leave a worker: a picture that finds no memory is one that did not decode.
    try {
        decodeFile(job, path);
    } catch (const std::bad_alloc&) {
        job.decoded = Decoded();
        job.outcome = Outcome::Damaged;
        job.why = "not enough memory to decode it";
    }
}

void PicturePrefetch::decodeFile(Job& job, const std::string& path) {
    // By path: workers never touch the search paths, which the main thread may change meanwhile.
    std::vector<unsigned char> data;
    if (!FileUtils::readPath(path, data, job.why)) {
        job.outcome = Outcome::Unreadable;
        return;
    }
    // The GL's own limit is learnt on the main thread while this runs; `take` and the upload
    // apply it.
    Decoded& out = job.decoded;
    if (!out.image.initWithPngData(data.data(), data.size(), &job.why, Image::kMaxSide)) {
        job.outcome = Outcome::Damaged;
        return;
    }
    job.outcome = Outcome::Decoded;
    // No other thread sees these textures until they are taken.
    auto made = [](RefPtr<Texture2D>& slot) {
        Texture2D* t = new Texture2D();
        slot = t;
        t->release();
        return t;
    };
    made(out.texture)->prepare(out.image, job.file.atlasPage ? Texture2D::Layout::AtlasPage : Texture2D::Layout::MayBePieced,
                               Image::kMaxSide);
    // Frames read the page's premultiplied pixels, as they would on the main thread.
    out.frames.resize(job.file.frames.size());
    for (size_t i = 0; i < job.file.frames.size(); ++i) {
        const Frame& f = job.file.frames[i];
        if (!made(out.frames[i])->prepareFrame(out.image, f.x, f.y, f.width, f.height)) out.frames[i].reset();
    }
}

void PicturePrefetch::work() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stopping) {
        while (_next < _jobs.size() && _jobs[_next].state != State::Queued) ++_next;
        if (_next >= _jobs.size()) break;
        Job& job = _jobs[_next];  // _jobs is not resized while workers run
        job.state = State::Decoding;
        const std::string path = job.file.path;
        lock.unlock();
        decode(job, path);
        lock.lock();
        job.state = State::Done;
        ++_decoded;
        _done.notify_all();
    }
}

PicturePrefetch::Outcome PicturePrefetch::take(const std::string& name, const std::string& path, Decoded& decoded,
                                               std::string& why) {
    std::unique_lock<std::mutex> lock(_mutex);
    Job* job = nullptr;
    for (Job& j : _jobs)
        if (j.file.name == name && j.file.path == path && j.state != State::Taken) {
            job = &j;
            break;
        }
    if (!job) return Outcome::NotPrefetched;
    if (job->state == State::Queued) {
        // No worker has reached it: decoding it here is quicker than waiting.
        job->state = State::Decoding;
        lock.unlock();
        decode(*job, path);
        lock.lock();
        ++_decoded;
    } else {
        _done.wait(lock, [job] { return job->state == State::Done; });
    }
    job->state = State::Taken;
    ++_taken;
    Outcome outcome = job->outcome;
    why = std::move(job->why);
    if (outcome == Outcome::Decoded) {
        const int limit = Image::maxSide();
        const Image& image = job->decoded.image;
        if (image.width() > limit || image.height() > limit) {
            outcome = Outcome::Damaged;
            why = Image::sideLimitMessage(image.width(), image.height(), limit);
        } else {
            decoded = std::move(job->decoded);
        }
    }
    job->decoded = Decoded();
    return outcome;
}

void PicturePrefetch::finish() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stopping = true;
    }
    for (std::thread& t : _workers) t.join();
    std::lock_guard<std::mutex> lock(_mutex);
    _workers.clear();
    // A result taken inline is never left Decoding here: `take` runs on the thread calling this.
    _jobs.clear();
    _next = 0;
}

bool PicturePrefetch::running() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return !_workers.empty();
}

size_t PicturePrefetch::decodedCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _decoded;
}

size_t PicturePrefetch::takenCount() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _taken;
}

}  // namespace eng
