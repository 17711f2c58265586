/*
 * Loads the game's 256-colour table from a bitmap-format palette file, builds the logical palette
 * from colours 10 to 255 of that table, and keeps the back buffers and memory DCs that painters
 * draw on. loadGamePalette reads and checks the file, fills gGameColors and then replaces
 * gPalette. The back-buffer creators and the palette DC helpers use gGameColors and gPalette after
 * that. Each memory DC pair selects a bitmap into a DC compatible with a window's DC and makes it
 * the drawing DC until the pair is closed: one pair serves getMemDC and the other serves
 * beginMemDC. resetPaletteState returns all of this to its starting state.
 */
#include "shell/palette.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "Class/window_handles.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/data_errors.h"
#include "shell/data_files.h"
#include "shell/data_manifest.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"

RGBQUAD gGameColors[256] = {};
// gPalette itself lives with the drawing DC (shell/drawing.cpp); this module fills it.
HBITMAP gBackBitmap = nullptr;

namespace {

// The size one read asks for: both headers plus a full table of 256 four-byte entries (1024
// bytes), whatever the file's used-colour count says.
constexpr std::size_t kPaletteBytes = kBmpFileHeaderSize + kBmpInfoHeaderSize + 256 * 4;

// The main memory DC and the second one: the window whose DC it is compatible with, that DC, the
// memory DC and what was selected in it before.
struct MemDCPair {
    HWND window = nullptr;
    HDC windowDC = nullptr;
    HDC memoryDC = nullptr;
    HGDIOBJ previous = nullptr;
};
MemDCPair gMainPair;
MemDCPair gSecondPair;
HBITMAP gWindowBackBitmap = nullptr;
HWND gWindowBackWindow = nullptr;
// Hands resetPaletteState to the state resets at the Handles stage.
const StateReset kStateReset(ResetStage::Handles, [] { resetPaletteState(); });

// Little-endian reads with no bounds check of their own: checkPaletteFile tests the length before
// each offset it reads, and the offsets it uses stay inside the 40-byte information header.
std::uint32_t u32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | (static_cast<std::uint32_t>(b[at + 1]) << 8) |
           (static_cast<std::uint32_t>(b[at + 2]) << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}

// Makes the memory DC the drawing DC without saving the one before, so the drawing DC stays empty
// after the pair closes. A pair opened again before closePair loses its old handles.
void openPair(MemDCPair& pair, HWND window, HBITMAP bitmap, bool withPalette) {
    pair.window = window;
    pair.windowDC = withPalette ? getPalDC(window) : GetDC(window);
    pair.memoryDC = CreateCompatibleDC(pair.windowDC);
    pair.previous = SelectObject(pair.memoryDC, bitmap);
    setDrawDC(pair.memoryDC);
}

// The bitmap goes back out of the memory DC before that DC is deleted. The drawing DC is cleared
// only while it still names this pair's DC, so a drawing DC set later by another pair is left
// alone.
void closePair(MemDCPair& pair) {
    if (pair.memoryDC != nullptr) {
        SelectObject(pair.memoryDC, pair.previous);
        DeleteDC(pair.memoryDC);
    }
    if (pair.windowDC != nullptr) ReleaseDC(pair.window, pair.windowDC);
    if (getDrawDC() == pair.memoryDC) setDrawDC(nullptr);
    pair = MemDCPair{};
}

} // namespace

// The checks run in order and the first failure is reported. The bit count sits at offset 14 and
// the used-colour count at offset 32 of the information header. A used count under 256 still needs
// the whole 256-entry table in the file.
std::string checkPaletteFile(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kBmpFileHeaderSize + kBmpInfoHeaderSize)
        return "the file is too short for its headers";
    if (bytes[0] != 'B' || bytes[1] != 'M') return "it is not a bitmap file";
    if (u32(bytes, kBmpFileHeaderSize) != kBmpInfoHeaderSize) return "its information header is not 40 bytes";
    if (u16(bytes, kBmpFileHeaderSize + 14) != 8) return "it is not an 8-bit picture";
    std::uint32_t used = u32(bytes, kBmpFileHeaderSize + 32);
    if (used > 256) return "it names more than 256 colours";
    if (bytes.size() < kPaletteBytes) return "its colour table is cut short";
    return {};
}

// Copies all 256 entries in the file's blue, green, red, reserved order. The caller must have
// passed checkPaletteFile, or the span is indexed past its end.
void readPaletteColours(std::span<const std::uint8_t> bytes) {
    for (int i = 0; i < 256; ++i) {
        std::size_t at = kBmpFileHeaderSize + kBmpInfoHeaderSize + 4 * static_cast<std::size_t>(i);
        gGameColors[i] = RGBQUAD{bytes[at], bytes[at + 1], bytes[at + 2], bytes[at + 3]};
    }
}

HPALETTE createGamePalette() {
    // A palette record with room for 246 entries after its header.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 245 * sizeof(PALETTEENTRY));
    auto* record = reinterpret_cast<LOGPALETTE*>(block.data());
    record->palVersion = 0x300;
    record->palNumEntries = 246;
    for (int k = 10; k < 256; ++k)
        record->palPalEntry[k - 10] =
            PALETTEENTRY{gGameColors[k].rgbRed, gGameColors[k].rgbGreen, gGameColors[k].rgbBlue, 0};
    return CreatePalette(record);
}

// On success gPalette is replaced and the old palette deleted. On any failure the old gPalette and
// gGameColors are left untouched.
int loadGamePalette() {
    const std::string fileName = loadResString(1301);
    std::vector<std::uint8_t> bytes(kPaletteBytes);
    std::string problem;
    {
        // A palette file that cannot be opened goes to the disk error box, which names it once a
        // try: retry looks again (the player may have put it back), abort or ignore end the game.
        // One that opens is read before the manifest is asked, so that this reader, which can say
        // what is wrong with it, names a damaged file once.
        DeferredManifestCheck later;
        HANDLE file = INVALID_HANDLE_VALUE;
        if (openDataFile(&file, fileName.c_str(), 0) != 1) {
            // Only a caller that keeps failures quiet comes back without the file.
            reportUnopenedDataFile(fileName.c_str());
            return 0;
        }
        // A file shorter than kPaletteBytes shrinks the buffer to what was read, and the size
        // checks below then report it. Bytes past kPaletteBytes are never read.
        bytes.resize(readDataFile(file, bytes.data(), static_cast<DWORD>(bytes.size())));
        (void)closeDataFile(file); // opened for reading: its close cannot fail
        problem = checkPaletteFile(bytes);
    }
    if (!problem.empty()) {
        std::string text =
            shownDataFileName(fileName) + sj("：パレットファイルが壊れています") + "\n(" + problem + ")";
        MessageBoxA(mainWindow(), text.c_str(), sj("エラー"), MB_OK | MB_ICONSTOP);
        return 0;
    }
    // Only a file the reader passes reaches the manifest check, so a damaged file gets one box,
    // never two.
    if (dataFileDamaged(fileName.c_str())) return 0;
    readPaletteColours(bytes);
    if (gPalette != nullptr) DeleteObject(gPalette);
    gPalette = createGamePalette();
    if (gPalette == nullptr) abortGameOnError();
    return 1;
}

// The old buffer is deleted first, so gBackBitmap is null while the new one is made. A zero client
// dimension becomes 1, because a zero-sized bitmap cannot be created.
void createBackBitmap(HWND window) {
    if (gBackBitmap != nullptr) {
        DeleteObject(gBackBitmap);
        gBackBitmap = nullptr;
    }
    WORD size[2] = {0, 0};
    getMainClientSize(size);
    HDC dc = GetDC(window);
    gBackBitmap = createPalBitmap(dc, size[0] > 0 ? size[0] : 1, size[1] > 0 ? size[1] : 1, nullptr,
                                  gGameColors, nullptr);
    ReleaseDC(window, dc);
    if (gBackBitmap == nullptr) abortGameOnError();
}

HBITMAP getBackBitmap() {
    return gBackBitmap;
}

// Uses the window's plain DC, not its palette DC. The back buffer carries its own colours in
// gGameColors.
void getMemDC(int slot) {
    openPair(gMainPair, getWindowHandle(slot), gBackBitmap, false);
}
void releaseMemDC(int) {
    closePair(gMainPair);
}

// Opens the second pair on the palette DC, so it can stay open while the main pair is in use.
void beginMemDC(HWND window, HBITMAP bitmap) {
    openPair(gSecondPair, window, bitmap, true);
}
void endMemDC(HWND) {
    closePair(gSecondPair);
}

// The previous window back bitmap is not deleted here; resetPaletteState deletes only the one
// recorded last.
HBITMAP createWindowBackBitmap(HWND window) {
    HDC dc = getPalDC(window);
    RECT client{};
    GetClientRect(window, &client);
    HBITMAP bitmap = createPalBitmap(dc, client.right > 0 ? client.right : 1,
                                     client.bottom > 0 ? client.bottom : 1, nullptr, gGameColors, nullptr);
    releasePalDC(window, dc);
    gWindowBackBitmap = bitmap;
    gWindowBackWindow = window;
    return bitmap;
}

// The pairs close before any bitmap is deleted, because GDI cannot delete a bitmap that is still
// selected into a DC.
void resetPaletteState() {
    closePair(gMainPair);
    closePair(gSecondPair);
    if (gPalette != nullptr) DeleteObject(gPalette);
    if (gBackBitmap != nullptr) DeleteObject(gBackBitmap);
    if (gWindowBackBitmap != nullptr) DeleteObject(gWindowBackBitmap);
    gPalette = nullptr;
    gBackBitmap = gWindowBackBitmap = nullptr;
    gWindowBackWindow = nullptr;
    std::fill(std::begin(gGameColors), std::end(gGameColors), RGBQUAD{});
}

// FALSE selects the palette as a foreground palette. Without a game palette the DC keeps its
// default palette.
HDC beginPalPaint(HWND window, PAINTSTRUCT* paint) {
    HDC dc = BeginPaint(window, paint);
    if (dc != nullptr && gPalette != nullptr) {
        SelectPalette(dc, gPalette, FALSE);
        RealizePalette(dc);
    }
    return dc;
}

void endPalPaint(HWND window, PAINTSTRUCT* paint) {
    EndPaint(window, paint);
}

HDC getPalDC(HWND window) {
    HDC dc = GetDC(window);
    if (dc != nullptr && gPalette != nullptr) {
        SelectPalette(dc, gPalette, FALSE);
        RealizePalette(dc);
    }
    return dc;
}

void releasePalDC(HWND window, HDC dc) {
    ReleaseDC(window, dc);
}

UINT realizeGamePalette(HDC dc) {
    return RealizePalette(dc);
}

// Members start in declaration order, so the palette DC is taken before the old drawing DC is
// saved.
PaletteDrawing::PaletteDrawing(HWND window) : window_(window), dc_(getPalDC(window)), before_(getDrawDC()) {
    setDrawDC(dc_);
}

// The old drawing DC comes back before the DC is released, so the drawing DC never names a
// released handle.
PaletteDrawing::~PaletteDrawing() {
    setDrawDC(before_);
    releasePalDC(window_, dc_);
}

PalettePaint::PalettePaint(HWND window) : window_(window), before_(getDrawDC()) {
    setDrawDC(beginPalPaint(window, &paint_));
}

PalettePaint::~PalettePaint() {
    setDrawDC(before_);
    endPalPaint(window_, &paint_);
}

// wParam is the window that realised its palette. Answering only for other windows stops this
// window from realising again in reply to its own realisation, which would loop.
LRESULT onPaletteChanged(HWND window, UINT, WPARAM wParam, LPARAM) {
    if (reinterpret_cast<HWND>(wParam) != window) SendMessageA(window, WM_QUERYNEWPALETTE, 0, 0);
    return 0;
}

// Realises the game palette whenever the window can get a DC, or the default palette when there is
// none. Windows repaint only when entries actually changed, and 1 tells the system the palette
// changed.
LRESULT onQueryNewPalette(HWND window, UINT, WPARAM, LPARAM) {
    HDC dc = GetDC(window);
    if (dc == nullptr) return 0;
    if (gPalette != nullptr) SelectPalette(dc, gPalette, FALSE);
    UINT changed = RealizePalette(dc);
    ReleaseDC(window, dc);
    if (changed > 0) repaintAllWindows();
    return changed > 0 ? 1 : 0;
}

LONG answerPalette(HWND window, const WindowMessage& msg) {
    if (msg.message == WM_PALETTECHANGED)
        return static_cast<LONG>(onPaletteChanged(window, msg.message, msg.wParam, msg.lParam));
    if (msg.message == WM_QUERYNEWPALETTE)
        return static_cast<LONG>(onQueryNewPalette(window, msg.message, msg.wParam, msg.lParam));
    return 0;
}
