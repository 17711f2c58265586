/*
 * Plays an ending by reading commands one by one from a stream entry of the current container and
 * running each through runCommand. It stops at a stop code, an unknown code, a stream error or a
 * command that fails. All working state lives in one heap EndingState that playEnding creates and
 * freeEnding destroys, so the helpers expect gEnding to be set; only fadeEndingPicture checks for
 * it. Drawing goes to the back buffer inside a Canvas scope and appears only when show repaints
 * that region of the main window. Test hooks are called at waits, blinks, scrolls, fade steps,
 * roll steps and faults.
 */
#include "flow/ending_player.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Class/window_handles.h"
#include "data/ending_stream.h"
#include "platform/gdi/blit.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/cd_music.h"
#include "shell/drawing.h"
#include "shell/error_report.h"
#include "shell/fatal_error.h"
#include "shell/palette.h"
#include "shell/random.h"
#include "shell/reder_archive.h"
#include "shell/screen_size.h"
#include "shell/sound_effects.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/wait_ticks.h"
#include "shell/window_placement.h"

namespace {

// Marks a face, eye, mouth or colour component as not chosen; an eye or mouth left at this value
// is animated by printText itself.
constexpr BYTE kNone = 255;
// A staff-roll track of this value plays no music and skips the wait for the track's end.
constexpr WORD kNoTrack = 0xFFFF;
// The container's name, "ending.ktq": looked up exactly so.
constexpr int kContainerString = 1398;
constexpr int kWaveEffect = 12;
// Pause after a sequence ends and its state is freed, before playEnding returns.
constexpr int kEndWaitTicks = 300;
// Hold after the last character of a text box, before the box is wiped.
constexpr int kBoxEndTicks = 60;
// Height of a text line in the boxes; also the step of a box scroll.
constexpr int kLineHeight = 16;

// The talking head: the face's place on the screen and each face's frames on the sheet.
constexpr RECT kFaceArea{160, 92, 160 + 312, 92 + 216};
struct Frame {
    int x, y, width, height; // on the sheet
};
// sheetX is the face's column on the sheet, whose head image starts at y 0 and has kFaceArea's
// size; the eye and mouth frames are drawn at eyesAt and mouthAt on the screen.
struct FaceFrames {
    int sheetX;
    std::array<Frame, 3> eyes;
    POINT eyesAt;
    std::array<Frame, 3> mouths;
    POINT mouthAt;
};
// A TextBox face of 0 or 1 picks one of these; any other value draws no head.
constexpr std::array<FaceFrames, 2> kFaces = {{
    {0,
     {{{0, 232, 80, 32}, {192, 232, 80, 32}, {96, 232, 80, 32}}},
     {320, 148},
     {{{0, 296, 64, 32}, {96, 296, 64, 32}, {192, 296, 64, 32}}},
     {320, 204}},
    {324,
     {{{324, 232, 80, 32}, {516, 232, 80, 32}, {420, 232, 80, 32}}},
     {224, 140},
     {{{324, 296, 48, 48}, {420, 296, 48, 48}, {516, 296, 48, 48}}},
     {248, 188}},
}};
// A blink shows eye frames 1, 2 and 1 and ends on frame 0, each held kBlinkTicks, 12 ticks in all.
constexpr std::array<BYTE, 4> kBlinkFrames = {1, 2, 1, 0};
constexpr int kBlinkTicks = 3;

// Staff roll: the area it scrolls in, its lines and pace.
constexpr RECT kRollArea{40, 96, 40 + 560, 96 + 197};
constexpr int kRollLineHeight = 18;
constexpr int kRollEndTicks = 120;
// Upper bound on the wait for a roll's track to end: 36000 ticks.
constexpr int kLongestTrackTicks = 60 * 60 * 10;

// Unlike RECT, holds a size rather than a right and bottom edge.
struct Region {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// area is where the text goes; face indexes kFaces; eye and mouth are fixed frames or kNone to
// animate; restoreFace 1 wipes the head after the box.
struct TextBox {
    Region area;
    COLORREF colour = 0;
    BYTE face = kNone;
    BYTE eye = kNone;
    BYTE mouth = kNone;
    BYTE restoreFace = 0;
};

// What the player holds while a sequence runs; nothing between sequences.
struct EndingState {
    // Starts as the string table's name; kEndContainer may replace it for later loads.
    std::string container = loadResString(kContainerString);
    // Held for the whole sequence, because runCommand reads each command's text out of it by
    // offset.
    RederEntry stream;
    HBITMAP faces = nullptr;
    HBITMAP picture = nullptr;
    // Stays -1 until a picture is set; kEndFadeOut fades only a picture that was set.
    int pictureEntry = -1;
    // Sheet drawn from by kEndPart; null until kEndPartSheet loads one.
    HBITMAP parts = nullptr;
    // Last region kEndPart drew, wiped again by kEndRestorePart.
    Region saved;
    // Colour for regions with no picture behind them; the 0x02 high byte makes the COLORREF
    // palette-relative, black at first.
    COLORREF fill = 0x02000000;
    std::vector<RGBQUAD> keptColours; // the goal of a fade out, kept by the fade in
    // Set by report, so that a staff roll that failed inside can still end the sequence.
    bool faulted = false;
};
EndingState* gEnding = nullptr;
EndingTestHooks gHooks{};

// Does nothing when no sequence is held; each bitmap held is deleted before the state itself.
void freeEnding() {
    if (gEnding == nullptr) return;
    for (HBITMAP b : {gEnding->faces, gEnding->picture, gEnding->parts})
        if (b != nullptr) DeleteObject(b);
    delete gEnding;
    gEnding = nullptr;
}
// At the handle reset stage, any held sequence is freed and the hooks cleared.
const StateReset kStateReset(ResetStage::Handles, [] {
    freeEnding();
    gHooks = {};
});

// Only the low four bits count: 0x17 gives 7, black; 0x0A gives 10, white.
COLORREF textColour(BYTE index) {
    return (index & 0x0F) < 8 ? 0x02000000 : 0x02FFFFFF;
}

// The hook sees the tick count before the wait is made.
void wait(int ticks) {
    if (gHooks.onWait != nullptr) gHooks.onWait(ticks);
    waitTicks(ticks);
}

// Repaints the region at once without erasing it first.
void show(const Region& r) {
    RECT rect{r.x, r.y, r.x + r.width, r.y + r.height};
    InvalidateRect(mainWindow(), &rect, FALSE);
    UpdateWindow(mainWindow());
}
void showAll() {
    show({0, 0, kScreenWidth, kScreenHeight});
}

// Drawing on the back buffer for the length of a scope.
class Canvas {
  public:
    // getMemDC(0) and releaseMemDC(0) are paired by the scope, so no draw leaves the back buffer
    // held.
    Canvas() { getMemDC(0); }
    ~Canvas() { releaseMemDC(0); }
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
};

// The message names the container and the error's text; snprintf cuts it to 159 characters.
void report(EndingStreamError error) {
    gEnding->faulted = true;
    char text[160];
    std::snprintf(text, sizeof text, "ending %s: %s", gEnding->container.c_str(),
                  endingStreamErrorText(error));
    showErrorMessage(text);
    if (gHooks.onFault != nullptr) gHooks.onFault(error);
}

// A picture the sequence cannot go on without: its absence ends the program.
HBITMAP loadPicture(int entry) {
    RederEntry holder;
    HBITMAP bitmap = loadRederBitmap(&holder, gEnding->container.c_str(), entry, 1);
    if (bitmap == nullptr) abortGameOnError();
    return bitmap;
}

// Restores a region from the full-screen picture, or fills it when there is none.
void restoreRegion(const Region& r) {
    Canvas canvas;
    if (gEnding->picture != nullptr)
        blitBitmap(r.x, r.y, gEnding->picture, r.x, r.y, r.width, r.height);
    else
        fillRectColor(r.x, r.y, r.width, r.height, gEnding->fill);
}

// A frame of the sheet drawn at its place, black transparent; frames outside 0-2 draw nothing.
void drawFrame(const std::array<Frame, 3>& frames, POINT at, BYTE frame, bool shown) {
    // frame is unsigned, so any value of 3 or more, kNone included, draws nothing.
    if (frame >= frames.size()) return;
    const Frame& f = frames[frame];
    {
        Canvas canvas;
        blitMasked(at.x, at.y, gEnding->faces, f.x, f.y, f.width, f.height);
    }
    // With shown false, the caller paints several frames with one show.
    if (shown) show({at.x, at.y, f.width, f.height});
}

// Copies all but the top line up by one line within the same DC, then refills the freed bottom
// line. For a box 128 high, 112 rows move from y + 16 to y and rows y + 112 to y + 128 are
// refilled.
void scrollBoxUp(const Region& box) {
    Canvas canvas;
    HDC dc = getDrawDC();
    BitBlt(dc, box.x, box.y, box.width, box.height - kLineHeight, dc, box.x, box.y + kLineHeight, SRCCOPY);
    if (gEnding->picture != nullptr)
        blitBitmap(box.x, box.y + box.height - kLineHeight, gEnding->picture, box.x,
                   box.y + box.height - kLineHeight, box.width, kLineHeight);
    else
        fillRectColor(box.x, box.y + box.height - kLineHeight, box.width, kLineHeight, gEnding->fill);
}

// The talking-head printer.
void printText(const TextBox& box, const std::string& text) {
    const bool faced = box.face < kFaces.size();
    if (faced) {
        const FaceFrames& face = kFaces[box.face];
        {
            Canvas canvas;
            // The head is drawn masked over whatever is already on the screen there.
            blitMasked(kFaceArea.left, kFaceArea.top, gEnding->faces, face.sheetX, 0,
                       kFaceArea.right - kFaceArea.left, kFaceArea.bottom - kFaceArea.top);
        }
        // Fixed frames are drawn without painting; the single show below paints the whole head.
        if (box.eye != kNone) drawFrame(face.eyes, face.eyesAt, box.eye, false);
        if (box.mouth != kNone) drawFrame(face.mouths, face.mouthAt, box.mouth, false);
        show({kFaceArea.left, kFaceArea.top, kFaceArea.right - kFaceArea.left,
              kFaceArea.bottom - kFaceArea.top});
    }
    // The talk box's 32 rows give 2 lines, the narration's 128 give 8, a caption's 16 give 1; a
    // box under 16 rows still gets one.
    const int lines = std::max(1, box.area.height / kLineHeight);
    int column = 0; // in pixels
    int line = 0;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A carriage return only moves to the next line; a scroll waits until a character needs
        // the line.
        if (c == '\r') {
            column = 0;
            ++line;
            ++i;
            continue;
        }
        // A lead byte with a byte after it makes a two-byte character, 16 pixels wide; a lead byte
        // at the very end is taken alone, 8 wide.
        const std::size_t bytes = isCp932LeadByte(c) && i + 1 < text.size() ? 2 : 1;
        const std::string character = text.substr(i, bytes);
        i += bytes;
        const int width = static_cast<int>(bytes) * 8;
        // Wraps before a character that would pass the right edge: a 320-pixel box takes 40
        // one-byte or 20 two-byte characters a line.
        if (column + width > box.area.width) {
            column = 0;
            ++line;
        }
        // Past the last line the box scrolls and writing stays on the last line.
        if (line >= lines) {
            scrollBoxUp(box.area);
            line = lines - 1;
            if (gHooks.onScroll != nullptr) gHooks.onScroll(kLineHeight);
            show(box.area);
        }
        const int x = box.area.x + column;
        const int y = box.area.y + line * kLineHeight;
        {
            Canvas canvas;
            drawText(x, y, character.c_str(), box.colour);
        }
        // Always paints a 16-pixel cell, enough for either width.
        show({x, y, 16, kLineHeight});
        column += width;
        // A character with its own pause closes the mouth to frame 0; without one the mouth takes
        // a frame from getRandomRange(0, 2).
        const int pause = endingPause(character);
        const FaceFrames& face = kFaces[faced ? box.face : 0];
        if (faced && box.mouth == kNone)
            drawFrame(face.mouths, face.mouthAt, pause != 0 ? 0 : static_cast<BYTE>(getRandomRange(0, 2)),
                      true);
        // Blinks only while the eye is animated and the character's pause is at least
        // kEndingBlinkPause.
        if (faced && box.eye == kNone && pause >= kEndingBlinkPause) {
            for (BYTE frame : kBlinkFrames) {
                drawFrame(face.eyes, face.eyesAt, frame, true);
                if (gHooks.onBlink != nullptr) gHooks.onBlink(frame);
                wait(kBlinkTicks);
            }
        }
        wait(pause != 0 ? pause : kEndingUsualPause);
    }
    // After the hold the text area is wiped; the head is wiped too only when restoreFace is 1.
    wait(kBoxEndTicks);
    restoreRegion(box.area);
    show(box.area);
    if (faced && box.restoreFace == 1) {
        const Region face{kFaceArea.left, kFaceArea.top, kFaceArea.right - kFaceArea.left,
                          kFaceArea.bottom - kFaceArea.top};
        restoreRegion(face);
        show(face);
    }
}

// The picture entry's colour table, read from its BMP; empty when the entry is no picture.
PackedDIBPtr readPictureDIB(int entry) {
    // A missing entry or an unreadable bitmap ends the program.
    RederEntry holder;
    if (loadRederEntry(&holder, gEnding->container.c_str(), entry) == nullptr) abortGameOnError();
    PackedDIBPtr dib;
    if (readDIB(holder.data, dib) != DIBError::None) abortGameOnError();
    return dib;
}

// The colour table starts right after the header's biSize bytes; the span writes into the DIB's
// own bytes, so changes show when it is drawn.
std::span<RGBQUAD> coloursOf(PackedDIB& dib) {
    const std::uint32_t count = dibColourCount(dib.header());
    return {reinterpret_cast<RGBQUAD*>(dib.bytes.data() + dib.header().biSize), count};
}

// A new bitmap is made from the current colours for each draw and deleted after the blit.
void drawFullScreen(const PackedDIB& dib) {
    HBITMAP bitmap = createDDBfromDIB(&dib, 0);
    {
        Canvas canvas;
        blitBitmap(0, 0, bitmap, 0, 0, kScreenWidth, kScreenHeight);
    }
    DeleteObject(bitmap);
    showAll();
}

} // namespace

// Each call works on a fresh copy of the entry's colour table: colours is the start and goal the
// target, and stepEndingFade moves colours toward goal over kEndingFadeSteps redraws. kept carries
// the picture's true colours from a fade in to the following fade out or tint.
void fadeEndingPicture(int entry, int mode, const BYTE* overrides) {
    if (gEnding == nullptr) return;
    static constexpr BYTE kKeepAll[3] = {kNone, kNone, kNone};
    // Without overrides every component is kept, so mode 0 then fades to the kept colours
    // unchanged.
    if (overrides == nullptr) overrides = kKeepAll;
    PackedDIBPtr dib = readPictureDIB(entry);
    const std::span<RGBQUAD> colours = coloursOf(*dib);
    std::vector<RGBQUAD> goal(colours.begin(), colours.end());
    std::vector<RGBQUAD>& kept = gEnding->keptColours;
    // Fade in: the true colours are kept as the goal of a later fade out, and the start is black.
    if (mode == 2) {
        kept = goal;
        std::fill(colours.begin(), colours.end(), RGBQUAD{0, 0, 0, 0});
    } else if (mode == 3) {
        if (!kept.empty() && kept.size() == colours.size())
            std::copy(kept.begin(), kept.end(), colours.begin());
        std::fill(goal.begin(), goal.end(), RGBQUAD{0, 0, 0, 0});
        kept.clear();
    } else {
        if (kept.size() == colours.size())
            std::copy(kept.begin(), kept.end(), colours.begin());
        else
            kept = goal;
        goal = kept;
        for (RGBQUAD& g : goal) {
            if (overrides[0] != kNone) g.rgbRed = overrides[0];
            if (overrides[1] != kNone) g.rgbGreen = overrides[1];
            if (overrides[2] != kNone) g.rgbBlue = overrides[2];
        }
    }
    for (int step = 0; step < kEndingFadeSteps; ++step) {
        stepEndingFade(colours, goal);
        drawFullScreen(*dib);
        if (gHooks.onFadeStep != nullptr) gHooks.onFadeStep(step, colours);
        wait(1);
    }
}

namespace {

// The previous picture is deleted first; loadPicture ends the program when the entry is missing.
void setPicture(int entry) {
    if (gEnding->picture != nullptr) DeleteObject(gEnding->picture);
    gEnding->picture = loadPicture(entry);
    gEnding->pictureEntry = entry;
}

// Expects a picture to be set.
void showPicture() {
    {
        Canvas canvas;
        blitBitmap(0, 0, gEnding->picture, 0, 0, kScreenWidth, kScreenHeight);
    }
    showAll();
}

// A roll whose lines cannot be read is reported and draws nothing; faulted then ends the sequence
// in runCommand.
void staffRoll(int picture, WORD track) {
    RederEntry roll;
    if (loadRederEntry(&roll, gEnding->container.c_str(), kStaffRollEntry) == nullptr) abortGameOnError();
    std::vector<std::string> lines;
    if (const EndingStreamError e = readStaffRoll(roll.data, lines); e != EndingStreamError::None) {
        report(e);
        return;
    }
    // The font lives for the length of the roll and is deleted at its end.
    HFONT font = createTextFont(16, sj("ＭＳ 明朝"));
    setPicture(picture);
    // Fades in from black, then draws the picture bitmap itself.
    fadeEndingPicture(picture, 2, nullptr);
    showPicture();
    if (track != kNoTrack) {
        // Repeat is turned off so the track plays once; it is turned back on after the wait.
        setBGMRepeat(0);
        playCDTrack(track, 1);
    }
    const Region area{kRollArea.left, kRollArea.top, kRollArea.right - kRollArea.left,
                      kRollArea.bottom - kRollArea.top};
    // Every line enters at the bottom of the area and leaves at its top, one pixel a tick.
    const int travel = area.height + static_cast<int>(lines.size()) * kRollLineHeight;
    // With 10 lines, travel is 197 + 180 = 377, so the loop redraws the area 378 times, one tick
    // each.
    for (int shift = 0; shift <= travel; ++shift) {
        {
            Canvas canvas;
            blitBitmap(area.x, area.y, gEnding->picture, area.x, area.y, area.width, area.height);
            beginTextDraw(0x02FFFFFF, font);
            for (std::size_t i = 0; i < lines.size(); ++i) {
                const int y = area.y + area.height - shift + static_cast<int>(i) * kRollLineHeight;
                // Only whole lines are drawn, so that none spills over the picture round the area.
                if (y < area.y || y + kLineHeight > area.y + area.height || lines[i].empty()) continue;
                // Centred at 8 pixels a byte: a 20-byte line is 160 wide and starts at 40 + 200 =
                // 240.
                const int width = static_cast<int>(lines[i].size()) * 8;
                outTextAt(area.x + (area.width - width) / 2, y, lines[i].c_str());
            }
            endTextDraw();
        }
        show(area);
        if (gHooks.onRollStep != nullptr) gHooks.onRollStep(shift);
        wait(1);
    }
    if (track != kNoTrack) {
        // The track plays once to its end; a device that never reports the stop does not hold the
        // roll for longer than a piece of music runs.
        for (int ticks = 0; ticks < kLongestTrackTicks && isBGMStopped() == 0 && getCDDeviceId() != 0;
             ++ticks)
            wait(1);
        setBGMRepeat(1);
    }
    wait(kRollEndTicks);
    // Fades out to black from the colours the fade in kept.
    fadeEndingPicture(picture, 3, nullptr);
    DeleteObject(font);
}

// Four passes of 2-row strips every 8 rows: pass 0 draws rows 0–1, 8–9 and so on, pass 1 rows 2–3,
// 10–11 and so on, so after pass 3 every row is drawn.
void wipeIn(int entry) {
    setPicture(entry);
    for (int pass = 0; pass < 4; ++pass) {
        {
            Canvas canvas;
            for (int y = pass * 2; y < kScreenHeight; y += 8)
                blitBitmap(0, y, gEnding->picture, 0, y, kScreenWidth, 2);
        }
        showAll();
        wait(1);
    }
}

void typewriter(const EndingCommand& c, const std::string& text) {
    const int startX = c.word(3);
    const int startY = c.word(5);
    // The steps are signed 16-bit, so a negative step writes leftward or upward.
    const int dx = static_cast<std::int16_t>(c.word(7));
    const int dy = static_cast<std::int16_t>(c.word(9));
    // Word 11 is the low half of the colour and word 13 the high half.
    const DWORD colour = static_cast<DWORD>(c.word(11)) | static_cast<DWORD>(c.word(13)) << 16;
    // With byte 15 at 1, characters go down a column and a carriage return starts the next column.
    const bool columns = c.byte(15) == 1;
    const int delay = c.word(16);
    int x = startX;
    int y = startY;
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char ch = static_cast<unsigned char>(text[i]);
        if (ch == '\r') {
            // A new column to the side, or a new row below, by the other axis's step.
            if (columns) {
                y = startY;
                x += dx;
            } else {
                x = startX;
                y += dy;
            }
            ++i;
            continue;
        }
        const std::size_t bytes = isCp932LeadByte(ch) && i + 1 < text.size() ? 2 : 1;
        const std::string character = text.substr(i, bytes);
        i += bytes;
        {
            Canvas canvas;
            drawText(x, y, character.c_str(), colour);
        }
        show({x, y, 16, 16});
        if (columns)
            y += dy;
        else
            x += dx;
        // Every character, one-byte or two-byte, waits the same delay.
        wait(delay);
    }
}

// Runs one command; false when the sequence ends.
bool runCommand(const EndingCommand& c) {
    const std::span<const std::uint8_t> stream = gEnding->stream.data;
    std::string text;
    // A text that cannot be read is reported, and the false return ends the sequence.
    const auto textAt = [&](std::size_t offset) {
        const EndingStreamError e = readEndingText(stream, offset, text);
        if (e != EndingStreamError::None) report(e);
        return e == EndingStreamError::None;
    };
    switch (c.code) {
    case kEndTalk: {
        if (!textAt(c.word(1))) return false;
        // Bytes 3 to 6 are face, eye, mouth and restoreFace, byte 7 the colour; the box holds two
        // lines of 16 rows.
        TextBox box{{160, 308, 320, 32}, textColour(c.byte(7)), c.byte(3), c.byte(4), c.byte(5), c.byte(6)};
        printText(box, text);
        return true;
    }
    case kEndNarrate: {
        if (!textAt(c.word(1))) return false;
        // Narration has no head, since the face stays kNone.
        printText({{160, 136, 320, 128}, textColour(c.byte(3))}, text);
        return true;
    }
    case kEndCaption: {
        if (!textAt(c.word(1))) return false;
        const int length = static_cast<int>(text.size());
        // 0xFFFF centres on 80 columns of 8 pixels: a 20-byte caption starts at (80 − 20) / 2 × 8
        // = 240; one of 80 bytes or more starts at 0.
        const int x = c.word(3) == 0xFFFF ? std::max(0, (80 - length) / 2 * 8) : c.word(3);
        const int y = c.word(5) == 0xFFFF ? 192 : c.word(5);
        // A width of 16 pixels a byte leaves room for any mix of characters, so a caption never
        // wraps.
        printText({{x, y, 16 * length, kLineHeight}, textColour(c.byte(7))}, text);
        return true;
    }
    case kEndPicture:
        setPicture(c.word(1));
        showPicture();
        return true;
    case kEndTrack:
        playCDTrack(c.word(1), 1);
        return true;
    case kEndSound:
        playWaveSound(kWaveEffect);
        return true;
    case kEndPartSheet:
        if (gEnding->parts != nullptr) DeleteObject(gEnding->parts);
        gEnding->parts = loadPicture(c.word(1));
        return true;
    case kEndPart: {
        // Words 1 and 3 are the screen place, 5 and 7 the place on the sheet, 9 and 11 the size,
        // 13 the hold in ticks.
        const Region r{c.word(1), c.word(3), c.word(9), c.word(11)};
        // Without a sheet nothing is drawn, but the region is still saved, shown and held.
        if (gEnding->parts != nullptr) {
            Canvas canvas;
            blitBitmap(r.x, r.y, gEnding->parts, c.word(5), c.word(7), r.width, r.height);
        }
        gEnding->saved = r;
        show(r);
        wait(c.word(13));
        return true;
    }
    case kEndRestorePart:
        restoreRegion(gEnding->saved);
        show(gEnding->saved);
        return true;
    case kEndStaffRoll:
        staffRoll(c.word(1), c.word(3));
        return !gEnding->faulted;
    case kEndWait:
        wait(c.word(1));
        return true;
    case kEndFadeIn:
        setPicture(c.word(1));
        fadeEndingPicture(c.word(1), 2, nullptr);
        showPicture();
        return true;
    case kEndFadeOut:
        // Fades out only after a picture has been set in this sequence.
        if (gEnding->pictureEntry >= 0) fadeEndingPicture(gEnding->pictureEntry, 3, nullptr);
        return true;
    case kEndTint: {
        const BYTE overrides[3] = {c.byte(5), c.byte(6), c.byte(7)};
        // Tints by mode 0, with bytes 5 to 7 as the red, green and blue overrides, then redraws
        // the held picture when there is one.
        fadeEndingPicture(c.word(1), 0, overrides);
        if (gEnding->picture != nullptr) showPicture();
        return true;
    }
    case kEndFill: {
        // Bytes 1 to 3 are red, green and blue, made into a palette-relative colour.
        gEnding->fill = 0x02000000 | static_cast<COLORREF>(c.byte(1)) |
                        static_cast<COLORREF>(c.byte(2)) << 8 | static_cast<COLORREF>(c.byte(3)) << 16;
        {
            Canvas canvas;
            fillRectColor(0, 0, kScreenWidth, kScreenHeight, gEnding->fill);
        }
        showAll();
        return true;
    }
    case kEndContainer: {
        std::string name;
        if (const EndingStreamError e = readEndingFileName(c, name); e != EndingStreamError::None) {
            report(e);
            return false;
        }
        // Later loads use the new container; the stream already loaded stays in use.
        gEnding->container = name;
        return true;
    }
    case kEndWipe:
        wipeIn(c.word(1));
        return true;
    case kEndTypewriter:
        if (!textAt(c.word(1))) return false;
        typewriter(c, text);
        return true;
    case kEndStopMusic:
        stopCDAudio();
        return true;
    // An unknown code ends the sequence.
    default:
        return false;
    }
}

} // namespace

// The hooks stay for all later sequences until the handle reset clears them.
void setEndingTestHooks(const EndingTestHooks& hooks) {
    gHooks = hooks;
}

void playEnding(int n) {
    if (n < 0 || n >= kEndingCount) return;
    // Any state left from an earlier sequence is freed before the new one starts.
    freeEnding();
    gEnding = new EndingState;
    stopCDAudio();
    resizeClientArea(mainWindow(), kScreenWidth, kScreenHeight);
    // Ending n's stream is entry n + kEndingStreamBase; a missing one ends the program.
    if (loadRederEntry(&gEnding->stream, gEnding->container.c_str(), n + kEndingStreamBase) == nullptr)
        abortGameOnError();
    gEnding->faces = loadPicture(kEndingFaceSheetEntry);
    {
        Canvas canvas;
        fillRectColor(0, 0, kScreenWidth, kScreenHeight, gEnding->fill);
    }
    showAll();
    // at moves past each command by the size of its bytes.
    for (std::size_t at = 0;;) {
        EndingCommand command;
        if (const EndingStreamError e = readEndingCommand(gEnding->stream.data, at, command);
            e != EndingStreamError::None) {
            report(e);
            break;
        }
        // The trace names each command as it starts, for the runs that follow a sequence.
        char trace[48];
        // snprintf cuts the trace to 47 characters.
        std::snprintf(trace, sizeof trace, "ending %d: command %u at %zu", n, command.code, at);
        OutputDebugStringA(trace);
        // A stop code is checked before anything is run.
        if (isEndingStop(command.code) || !runCommand(command)) break;
        at += command.bytes.size();
    }
    // The state is freed and music stopped before the final pause.
    freeEnding();
    stopCDAudio();
    wait(kEndWaitTicks);
}
