/*
 * Reads and writes AVI movies whose one video stream is 8-bit, uncompressed or RLE8.
 * AviFrames::open walks the RIFF tree: hdrl supplies the format and palette, and movi supplies the
 * frame chunks of stream 0. It checks every frame up front, keeps the file's bytes, and records
 * each frame's offset and size. frame(n) then decodes into one buffer, continuing from the last
 * frame it decoded or starting again from black, since an RLE frame draws over the one before.
 * readAvi decodes every frame into an AviMovie, and aviFileBytes writes one back with an index.
 */
#include "platform/media/avi_file.h"

#include <algorithm>
#include <cstring>

#include "platform/gdi/dib.h"

namespace platform {

namespace {

constexpr int kMaxSide = 4096;
// Caps the decoded pixels of all frames together. Example: at 640 × 480 (307200 pixels) a movie
// may have 218 frames; a 219th is refused.
constexpr std::size_t kMaxTotalPixels = std::size_t{64} << 20;

// Callers check the bounds first. The top byte is widened before the shift so it never shifts into
// an int's sign bit.
std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// False when fewer than four bytes remain, so a tag test is also a bounds test.
bool tagIs(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

// Offsets count from the start of the whole file, not the enclosing list.
struct Chunk {
    std::size_t tag;  // offset of the four-letter tag
    std::size_t body; // offset of the data
    std::uint32_t size;
};

// The chunks of [begin, end); false when a chunk runs past the end.
bool listChunks(std::span<const std::uint8_t> b, std::size_t begin, std::size_t end,
                std::vector<Chunk>& out) {
    // Appends to out without clearing it. Any trailing bytes too few for a header are ignored.
    std::size_t at = begin;
    while (at + 8 <= end) {
        std::uint32_t size = le32(b, at + 4);
        // Comparing with the room left rather than adding to at keeps the test free of overflow.
        if (size > end - (at + 8)) return false;
        out.push_back({at, at + 8, size});
        // An odd body is followed by a pad byte. If that pad lies past end, at exceeds end and the
        // loop stops.
        at += 8 + static_cast<std::size_t>(size) + (size & 1);
    }
    return true;
}

const Chunk* findList(std::span<const std::uint8_t> b, const std::vector<Chunk>& chunks, const char* type) {
    for (const auto& c : chunks)
        if (tagIs(b, c.tag, "LIST") && c.size >= 4 && tagIs(b, c.body, type)) return &c;
    return nullptr;
}

const Chunk* findChunk(std::span<const std::uint8_t> b, const std::vector<Chunk>& chunks, const char* tag) {
    for (const auto& c : chunks)
        if (tagIs(b, c.tag, tag)) return &c;
    return nullptr;
}

// RLE8 over the previous frame (pixels a delta skips keep their colour); rows bottom-up. Without a
// frame it only checks that every code stays inside the picture, a run at a time.
bool decodeRle8(std::span<const std::uint8_t> src, int width, int height, std::uint8_t* frame) {
    // RLE8 starts at the bottom row, so y starts at the top-down index of the last row. The frame
    // is width bytes a row, top-down, with no padding. Example at width 4: the pair (3, 7) writes
    // 7 at x 0 to 2, and (0, 0) then moves up a row.
    int x = 0, y = height - 1; // y in top-down rows
    std::size_t i = 0;
    auto fits = [&](int count) { return y >= 0 && x + count <= width; };
    auto at = [&] { return frame + static_cast<std::size_t>(y) * width + x; };
    while (i + 2 <= src.size()) {
        std::uint8_t count = src[i], value = src[i + 1];
        i += 2;
        if (count > 0) {
            if (!fits(count)) return false;
            if (frame) std::memset(at(), value, count);
            x += count;
            continue;
        }
        switch (value) {
        // y may reach -1 after the top row; any pixels coded after that fail the fits check.
        case 0: // end of line
            x = 0;
            --y;
            break;
        case 1: // end of picture
            return true;
        case 2: // skip right and up
            if (i + 2 > src.size()) return false;
            x += src[i];
            y -= src[i + 1];
            i += 2;
            // As with an end of line, x may reach width and y may reach -1; only pixels drawn
            // there would be out of range.
            if (x > width || y < -1) return false;
            break;
        default: // literal run, padded to a whole word
            // Codes 1 and 2 are taken above, so a literal here is at least 3 bytes. Its pad byte
            // may lie past the data, which just ends the loop.
            if (i + value > src.size() || !fits(value)) return false;
            if (frame) std::memcpy(at(), src.data() + i, value);
            x += value;
            i += value + (value & 1);
            break;
        }
    }
    return true; // a frame may end without its end mark
}

// The product is 64-bit so long movies do not overflow, and the result is truncated. Example: 100
// frames at 66667 µs give 6666 ms.
std::uint32_t lengthOf(std::size_t frames, std::uint32_t microsecondsPerFrame) {
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(frames) * microsecondsPerFrame / 1000);
}

void appendTag(std::vector<std::uint8_t>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}
void append32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void append16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Begins a chunk and returns where its size goes.
std::size_t beginChunk(std::vector<std::uint8_t>& out, const char* tag, const char* listType = nullptr) {
    appendTag(out, tag);
    std::size_t at = out.size();
    append32(out, 0);
    if (listType) appendTag(out, listType);
    return at;
}
// The size covers the bytes after the size field, without the pad byte added after it, which keeps
// the next chunk on an even offset. Inner chunks must be ended before outer ones, since each size
// is measured up to the current end of out.
void endChunk(std::vector<std::uint8_t>& out, std::size_t sizeAt) {
    std::uint32_t size = static_cast<std::uint32_t>(out.size() - sizeAt - 4);
    for (int i = 0; i < 4; ++i)
        out[sizeAt + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    if (size & 1) out.push_back(0);
}

// Codes the top-down frame bottom row first. Runs of three or more, and the last one or two pixels
// of a row, become run pairs. Other pixels form literals, and a literal shorter than 3 bytes goes
// out as runs of 1, because absolute codes 1 and 2 mean end of picture and delta. Example row
// {5,5,5,5,9,8}: (4,5), (1,9), (1,8), then (0,0).
std::vector<std::uint8_t> encodeRle8(const std::vector<std::uint8_t>& frame, int width, int height) {
    std::vector<std::uint8_t> out;
    for (int y = height - 1; y >= 0; --y) {
        const std::uint8_t* row = frame.data() + static_cast<std::size_t>(y) * width;
        int x = 0;
        while (x < width) {
            int run = 1;
            while (x + run < width && run < 255 && row[x + run] == row[x])
                ++run;
            if (run >= 3 || width - x < 3) {
                out.push_back(static_cast<std::uint8_t>(run));
                out.push_back(row[x]);
                x += run;
                continue;
            }
            // A literal until the next run of three or more.
            int lit = 0;
            // A literal stops where a run of three begins, at the row's end, or at 255 bytes.
            while (x + lit < width && lit < 255) {
                if (x + lit + 2 < width && row[x + lit] == row[x + lit + 1] &&
                    row[x + lit] == row[x + lit + 2])
                    break;
                ++lit;
            }
            if (lit < 3) {
                for (int k = 0; k < lit; ++k) {
                    out.push_back(1);
                    out.push_back(row[x + k]);
                }
            } else {
                out.push_back(0);
                out.push_back(static_cast<std::uint8_t>(lit));
                out.insert(out.end(), row + x, row + x + lit);
                if (lit & 1) out.push_back(0);
            }
            x += lit;
        }
        out.push_back(0);
        out.push_back(0);
    }
    // The final pair written is the top row's end of line, (0, 0); changing its second byte makes
    // it (0, 1).
    out.back() = 1; // the last end of line becomes the end of the picture
    return out;
}

} // namespace

std::uint32_t AviMovie::lengthMs() const {
    return lengthOf(frames.size(), microsecondsPerFrame);
}

std::uint32_t AviFrames::lengthMs() const {
    return lengthOf(chunks_.size(), microsecondsPerFrame_);
}

const char* aviErrorText(AviError error) {
    switch (error) {
    case AviError::None:
        return "no error";
    case AviError::NotAvi:
        return "not an AVI file";
    case AviError::Truncated:
        return "the file is cut short or a chunk runs past its end";
    case AviError::NoVideo:
        return "no video stream";
    case AviError::BadFormat:
        return "the video is not 8-bit uncompressed or RLE8";
    case AviError::BadFrame:
        return "a frame is damaged";
    case AviError::TooLarge:
        return "the movie is larger than any the game shows";
    }
    return "unknown error";
}

// Starts from an empty object, so any failure leaves nothing open. The bytes become the movie's
// own only on success, and every recorded chunk offset points into them.
AviError AviFrames::open(std::vector<std::uint8_t> bytes) {
    *this = AviFrames{};
    const std::span<const std::uint8_t> b(bytes);
    if (b.size() < 12 || !tagIs(b, 0, "RIFF") || !tagIs(b, 8, "AVI ")) return AviError::NotAvi;
    // A RIFF length past the file's end is refused, not cut to the file.
    std::size_t end = 8 + static_cast<std::size_t>(le32(b, 4));
    if (end > b.size()) return AviError::Truncated;
    std::vector<Chunk> top;
    if (!listChunks(b, 12, end, top)) return AviError::Truncated;
    const Chunk* hdrl = findList(b, top, "hdrl");
    const Chunk* movi = findList(b, top, "movi");
    if (!hdrl || !movi) return AviError::NoVideo;

    std::vector<Chunk> headers;
    // The list's body starts with its four-byte type, which is skipped; listChunks already kept
    // the list inside the file.
    if (!listChunks(b, hdrl->body + 4, hdrl->body + hdrl->size, headers)) return AviError::Truncated;
    const Chunk* avih = findChunk(b, headers, "avih");
    if (!avih || avih->size < 40) return AviError::NoVideo;
    // The first stream must be the video.
    const Chunk* strl = findList(b, headers, "strl");
    if (!strl) return AviError::NoVideo;
    std::vector<Chunk> stream;
    if (!listChunks(b, strl->body + 4, strl->body + strl->size, stream)) return AviError::Truncated;
    const Chunk* strh = findChunk(b, stream, "strh");
    const Chunk* strf = findChunk(b, stream, "strf");
    // strh must reach its scale and rate fields at 20 and 24, and strf must hold a full 40-byte
    // bitmap header.
    if (!strh || strh->size < 36 || !tagIs(b, strh->body, "vids") || !strf || strf->size < 40)
        return AviError::NoVideo;

    AviFrames movie;
    const std::size_t bi = strf->body;
    // Bitmap header fields: width at 4, height at 8, bits per pixel at 14, compression at 16,
    // colours used at 32.
    const std::int32_t width = static_cast<std::int32_t>(le32(b, bi + 4));
    std::int32_t height = static_cast<std::int32_t>(le32(b, bi + 8));
    const std::uint16_t bits = le16(b, bi + 14);
    const std::uint32_t compression = le32(b, bi + 16);
    const std::uint32_t headerSize = le32(b, bi);
    std::uint32_t used = le32(b, bi + 32);
    // A negative height means rows stored top-down, which is accepted only for uncompressed
    // frames.
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (bits != 8 || (compression != BI_RGB && compression != BI_RLE8) ||
        (topDown && compression != BI_RGB) || headerSize < 40 || headerSize > strf->size)
        return AviError::BadFormat;
    if (width <= 0 || height <= 0) return AviError::BadFormat;
    if (width > kMaxSide || height > kMaxSide) return AviError::TooLarge;
    // Zero colours used means a full table; larger counts are cut to 256.
    if (used == 0 || used > 256) used = 256;
    if (headerSize + used * 4 > strf->size) return AviError::Truncated;
    for (std::uint32_t i = 0; i < used; ++i) {
        std::size_t at = bi + headerSize + i * 4;
        // The file stores each entry blue, green, red, which is RGBQUAD's own field order.
        movie.colours_[i] = RGBQUAD{b[at], b[at + 1], b[at + 2], 0};
    }
    movie.width_ = width;
    movie.height_ = height;
    movie.rle_ = compression == BI_RLE8;
    movie.topDown_ = topDown;
    const std::uint32_t scale = le32(b, strh->body + 20), rate = le32(b, strh->body + 24);
    // Scale over rate is seconds per frame. Example: scale 1 and rate 15 give 66666 µs. With no
    // rate, the main header's first field is used. More than 10 seconds a frame is refused.
    movie.microsecondsPerFrame_ =
        rate != 0 ? static_cast<std::uint32_t>(std::uint64_t{scale} * 1000000 / rate) : le32(b, avih->body);
    if (movie.microsecondsPerFrame_ == 0 || movie.microsecondsPerFrame_ > 10000000)
        return AviError::BadFormat;

    // Frames of stream 0, in file order, also inside "rec " lists. Each is checked here, so that a
    // damaged file is refused before any of it is shown; the limit on the decoded pixels keeps the
    // files readAvi takes whole.
    std::vector<Chunk> items;
    if (!listChunks(b, movi->body + 4, movi->body + movi->size, items)) return AviError::Truncated;
    const std::size_t pixels = static_cast<std::size_t>(width) * height;
    const std::uint32_t stride = dibStride(width, 8);
    // Indexed rather than iterated because a rec list's chunks are inserted right after it, so
    // they are visited next in file order, nested ones included. c is copied first because the
    // insert may reallocate items.
    for (std::size_t n = 0; n < items.size(); ++n) {
        const Chunk c = items[n];
        if (tagIs(b, c.tag, "LIST")) {
            if (c.size >= 4 && tagIs(b, c.body, "rec ")) {
                std::vector<Chunk> inner;
                if (!listChunks(b, c.body + 4, c.body + c.size, inner)) return AviError::Truncated;
                items.insert(items.begin() + static_cast<std::ptrdiff_t>(n) + 1, inner.begin(), inner.end());
            }
            continue;
        }
        // Stream 0's chunks are tagged starting with "00".
        if (b[c.tag] != '0' || b[c.tag + 1] != '0') continue; // another stream
        // Both endings are accepted whatever the stream's compression; the frame is decoded by the
        // format read from strf.
        const bool dib = b[c.tag + 2] == 'd' && (b[c.tag + 3] == 'b' || b[c.tag + 3] == 'c');
        if (!dib) continue; // palette changes and the like are not used by our files
        // Checked before the frame is added, against the total it would make.
        if ((movie.chunks_.size() + 1) * pixels > kMaxTotalPixels) return AviError::TooLarge;
        if (c.size != 0) {
            // An RLE frame is dry-run with no target, and an uncompressed one must hold every
            // padded row. An empty chunk passes because it repeats the frame before.
            const bool whole = movie.rle_ ? decodeRle8(b.subspan(c.body, c.size), width, height, nullptr)
                                          : c.size >= static_cast<std::size_t>(stride) * height;
            if (!whole) return AviError::BadFrame;
        }
        movie.chunks_.push_back({c.body, c.size});
    }
    if (movie.chunks_.empty()) return AviError::NoVideo;
    movie.bytes_ = std::move(bytes);
    *this = std::move(movie);
    return AviError::None;
}

// An RLE frame draws over current_ as it stands. Uncompressed rows are copied without their
// padding, flipped when the file is bottom-up.
void AviFrames::apply(const FrameChunk& chunk) {
    if (chunk.size == 0) return; // an empty chunk repeats the frame before
    const auto data = std::span<const std::uint8_t>(bytes_).subspan(chunk.at, chunk.size);
    if (rle_) {
        decodeRle8(data, width_, height_, current_.data());
        return;
    }
    const std::uint32_t stride = dibStride(width_, 8);
    for (int y = 0; y < height_; ++y) {
        const int row = topDown_ ? y : height_ - 1 - y;
        std::memcpy(current_.data() + static_cast<std::size_t>(y) * width_,
                    data.data() + static_cast<std::size_t>(row) * stride, static_cast<std::size_t>(width_));
    }
}

// n is clamped to the last frame, and decoded_ counts the chunks already applied to current_.
// Example: after frame(5), decoded_ is 6, so frame(6) applies one chunk and frame(5) applies none,
// while frame(3) clears to black and replays chunks 0 to 3. The returned buffer changes on the
// next call.
const std::vector<std::uint8_t>& AviFrames::frame(std::size_t n) {
    if (chunks_.empty()) return current_;
    n = std::min(n, chunks_.size() - 1);
    if (decoded_ == 0 || n + 1 < decoded_) {
        current_.assign(static_cast<std::size_t>(width_) * height_, 0);
        decoded_ = 0;
    }
    while (decoded_ <= n)
        apply(chunks_[decoded_++]);
    return current_;
}

AviError readAvi(std::span<const std::uint8_t> b, AviMovie& out) {
    AviFrames frames;
    // The bytes are copied, since open keeps its own; out is left untouched on any error.
    if (const AviError error = frames.open({b.begin(), b.end()}); error != AviError::None) return error;
    AviMovie movie;
    movie.width = frames.width();
    movie.height = frames.height();
    movie.microsecondsPerFrame = frames.microsecondsPerFrame();
    movie.colours = frames.colours();
    movie.frames.reserve(frames.frameCount());
    // Frames are asked for in order, so each step applies just one chunk.
    for (std::size_t n = 0; n < frames.frameCount(); ++n)
        movie.frames.push_back(frames.frame(n));
    out = std::move(movie);
    return AviError::None;
}

std::vector<std::uint8_t> aviFileBytes(const AviMovie& movie, bool rle) {
    const int w = movie.width, h = movie.height;
    const std::uint32_t stride = dibStride(w, 8);
    std::vector<std::vector<std::uint8_t>> coded;
    for (const auto& frame : movie.frames) {
        // Each frame is taken as width × height bytes, top-down. Uncompressed output is flipped to
        // bottom-up and padded to the stride.
        if (rle) {
            coded.push_back(encodeRle8(frame, w, h));
        } else {
            std::vector<std::uint8_t> bitsOut(static_cast<std::size_t>(stride) * h, 0);
            for (int y = 0; y < h; ++y)
                std::memcpy(bitsOut.data() + static_cast<std::size_t>(h - 1 - y) * stride,
                            frame.data() + static_cast<std::size_t>(y) * w, static_cast<std::size_t>(w));
            coded.push_back(std::move(bitsOut));
        }
    }
    // The largest coded frame goes into both headers as the suggested buffer size.
    std::size_t largest = 0;
    for (const auto& c : coded)
        largest = std::max(largest, c.size());
    const auto frameCount = static_cast<std::uint32_t>(movie.frames.size());

    std::vector<std::uint8_t> out;
    std::size_t riff = beginChunk(out, "RIFF", "AVI ");
    std::size_t hdrl = beginChunk(out, "LIST", "hdrl");
    std::size_t avih = beginChunk(out, "avih");
    append32(out, movie.microsecondsPerFrame);
    append32(out, 0);    // max bytes per second
    append32(out, 0);    // padding
    append32(out, 0x10); // has an index
    append32(out, frameCount);
    append32(out, 0); // initial frames
    append32(out, 1); // streams
    append32(out, static_cast<std::uint32_t>(largest));
    append32(out, static_cast<std::uint32_t>(w));
    append32(out, static_cast<std::uint32_t>(h));
    for (int i = 0; i < 4; ++i)
        append32(out, 0);
    endChunk(out, avih);
    std::size_t strl = beginChunk(out, "LIST", "strl");
    std::size_t strh = beginChunk(out, "strh");
    appendTag(out, "vids");
    appendTag(out, rle ? "mrle" : "DIB ");
    append32(out, 0);                          // flags
    append16(out, 0);                          // priority
    append16(out, 0);                          // language
    append32(out, 0);                          // initial frames
    // With a rate of 1000000, open reads scale × 1000000 / rate back as the same microseconds per
    // frame.
    append32(out, movie.microsecondsPerFrame); // scale / rate = seconds a frame
    append32(out, 1000000);
    append32(out, 0); // start
    append32(out, frameCount);
    append32(out, static_cast<std::uint32_t>(largest));
    append32(out, 0xFFFFFFFF); // quality
    append32(out, 0);          // sample size
    // The frame rectangle: left and top 0, right and bottom the size.
    append16(out, 0);
    append16(out, 0);
    append16(out, static_cast<std::uint16_t>(w));
    append16(out, static_cast<std::uint16_t>(h));
    endChunk(out, strh);
    std::size_t strf = beginChunk(out, "strf");
    // A 40-byte bitmap header with a positive height, so bottom-up rows, one plane, 8 bits, the
    // compression, the image size of an uncompressed frame, no resolution, and 256 colours used.
    append32(out, 40);
    append32(out, static_cast<std::uint32_t>(w));
    append32(out, static_cast<std::uint32_t>(h));
    append16(out, 1);
    append16(out, 8);
    append32(out, rle ? BI_RLE8 : BI_RGB);
    append32(out, static_cast<std::uint32_t>(stride) * h);
    append32(out, 0);
    append32(out, 0);
    append32(out, 256);
    append32(out, 0);
    for (const auto& c : movie.colours) {
        out.push_back(c.rgbBlue);
        out.push_back(c.rgbGreen);
        out.push_back(c.rgbRed);
        out.push_back(0);
    }
    endChunk(out, strf);
    endChunk(out, strl);
    endChunk(out, hdrl);
    std::size_t movi = beginChunk(out, "LIST", "movi");
    std::vector<std::uint32_t> offsets;
    for (const auto& c : coded) {
        // Index offsets count from the movi list's type field, where the list's size field ends.
        // Example: the first frame chunk follows that type directly, giving offset 4.
        offsets.push_back(static_cast<std::uint32_t>(out.size() - (movi + 4)));
        std::size_t chunk = beginChunk(out, rle ? "00dc" : "00db");
        out.insert(out.end(), c.begin(), c.end());
        endChunk(out, chunk);
    }
    endChunk(out, movi);
    std::size_t idx = beginChunk(out, "idx1");
    for (std::size_t i = 0; i < coded.size(); ++i) {
        appendTag(out, rle ? "00dc" : "00db");
        // Each frame is marked a key frame: encodeRle8 codes every pixel, and an uncompressed
        // frame holds them all.
        append32(out, 0x10); // key frame
        append32(out, offsets[i]);
        append32(out, static_cast<std::uint32_t>(coded[i].size()));
    }
    endChunk(out, idx);
    // The RIFF chunk is ended last, so its size covers everything written, the index included.
    endChunk(out, riff);
    return out;
}

} // namespace platform
