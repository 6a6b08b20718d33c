#include "drawing/picture_cache.h"

#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "drawing/bitmap.h"
#include "drawing/fingerprint.h"
#include "drawing/gdiplus_session.h"
#include "drawing/graphics.h"

namespace drawing {

namespace {

// More than the skins use at once (background, caption glyphs, check boxes, arrows, icons), so the
// cache never churns; past it, the picture unused longest that nobody holds goes.
constexpr size_t kept_pictures = 48;
constexpr int as_decoded = 0;  // the width and height of an entry kept at the picture's own size

struct Entry {
    std::uint64_t key;  // the encoded picture's fingerprint
    int width, height;
    std::shared_ptr<const Image> image;
    uint64_t last_use;
};

struct Cache {
    // The entries, and a decode under way: a paint that asks for a picture being prepared waits for
    // it rather than decoding it a second time.
    std::mutex lock;
    std::vector<Entry> pictures;
    uint64_t next_use = 0;
};

Cache& cache() {
    static Cache kept;
    return kept;
}

Image decoded(std::span<const uint8_t> bytes, int width, int height) {
    if (width == as_decoded && height == as_decoded) return Image::from_bytes(bytes);
    Image source = Image::from_bytes(bytes);
    Bitmap scaled(width, height);
    if (source && scaled) {
        Graphics surface(scaled);
        surface.set_interpolation_mode(gp::InterpolationModeHighQualityBicubic);
        surface.set_pixel_offset_mode(gp::PixelOffsetModeHalf);
        surface.draw_image(source, gp::RectF(0, 0, static_cast<float>(width), static_cast<float>(height)));
    }
    return scaled;
}

// Makes room for one more entry; entries that someone still holds are never let go.
void make_room(std::vector<Entry>& pictures) {
    if (pictures.size() < kept_pictures) return;
    auto unused_longest = pictures.end();
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        if (it->image.use_count() == 1 && (unused_longest == pictures.end() || it->last_use < unused_longest->last_use))
            unused_longest = it;
    if (unused_longest != pictures.end()) pictures.erase(unused_longest);
}

CachedPicture picture_at(std::span<const uint8_t> bytes, int width, int height) {
    const std::uint64_t key = Fingerprint().add(bytes).value();
    Cache& c = cache();
    std::lock_guard hold(c.lock);
    for (Entry& p : c.pictures)
        if (p.key == key && p.width == width && p.height == height) {
            p.last_use = ++c.next_use;
            return CachedPicture(p.image);
        }
    make_room(c.pictures);
    c.pictures.push_back({key, width, height, std::make_shared<const Image>(decoded(bytes, width, height)),
                          ++c.next_use});
    return CachedPicture(c.pictures.back().image);
}

// Pictures asked for ahead of the paint that needs them, decoded and scaled on a thread of their own
// while the program goes on with its start. The thread ends when nothing is left to do.
class Preparer {
public:
    ~Preparer() {
        {
            std::lock_guard hold(lock_);
            stopping_ = true;
        }
        if (thread_.joinable()) thread_.join();
    }

    void add(std::vector<uint8_t> bytes, int width, int height) {
        std::lock_guard hold(lock_);
        jobs_.push_back({std::move(bytes), width, height});
        if (running_) return;
        if (thread_.joinable()) thread_.join();  // one that found nothing more to do
        running_ = true;
        thread_ = std::thread([this] { run(); });
    }

private:
    struct Job {
        std::vector<uint8_t> bytes;
        int width, height;
    };

    void run() {
        const GdiplusUse gdiplus;
        for (;;) {
            Job job;
            {
                std::lock_guard hold(lock_);
                if (jobs_.empty() || stopping_) {
                    running_ = false;
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            (void)picture_at(job.bytes, job.width, job.height);
        }
    }

    std::mutex lock_;
    std::deque<Job> jobs_;
    bool running_ = false, stopping_ = false;
    std::thread thread_;
};

Preparer& preparer() {
    cache();  // made first, so that it outlives the preparer's thread
    static Preparer kept;
    return kept;
}

}  // namespace

CachedPicture cached_picture(std::span<const uint8_t> bytes, int width, int height) {
    // One empty picture for every such size, held here like the cached ones.
    static const auto nothing = std::make_shared<const Image>();
    if (width <= 0 || height <= 0) return CachedPicture(nothing);
    return picture_at(bytes, width, height);
}

CachedPicture cached_picture(std::span<const uint8_t> bytes) { return picture_at(bytes, as_decoded, as_decoded); }

void prepare_picture(std::span<const uint8_t> bytes, int width, int height) {
    if (width <= 0 || height <= 0 || bytes.empty()) return;
    preparer().add(std::vector<uint8_t>(bytes.begin(), bytes.end()), width, height);
}

void prepare_picture(std::span<const uint8_t> bytes) {
    if (!bytes.empty()) preparer().add(std::vector<uint8_t>(bytes.begin(), bytes.end()), as_decoded, as_decoded);
}

}  // namespace drawing
