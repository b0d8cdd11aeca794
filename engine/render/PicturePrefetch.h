// Decodes picture files on worker threads ahead of their first use, so a scene's pictures are
// ready when it is built (the title's decode while the GL context is being created). Reading,
// decoding and studying the pixels (Texture2D::prepare) happen off the main thread; the texture
// cache takes the prepared texture with its image from here and uploads it on the main thread.
//
// Each file is decoded once: the cache takes its result (waiting if a worker is on it, or
// decoding it itself if no worker has started it yet). `finish` stops the workers, joins them
// and drops what was not taken; every host calls it once the first scene is built, and on its
// error paths.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace eng {

class PicturePrefetch {
public:
    static PicturePrefetch& instance();
    ~PicturePrefetch();

    struct Frame {
        int x = 0, y = 0, width = 0, height = 0;  // pixels in the page, from its top-left corner
    };
    struct File {
        std::string name;  // the asset name the cache asks for
        std::string path;  // the file it was found at when the prefetch started
        bool atlasPage = false;     // prepared as a page (Texture2D::Layout::AtlasPage)
        std::vector<Frame> frames;  // a page's pictures, prepared with it
    };
    // What `take` hands over for a decoded file.
    struct Decoded {
        Image image;                // its premultiplied pixels
        RefPtr<Texture2D> texture;  // prepared from them, to be uploaded from `image`
        // A page's frames in the order given, each prepared (Texture2D::prepareFrame) and to be
        // attached to the page; null where a frame does not fit in the page.
        std::vector<RefPtr<Texture2D>> frames;
    };
    // Starts decoding `files` in order on up to `workers` threads (at least one). A prefetch
    // already running is finished first.
    void start(std::vector<File> files, unsigned workers);

    enum class Outcome {
        NotPrefetched,  // not in the list (or taken already, or found at another path now)
        Decoded,        // `decoded` holds the pixels and what was prepared from them
        Unreadable,     // the file could not be read; `why` says why
        Damaged,        // not a PNG or damaged; `why` says how, in the decoder's words
    };
    // The result for `name` found at `path`, moved out; waits while a worker decodes it.
    Outcome take(const std::string& name, const std::string& path, Decoded& decoded, std::string& why);

    // Stops the workers after the file at hand, joins them and drops every result not taken.
    void finish();
    bool running() const;
    // Files decoded since `start`, and results handed out by `take`.
    size_t decodedCount() const;
    size_t takenCount() const;

private:
    PicturePrefetch() = default;
    enum class State { Queued, Decoding, Done, Taken };
    struct Job {
        File file;
        State state = State::Queued;
        Outcome outcome = Outcome::NotPrefetched;
        Decoded decoded;
        std::string why;
    };
    void work();
    static void decode(Job& job, const std::string& path);
    static void decodeFile(Job& job, const std::string& path);
    mutable std::mutex _mutex;
    std::condition_variable _done;
    std::vector<Job> _jobs;
    std::vector<std::thread> _workers;
    size_t _next = 0;
    bool _stopping = false;
    size_t _decoded = 0, _taken = 0;
};

}  // namespace eng
