/*
 * Emulates the MCI command interface on top of the platform backend, with two device types:
 * "cdaudio", a virtual disc whose tracks are music files, and "avivideo", a movie shown in a
 * window of its own. mciSendCommandA routes each command to openDevice, closeDevice or the
 * device's command(), then hands a record of it to the backend. Device holds the timing shared by
 * both types. A play runs on the backend clock, and a thread timer set for its length calls
 * onPlayEnd, which finds the device by timer id and posts the play's notification. All devices
 * live in one static table keyed by id, which the play-end timer, the movie window procedure and
 * resetMci also search.
 */
#include "platform/media/mci.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib.h"
#include "platform/gdi/objects.h"
#include "platform/media/audio_formats.h"
#include "platform/media/avi_file.h"
#include "platform/sys/cp932.h"
#include "platform/sys/file_api.h"
#include "platform/sys/registry.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"

namespace {

using platform::MediaEvent;

// Track 1 is taken as the data track and is given this length even when a file for it exists,
// since readDisc never reads a file numbered below 2.
constexpr std::uint32_t kDataTrackMs = 2000;
// A track whose file is missing or unreadable plays this long in silence.
constexpr std::uint32_t kSilentTrackMs = 60000;
// The virtual disc has at least this many tracks, so every track the game names exists.
constexpr int kMinTracks = 16;
// The highest track number readDisc accepts from a file name, as two digits allow.
constexpr int kMaxTracks = 99;
// The window class for every movie window; registerMovieClass registers it once, on the first
// movie opened.
constexpr const char* kMovieClass = "QorvMciMovieWindow";

// Milliseconds on the backend's clock; every start time and play length in this file is measured
// in it.
std::uint64_t clockNow() {
    return platform::currentBackend().ticks();
}

// The notification is posted, not sent, so the waiting window hears it after the current command
// returns; a null window means nobody asked to be told.
void notify(HWND window, WPARAM code, MCIDEVICEID device) {
    if (window != nullptr) PostMessageA(window, MM_MCINOTIFY, code, static_cast<LPARAM>(device));
}

// Any MCI parameter block starts with dwCallback, so this reads the waiting window without knowing
// which block type the command uses.
HWND callbackOf(DWORD_PTR parameters) {
    if (parameters == 0) return nullptr;
    return reinterpret_cast<HWND>(reinterpret_cast<const MCI_GENERIC_PARMS*>(parameters)->dwCallback);
}

void onPlayEnd(HWND, UINT, UINT_PTR timer, DWORD);

// A device: the play in progress on the backend's clock, in milliseconds of the medium, and the
// window waiting for the play's notification.
class Device {
  public:
    // Devices are owned by the table in MciState and live in place there, which is why copying is
    // deleted.
    Device(MCIDEVICEID id, std::string type) : id_(id), type_(std::move(type)) {}
    virtual ~Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    MCIDEVICEID id() const { return id_; }
    const std::string& type() const { return type_; }
    UINT_PTR endTimer() const { return endTimer_; }

    // Only play, stop, status, set and window reach a device; open and close are handled by
    // mciSendCommandA before this.
    MCIERROR command(UINT command, DWORD flags, DWORD_PTR parameters) {
        switch (command) {
        case MCI_PLAY:
            return play(flags, reinterpret_cast<const MCI_PLAY_PARMS*>(parameters));
        case MCI_STOP:
            stopPlay(MCI_NOTIFY_ABORTED);
            return 0;
        case MCI_STATUS: {
            if (parameters == 0) return MCIERR_NULL_PARAMETER_BLOCK;
            if (!(flags & MCI_STATUS_ITEM)) return MCIERR_MISSING_PARAMETER;
            auto* p = reinterpret_cast<MCI_STATUS_PARMS*>(parameters);
            return status(flags, *p);
        }
        case MCI_SET: {
            if (parameters == 0) return MCIERR_NULL_PARAMETER_BLOCK;
            // Set only changes the time format; any other set flag is refused.
            if (!(flags & MCI_SET_TIME_FORMAT)) return MCIERR_UNSUPPORTED_FUNCTION;
            DWORD format = reinterpret_cast<const MCI_SET_PARMS*>(parameters)->dwTimeFormat;
            if (!takesFormat(format)) return MCIERR_BAD_TIME_FORMAT;
            format_ = format;
            return 0;
        }
        case MCI_WINDOW:
            return window(flags, reinterpret_cast<const MCI_ANIM_WINDOW_PARMSA*>(parameters));
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

    // The play reached its end.
    void finishPlay() {
        // A play already stopped or superseded has nothing to finish, so a late timer does not
        // post a second notification.
        if (!playing_) return;
        // The position settles on the play's end point, which may come before the media's end when
        // the play was cut short.
        position_ = to_;
        playing_ = false;
        killEndTimer();
        onStopped();
        HWND waiting = std::exchange(notifyWindow_, nullptr);
        notify(waiting, MCI_NOTIFY_SUCCESSFUL, id_);
    }

    // Stops a play in progress; the window waiting for it hears `code`.
    void stopPlay(WPARAM code) {
        if (playing_) {
            // Stopping early keeps the point reached on the clock, so a later play without
            // MCI_FROM resumes there.
            position_ = currentMs();
            playing_ = false;
            killEndTimer();
            onStopped();
        }
        // The waiting window is told even when no play was running, and the handle is cleared
        // first so it hears only once.
        HWND waiting = std::exchange(notifyWindow_, nullptr);
        notify(waiting, code, id_);
    }

    virtual void close() { stopPlay(MCI_NOTIFY_ABORTED); }

  protected:
    virtual bool takesFormat(DWORD format) const = 0;
    virtual std::uint32_t mediaLengthMs() const = 0;
    // Position value <-> milliseconds in the current format; false for a value out of range.
    virtual bool toMs(DWORD value, std::uint32_t& ms) const = 0;
    virtual DWORD fromMs(std::uint32_t ms) const = 0;
    // The play may be cut short by the device (a CD play stays within its track).
    virtual std::uint32_t playEnd(std::uint32_t from, std::uint32_t to) const { return std::max(from, to); }
    virtual void onStarted(std::uint32_t from, std::uint32_t to) = 0;
    virtual void onStopped() = 0;
    virtual MCIERROR statusItem(DWORD flags, MCI_STATUS_PARMS& p) = 0;
    virtual MCIERROR window(DWORD, const MCI_ANIM_WINDOW_PARMSA*) { return MCIERR_UNSUPPORTED_FUNCTION; }

    // True only while the clock has not passed the end, so status can report "stop" before the end
    // timer has fired.
    bool isPlaying() const { return playing_ && clockNow() < started_ + (to_ - from_); }
    // Example: a play from 1000 to 5000 that started 2500 ms ago gives 3500; once 4000 ms or more
    // have run it gives 5000.
    std::uint32_t currentMs() const {
        if (!playing_) return position_;
        const std::uint64_t ran = clockNow() - started_;
        return ran >= to_ - from_ ? to_ : from_ + static_cast<std::uint32_t>(ran);
    }
    DWORD format() const { return format_; }
    void setFormat(DWORD f) { format_ = f; }

  private:
    // The position is read before the old play is stopped, so a play without MCI_FROM starts where
    // the old one had got to.
    MCIERROR play(DWORD flags, const MCI_PLAY_PARMS* p) {
        if ((flags & (MCI_FROM | MCI_TO)) && p == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
        std::uint32_t from = currentMs(), to = mediaLengthMs();
        if ((flags & MCI_FROM) && !toMs(p->dwFrom, from)) return MCIERR_OUTOFRANGE;
        if ((flags & MCI_TO) && !toMs(p->dwTo, to)) return MCIERR_OUTOFRANGE;
        // Without MCI_TO an end at or before the start is let through, which gives a play of no
        // length that still ends by its timer.
        if (from > mediaLengthMs() || to > mediaLengthMs() || ((flags & MCI_TO) && to <= from))
            return MCIERR_OUTOFRANGE;
        to = playEnd(from, to);
        // The old play's waiting window is taken before anything else and told it was superseded;
        // the new window is set only after.
        HWND waiting = std::exchange(notifyWindow_, nullptr);
        // The old play stops before onStarted, so the backend hears a stop before the new start.
        if (playing_) {
            playing_ = false;
            killEndTimer();
            onStopped();
        }
        notify(waiting, MCI_NOTIFY_SUPERSEDED, id_);
        from_ = from;
        to_ = to;
        position_ = from;
        started_ = clockNow();
        playing_ = true;
        if (flags & MCI_NOTIFY) notifyWindow_ = callbackOf(reinterpret_cast<DWORD_PTR>(p));
        // MCI_WAIT does not hold the program up: the play runs on and its end comes by the clock.
        onStarted(from, to);
        // A thread timer with no window, at least 1 ms long so a play of no length still reaches
        // onPlayEnd and notifies.
        endTimer_ = SetTimer(nullptr, 0, std::max<std::uint32_t>(to - from, 1), onPlayEnd);
        return 0;
    }

    // Mode, readiness and time format are answered alike for all devices; every other item goes to
    // the device type.
    MCIERROR status(DWORD flags, MCI_STATUS_PARMS& p) {
        switch (p.dwItem) {
        case MCI_STATUS_MODE:
            p.dwReturn = isPlaying() ? MCI_MODE_PLAY : MCI_MODE_STOP;
            return 0;
        case MCI_STATUS_READY:
        case MCI_STATUS_MEDIA_PRESENT:
            p.dwReturn = TRUE;
            return 0;
        case MCI_STATUS_TIME_FORMAT:
            p.dwReturn = format_;
            return 0;
        default:
            return statusItem(flags, p);
        }
    }

    void killEndTimer() {
        // Killing the timer keeps onPlayEnd from finishing a play that was already stopped or
        // replaced.
        if (endTimer_ != 0) KillTimer(nullptr, endTimer_);
        endTimer_ = 0;
    }

    MCIDEVICEID id_;
    std::string type_;
    DWORD format_ = MCI_FORMAT_MILLISECONDS;
    bool playing_ = false;
    std::uint64_t started_ = 0;
    std::uint32_t from_ = 0, to_ = 0, position_ = 0;
    UINT_PTR endTimer_ = 0;
    HWND notifyWindow_ = nullptr;
};

// ---- cdaudio: the tracks are files music/trackNN.ogg or .wav of the data tree.

struct Track {
    // An empty name tells the backend's music player there is nothing to play, and the track runs
    // silent for its length.
    std::string file; // UTF-8; empty for silence
    std::uint32_t lengthMs;
    // Tracks lie end to end on the virtual disc: each one's start is the sum of the lengths before
    // it.
    std::uint32_t startMs; // on the disc
};

// Only A to Z are lowered, so bytes of multibyte file names stay as they are.
std::string lowerAscii(std::string s) {
    for (auto& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The disc is built from the files found once, when the device opens; files added later are not
// seen until the next open.
std::vector<Track> readDisc() {
    namespace fs = std::filesystem;
    std::map<int, std::string> files;
    const std::string folder =
        platform::resolvePath((utf8ToCp932(platform::defaultSrcPath()) + "music").c_str());
    std::error_code ec;
    // A directory that cannot be read gives no files rather than an error, so the disc still has
    // its silent tracks.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = lowerAscii(it->path().filename().string());
        // A name must be exactly "track", two digits and a four-byte extension, such as
        // "track07.ogg".
        if (name.size() != 11 || name.compare(0, 5, "track") != 0 ||
            !std::isdigit(static_cast<unsigned char>(name[5])) ||
            !std::isdigit(static_cast<unsigned char>(name[6])))
            continue;
        const std::string ext = name.substr(7);
        if (ext != ".ogg" && ext != ".wav") continue;
        const int n = (name[5] - '0') * 10 + (name[6] - '0');
        if (n < 2 || n > kMaxTracks) continue; // track 1 is the data track
        // Ogg is preferred when both are there.
        if (!files.count(n) || ext == ".ogg") files[n] = it->path().string();
    }
    // The disc reaches the highest track number found, but never less than kMinTracks; tracks 2 to
    // 20 found give 20 tracks.
    int count = kMinTracks;
    if (!files.empty()) count = std::max(count, files.rbegin()->first);
    // One entry more than the count, so tracks are indexed by their number; entry 0 is never used.
    std::vector<Track> tracks(static_cast<std::size_t>(count) + 1, Track{{}, 0, 0});
    std::uint32_t at = 0;
    for (int t = 1; t <= count; ++t) {
        Track& track = tracks[static_cast<std::size_t>(t)];
        track.lengthMs = t == 1 ? kDataTrackMs : kSilentTrackMs;
        if (auto f = files.find(t); f != files.end()) {
            // A file whose length cannot be read, or reads as zero, leaves the track silent for
            // kSilentTrackMs.
            if (auto length = platform::audioFileLengthMs(f->second); length && *length > 0) {
                track.file = f->second;
                track.lengthMs = *length;
            }
        }
        track.startMs = at;
        at += track.lengthMs;
    }
    return tracks;
}

class CdAudioDevice final : public Device {
  public:
    // The disc is read when the device opens, and positions start out in MSF.
    CdAudioDevice(MCIDEVICEID id) : Device(id, "cdaudio"), tracks_(readDisc()) { setFormat(MCI_FORMAT_MSF); }

  protected:
    bool takesFormat(DWORD f) const override {
        return f == MCI_FORMAT_MILLISECONDS || f == MCI_FORMAT_MSF || f == MCI_FORMAT_TMSF;
    }
    int trackCount() const { return static_cast<int>(tracks_.size()) - 1; }
    std::uint32_t mediaLengthMs() const override {
        // The disc's length is where the last track ends.
        const Track& last = tracks_.back();
        return last.startMs + last.lengthMs;
    }
    // 75 frames make one second. Example: 1 minute, 2 seconds, 15 frames gives 62000 + 15 * 1000 /
    // 75 = 62200 ms.
    static std::uint32_t msfMs(int m, int s, int f) {
        return static_cast<std::uint32_t>((m * 60 + s) * 1000 + f * 1000 / 75);
    }
    // The reverse of msfMs; 62200 gives 1, 2 and 15. Minutes stop at 255 because each field is one
    // byte.
    static DWORD msOf(std::uint32_t ms, BYTE& m, BYTE& s, BYTE& f) {
        m = static_cast<BYTE>(std::min<std::uint32_t>(ms / 60000, 255));
        s = static_cast<BYTE>(ms / 1000 % 60);
        f = static_cast<BYTE>(ms % 1000 * 75 / 1000);
        return 0;
    }
    // The last track that starts at or before ms; track 1 starts at 0, so the answer is always a
    // real track.
    int trackAt(std::uint32_t ms) const {
        for (int t = trackCount(); t >= 1; --t)
            if (tracks_[static_cast<std::size_t>(t)].startMs <= ms) return t;
        return 1;
    }
    bool toMs(DWORD v, std::uint32_t& ms) const override {
        switch (format()) {
        case MCI_FORMAT_MILLISECONDS:
            ms = v;
            return true;
        case MCI_FORMAT_MSF:
            ms = msfMs(MCI_MSF_MINUTE(v), MCI_MSF_SECOND(v), MCI_MSF_FRAME(v));
            return true;
        default: {
            const int t = MCI_TMSF_TRACK(v);
            // Track count + 1 is allowed, so a play can be sent to the disc's end in TMSF.
            if (t < 1 || t > trackCount() + 1) return false;
            // One past the last track stands for the end of the disc.
            const std::uint32_t start =
                t > trackCount() ? mediaLengthMs() : tracks_[static_cast<std::size_t>(t)].startMs;
            ms = start + msfMs(MCI_TMSF_MINUTE(v), MCI_TMSF_SECOND(v), MCI_TMSF_FRAME(v));
            return true;
        }
        }
    }
    // Positions in TMSF count from the start of their track. Example: 62200 ms with track 2
    // starting at 2000 gives track 2, 1:00:15.
    DWORD fromMs(std::uint32_t ms) const override {
        BYTE m, s, f;
        switch (format()) {
        case MCI_FORMAT_MILLISECONDS:
            return ms;
        case MCI_FORMAT_MSF:
            msOf(ms, m, s, f);
            return MCI_MAKE_MSF(m, s, f);
        default: {
            const int t = trackAt(ms);
            msOf(ms - tracks_[static_cast<std::size_t>(t)].startMs, m, s, f);
            return MCI_MAKE_TMSF(static_cast<BYTE>(t), m, s, f);
        }
        }
    }
    // One file plays at a time: a play stops at the end of the track it starts in.
    std::uint32_t playEnd(std::uint32_t from, std::uint32_t to) const override {
        // The track is chosen by the start point, so a play from 65000 inside a track ending at
        // 70000 stops at 70000 whatever "to" says.
        const Track& t = tracks_[static_cast<std::size_t>(trackAt(from))];
        return std::min(to, t.startMs + t.lengthMs);
    }
    void onStarted(std::uint32_t from, std::uint32_t to) override {
        const int t = trackAt(from);
        const Track& track = tracks_[static_cast<std::size_t>(t)];
        auto e = mediaEvent(MediaEvent::Kind::Music);
        e.name = track.file;
        e.track = t;
        // The backend gets the offset into the track's own file, not the disc position.
        e.fromMs = from - track.startMs;
        e.lengthMs = to - from;
        platform::currentBackend().playMusic(e);
    }
    void onStopped() override { platform::currentBackend().stopMusic(); }
    MCIERROR statusItem(DWORD flags, MCI_STATUS_PARMS& p) override {
        // With MCI_TRACK the track number is checked for every item, even items that do not use
        // it.
        const bool oneTrack = (flags & MCI_TRACK) != 0;
        if (oneTrack && (p.dwTrack < 1 || p.dwTrack > static_cast<DWORD>(trackCount())))
            return MCIERR_OUTOFRANGE;
        switch (p.dwItem) {
        case MCI_STATUS_NUMBER_OF_TRACKS:
            p.dwReturn = static_cast<DWORD>(trackCount());
            return 0;
        case MCI_STATUS_CURRENT_TRACK:
            p.dwReturn = static_cast<DWORD>(trackAt(currentMs()));
            return 0;
        case MCI_STATUS_LENGTH: {
            const std::uint32_t ms = oneTrack ? tracks_[p.dwTrack].lengthMs : mediaLengthMs();
            // A length is a duration: MSF even under TMSF.
            if (format() == MCI_FORMAT_MILLISECONDS) {
                p.dwReturn = ms;
            } else {
                BYTE m, s, f;
                msOf(ms, m, s, f);
                p.dwReturn = MCI_MAKE_MSF(m, s, f);
            }
            return 0;
        }
        // With a track given, the position is that track's start in the current format;
        // MCI_STATUS_START gives the disc's start.
        case MCI_STATUS_POSITION:
            if (flags & MCI_STATUS_START)
                p.dwReturn = fromMs(0);
            else
                p.dwReturn = fromMs(oneTrack ? tracks_[p.dwTrack].startMs : currentMs());
            return 0;
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }

  private:
    std::vector<Track> tracks_;
};

// ---- avivideo: our AVI files in a window of their own.

LRESULT movieWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class AviVideoDevice final : public Device {
  public:
    // The movie's bytes were checked in open() before this point; frames are played and counted in
    // MCI_FORMAT_FRAMES at first.
    AviVideoDevice(MCIDEVICEID id, platform::AviFrames movie)
        : Device(id, "avivideo"), movie_(std::move(movie)) {
        setFormat(MCI_FORMAT_FRAMES);
    }

    MCIERROR makeWindow(DWORD flags, const MCI_ANIM_OPEN_PARMSA& p, const char* element) {
        registerMovieClass();
        HWND parent = (flags & MCI_ANIM_OPEN_PARENT) ? p.hWndParent : nullptr;
        DWORD style = (flags & MCI_ANIM_OPEN_WS) ? p.dwStyle : (parent ? WS_CHILD : WS_OVERLAPPEDWINDOW);
        // The window stays hidden until MCI_WINDOW shows it or onStarted does on the first play.
        style &= ~WS_VISIBLE; // shown by MCI_WINDOW or the first play
        RECT r{0, 0, movie_.width(), movie_.height()};
        // The outer size is grown from the movie's size so the client area is exactly one movie
        // pixel per screen pixel.
        AdjustWindowRectEx(&r, style, FALSE, 0);
        window_ = CreateWindowExA(0, kMovieClass, element, style, 0, 0, r.right - r.left, r.bottom - r.top,
                                  parent, nullptr, nullptr, nullptr);
        return window_ ? 0 : MCIERR_INVALID_DEVICE_NAME;
    }
    HWND displayWindow() const { return window_; }
    // Called on WM_DESTROY so paint and timer code no longer use the handle of a window that has
    // gone.
    void windowGone() {
        if (frameTimerOn_) KillTimer(window_, 1);
        frameTimerOn_ = false;
        window_ = nullptr;
    }
    void close() override {
        // The play is stopped and its waiter told before the window goes away.
        Device::close();
        if (window_) DestroyWindow(window_);
        window_ = nullptr;
    }

    // The frame for the current position, kept at the last frame. Example: at 66667 µs per frame,
    // 1000 ms gives 1000000 / 66667 = frame 14.
    int frameShown() const {
        const auto frames = static_cast<std::uint64_t>(movie_.frameCount());
        const std::uint64_t f = std::uint64_t{currentMs()} * 1000 / movie_.microsecondsPerFrame();
        return static_cast<int>(std::min(f, frames - 1));
    }
    void tick() {
        const int f = frameShown();
        // Repaints only when the frame to show has changed since the last paint, so ticks between
        // frames cost nothing.
        if (f != lastPainted_ && window_) InvalidateRect(window_, nullptr, FALSE);
        // The frame timer is stopped once the clock has passed the play's end, after one last
        // repaint has been asked for.
        if (!isPlaying() && frameTimerOn_) {
            KillTimer(window_, 1);
            frameTimerOn_ = false;
        }
    }
    void paint(HDC dc) {
        const int f = frameShown();
        lastPainted_ = f;
        const int w = movie_.width(), h = movie_.height();
        const std::uint32_t stride = platform::dibStride(w, 8);
        std::vector<std::uint8_t> info(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
        // A positive height makes a bottom-up DIB with 8 bits per pixel and all 256 colours given
        // in the table that follows.
        BITMAPINFOHEADER header{40, w, h, 1, 8, BI_RGB, stride * static_cast<std::uint32_t>(h), 0, 0, 256, 0};
        std::memcpy(info.data(), &header, sizeof header);
        std::memcpy(info.data() + sizeof header, movie_.colours().data(), 256 * sizeof(RGBQUAD));
        // Every byte of the rows is written below (the frame's pixels, then the padding's zeros).
        auto bits = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(stride) * h);
        // The reference stays valid only until the next frame() call; it is copied into the DIB
        // before any other call.
        const auto& frame = movie_.frame(static_cast<std::size_t>(f));
        const auto width = static_cast<std::size_t>(w);
        for (int y = 0; y < h; ++y) {
            // The movie's rows run top first and the DIB's bottom first, so row y goes to row h -
            // 1 - y.
            std::uint8_t* row = bits.get() + static_cast<std::size_t>(h - 1 - y) * stride;
            std::memcpy(row, frame.data() + static_cast<std::size_t>(y) * width, width);
            std::memset(row + width, 0, stride - width);
        }
        HBITMAP bitmap = CreateDIBitmap(dc, &header, CBM_INIT, bits.get(),
                                        reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
        HDC memory = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(memory, bitmap);
        RECT client{};
        GetClientRect(window_, &client);
        // The picture is scaled to the whole client area, which a host window may have made any
        // size.
        StretchBlt(dc, 0, 0, client.right, client.bottom, memory, 0, 0, w, h, SRCCOPY);
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }

  protected:
    bool takesFormat(DWORD f) const override {
        return f == MCI_FORMAT_MILLISECONDS || f == MCI_FORMAT_FRAMES;
    }
    std::uint32_t mediaLengthMs() const override { return movie_.lengthMs(); }
    bool toMs(DWORD v, std::uint32_t& ms) const override {
        if (format() == MCI_FORMAT_MILLISECONDS) {
            ms = v;
            return true;
        }
        // Frames run from 0 to frameCount(), the last value meaning the movie's end.
        if (v > movie_.frameCount()) return false;
        ms = static_cast<std::uint32_t>(std::uint64_t{v} * movie_.microsecondsPerFrame() / 1000);
        return true;
    }
    DWORD fromMs(std::uint32_t ms) const override {
        if (format() == MCI_FORMAT_MILLISECONDS) return ms;
        // Milliseconds back to frames, rounded down; 1000 ms at 66667 µs per frame gives frame 14.
        return static_cast<DWORD>(std::uint64_t{ms} * 1000 / movie_.microsecondsPerFrame());
    }
    void onStarted(std::uint32_t, std::uint32_t) override {
        if (!window_) return;
        if (!IsWindowVisible(window_)) ShowWindow(window_, SW_SHOW);
        // Ticks come once per frame, rounded down to whole ms and never more often than every 10
        // ms; 66667 µs gives 66 ms.
        const UINT frameMs = std::max<UINT>(movie_.microsecondsPerFrame() / 1000, 10);
        // Timer id 1 on the movie's own window arrives as WM_TIMER in movieWindowProc, which calls
        // tick().
        SetTimer(window_, 1, frameMs, nullptr);
        frameTimerOn_ = true;
        InvalidateRect(window_, nullptr, FALSE);
    }
    void onStopped() override {
        if (window_) InvalidateRect(window_, nullptr, FALSE); // settle on the frame where it stopped
    }
    MCIERROR statusItem(DWORD flags, MCI_STATUS_PARMS& p) override {
        switch (p.dwItem) {
        case MCI_STATUS_LENGTH:
            p.dwReturn = format() == MCI_FORMAT_MILLISECONDS ? mediaLengthMs() : movie_.frameCount();
            return 0;
        case MCI_STATUS_POSITION:
            p.dwReturn = fromMs((flags & MCI_STATUS_START) ? 0 : currentMs());
            return 0;
        case MCI_ANIM_STATUS_HWND:
            p.dwReturn = reinterpret_cast<DWORD_PTR>(window_);
            return 0;
        default:
            return MCIERR_UNSUPPORTED_FUNCTION;
        }
    }
    MCIERROR window(DWORD flags, const MCI_ANIM_WINDOW_PARMSA* p) override {
        if (p == nullptr) return MCIERR_NULL_PARAMETER_BLOCK;
        if (!window_) return MCIERR_INVALID_DEVICE_ID;
        if (flags & MCI_ANIM_WINDOW_HWND) {
            // The movie shows in the given window: ours becomes a child filling its client area.
            HWND host = p->hWnd;
            // The default handle leaves the window where it is; any other handle must be a live
            // window.
            if (host != MCI_ANIM_WINDOW_DEFAULT && !IsWindow(host)) return MCIERR_OUTOFRANGE;
            if (host != MCI_ANIM_WINDOW_DEFAULT) {
                SetWindowLongA(
                    window_, GWL_STYLE,
                    static_cast<LONG>((GetWindowLongA(window_, GWL_STYLE) & WS_VISIBLE) | WS_CHILD));
                SetParent(window_, host);
                RECT client{};
                GetClientRect(host, &client);
                MoveWindow(window_, 0, 0, client.right, client.bottom, TRUE);
            }
        }
        if (flags & MCI_ANIM_WINDOW_STATE) ShowWindow(window_, static_cast<int>(p->nCmdShow));
        if ((flags & MCI_ANIM_WINDOW_TEXT) && p->lpstrText) SetWindowTextA(window_, p->lpstrText);
        return 0;
    }

  private:
    // Classes stay registered for the whole process, so the class is registered on the first movie
    // opened and then found each time after.
    static void registerMovieClass() {
        WNDCLASSA existing{};
        if (GetClassInfoA(nullptr, kMovieClass, &existing)) return;
        WNDCLASSA wc{};
        wc.lpfnWndProc = movieWindowProc;
        wc.lpszClassName = kMovieClass;
        RegisterClassA(&wc);
    }

    platform::AviFrames movie_;
    HWND window_ = nullptr;
    bool frameTimerOn_ = false;
    int lastPainted_ = -1;
};

// ---- the device table

struct MciState {
    // An ordered map, so closing all devices goes in id order.
    std::map<MCIDEVICEID, std::unique_ptr<Device>> devices;
    // Ids start at 1 and are never used again, so a closed device's id stays invalid.
    MCIDEVICEID nextId = 1;
};

MciState& state() {
    static MciState s;
    return s;
}

Device* findDevice(MCIDEVICEID id) {
    auto& d = state().devices;
    auto it = d.find(id);
    return it == d.end() ? nullptr : it->second.get();
}

// A movie window is matched to its device by searching the table; a window whose device has been
// closed finds none.
AviVideoDevice* movieOf(HWND window) {
    for (auto& [id, device] : state().devices)
        if (auto* avi = dynamic_cast<AviVideoDevice*>(device.get()); avi && avi->displayWindow() == window)
            return avi;
    return nullptr;
}

void onPlayEnd(HWND, UINT, UINT_PTR timer, DWORD) {
    // Killed first so the timer fires once even if no device holds it any more.
    KillTimer(nullptr, timer);
    for (auto& [id, device] : state().devices)
        if (device->endTimer() == timer) {
            device->finishPlay();
            return;
        }
}

LRESULT movieWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Looked up on each message, so a window outliving its device gets only default handling.
    AviVideoDevice* movie = movieOf(window);
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        if (movie) movie->paint(dc);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Nothing is erased: each paint fills the whole client area, and erasing first would make
        // the picture flicker.
        return 1;
    case WM_TIMER:
        if (movie) movie->tick();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MOUSEMOVE: {
        // The picture is part of the window it sits in: clicks go on to that window.
        HWND parent = (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) ? GetParent(window) : nullptr;
        if (parent == nullptr) break;
        POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The point is mapped into the parent's client coordinates, so the parent sees the click
        // where it fell on its own area.
        MapWindowPoints(window, parent, &pt, 1);
        return SendMessageA(parent, message, wParam, MAKELPARAM(pt.x, pt.y));
    }
    case WM_DESTROY:
        if (movie) movie->windowGone();
        return 0;
    default:
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// typeOut is filled before any check, so the record of a failed open still names the type asked
// for.
MCIERROR openDevice(DWORD flags, DWORD_PTR parameters, std::string& typeOut) {
    if (parameters == 0) return MCIERR_NULL_PARAMETER_BLOCK;
    auto* p = reinterpret_cast<MCI_ANIM_OPEN_PARMSA*>(parameters);
    const char* element = (flags & MCI_OPEN_ELEMENT) ? p->lpstrElementName : nullptr;
    std::string type;
    if ((flags & MCI_OPEN_TYPE) && p->lpstrDeviceType) {
        type = lowerAscii(p->lpstrDeviceType);
    } else if (element) {
        const std::string name = lowerAscii(element);
        // With no type given, only a name ending in ".avi", in any case, picks a device:
        // "Intro.AVI" opens as avivideo.
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".avi") == 0) type = "avivideo";
    }
    typeOut = type;
    if (type.empty()) return MCIERR_MISSING_DEVICE_NAME;
    // The id is only claimed once the open succeeds; a failed open leaves nextId as it was.
    const MCIDEVICEID id = state().nextId;
    std::unique_ptr<Device> device;
    if (type == "cdaudio") {
        device = std::make_unique<CdAudioDevice>(id);
    } else if (type == "avivideo") {
        if (element == nullptr || *element == '\0') return MCIERR_MISSING_PARAMETER;
        std::vector<std::uint8_t> bytes;
        if (!platform::readWholeFile(platform::resolvePath(element), bytes)) return MCIERR_FILE_NOT_FOUND;
        // The file is checked whole here; its frames are decoded as they are shown.
        platform::AviFrames movie;
        if (movie.open(std::move(bytes)) != platform::AviError::None) return MCIERR_INVALID_FILE;
        auto avi = std::make_unique<AviVideoDevice>(id, std::move(movie));
        // The parent block exists only when the flags say so.
        MCI_ANIM_OPEN_PARMSA full{};
        // Only a block of the size the flags promise is read; with neither flag, the style and
        // parent fields stay zero.
        std::memcpy(&full, p,
                    (flags & (MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT)) ? sizeof full
                                                                        : sizeof(MCI_OPEN_PARMSA));
        if (MCIERROR e = avi->makeWindow(flags, full, element)) return e;
        device = std::move(avi);
    } else {
        return MCIERR_INVALID_DEVICE_NAME;
    }
    ++state().nextId;
    p->wDeviceID = id;
    state().devices.emplace(id, std::move(device));
    return 0;
}

MCIERROR closeDevice(MCIDEVICEID id) {
    auto& devices = state().devices;
    auto it = devices.find(id);
    if (it == devices.end()) return MCIERR_INVALID_DEVICE_ID;
    // The device leaves the table before close() runs, so onPlayEnd and the movie window's
    // messages no longer find it while it closes.
    std::unique_ptr<Device> device = std::move(it->second);
    devices.erase(it);
    device->close();
    return 0;
}

} // namespace

MCIERROR mciSendCommandA(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR parameters) {
    const auto f = static_cast<DWORD>(flags);
    auto event = mediaEvent(MediaEvent::Kind::Mci);
    event.command = command;
    event.flags = f;
    event.device = device;
    MCIERROR result = 0;
    if (command == MCI_OPEN) {
        // An open must not name a device; on success the new id is taken from the block so the
        // record and the notification carry it.
        result = device != 0 ? MCIERR_INVALID_DEVICE_ID : openDevice(f, parameters, event.name);
        if (result == 0) event.device = reinterpret_cast<MCI_OPEN_PARMSA*>(parameters)->wDeviceID;
    } else if (command == MCI_CLOSE && device == MCI_ALL_DEVICE_ID) {
        // The ids are gathered first because closeDevice erases entries from the map being walked.
        std::vector<MCIDEVICEID> ids;
        for (auto& [id, d] : state().devices)
            ids.push_back(id);
        for (auto id : ids)
            closeDevice(id);
    } else if (Device* d = findDevice(device); d == nullptr) {
        result = MCIERR_INVALID_DEVICE_ID;
    } else {
        event.name = d->type();
        // Close is taken here rather than by the device, so the device also leaves the table.
        result = command == MCI_CLOSE ? closeDevice(device) : d->command(command, f, parameters);
    }
    event.result = result;
    // Every command is recorded with its result, failed ones too.
    platform::currentBackend().recordMci(event);
    // Commands other than a play answer their notification at once; a play's comes at its end.
    if (result == 0 && (f & MCI_NOTIFY) && command != MCI_PLAY)
        notify(callbackOf(parameters), MCI_NOTIFY_SUCCESSFUL, event.device);
    return result;
}

// Known codes get their own Japanese text and TRUE; any other code gets a general text and FALSE.
BOOL mciGetErrorStringA(MCIERROR error, char* buffer, UINT size) {
    const char* text = nullptr;
    switch (error) {
    case MCIERR_INVALID_DEVICE_ID:
        text = "マルチメディアデバイスの番号が正しくありません。";
        break;
    case MCIERR_UNRECOGNIZED_COMMAND:
        text = "コマンドが認識できません。";
        break;
    case MCIERR_INVALID_DEVICE_NAME:
        text = "デバイスの種類が正しくありません。";
        break;
    case MCIERR_MISSING_PARAMETER:
        text = "必要なパラメータが指定されていません。";
        break;
    case MCIERR_UNSUPPORTED_FUNCTION:
        text = "このデバイスはその操作に対応していません。";
        break;
    case MCIERR_FILE_NOT_FOUND:
        text = "ファイルが見つかりません。";
        break;
    case MCIERR_OUTOFRANGE:
        text = "指定された値が範囲外です。";
        break;
    case MCIERR_FLAGS_NOT_COMPATIBLE:
        text = "同時に指定できないフラグがあります。";
        break;
    case MCIERR_BAD_TIME_FORMAT:
        text = "時間の形式が正しくありません。";
        break;
    case MCIERR_INVALID_FILE:
        text = "ファイルが壊れているか、形式が正しくありません。";
        break;
    case MCIERR_NULL_PARAMETER_BLOCK:
        text = "パラメータブロックがありません。";
        break;
    case MCIERR_MISSING_DEVICE_NAME:
        text = "デバイスの種類が指定されていません。";
        break;
    default:
        break;
    }
    const char* out = text ? sj(text) : sj("不明なエラーです。");
    // A null buffer or zero size writes nothing; otherwise one byte is kept for the terminating
    // zero.
    if (buffer != nullptr && size > 0) {
        const std::size_t n = cp932CutLength(out, size - 1);
        std::memcpy(buffer, out, n);
        buffer[n] = '\0';
    }
    return text != nullptr;
}

namespace platform {
// End timers are thread timers, so they are killed before the devices go. The devices are
// destroyed without close(), so no notification is posted and the backend hears no stop.
void resetMci() {
    auto& devices = state().devices;
    for (auto& [id, device] : devices)
        if (device->endTimer() != 0) KillTimer(nullptr, device->endTimer());
    devices.clear();
}
} // namespace platform
