/*
 * Runs the BGM test as a modal dialog. openBGMTestDialog keeps a BGMTest in its own frame and
 * passes its address through DialogBoxParamA. onInit stores it in DWLP_USER, and every later
 * message reads it back through testOf until WM_DESTROY clears it. Left clicks become hot-spot ids
 * and right clicks become -1, and both are handled by onBGMTestCommand, which stops, restarts or
 * switches the CD track and redraws the name strip. Painting draws the picture, or black when it
 * failed to load, and then the selected name; mouse moves let trackHotSpot move the highlight.
 */
#include "shell/bgm_test_dialog.h"

#include <array>

#include "platform/gdi/device_context.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/paint.h"
#include "shell/bitmap_files.h"
#include "shell/cd_music.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/hot_spots.h"
#include "shell/palette.h"
#include "shell/string_table.h"
#include "shell/window_placement.h"
#include "shell/window_registry.h"

namespace {

constexpr UINT kMusicPictureName = 1331; // "MUSIC.KTQ"
constexpr int kSpotCount = 15;
// Spots 0 to 11 are the tracks, and their ids equal their indices, so a clicked spot's id can go
// straight to onBGMTestCommand.
constexpr int kTrackSpots = 12;

// Registers the template that DialogBoxParamA finds by kBGMTestDialog; only its caption and size
// are set.
const DialogTemplateRegistration bgmTestTemplate{[] {
    DialogTemplate t;
    t.id = kBGMTestDialog;
    t.caption = sj("ＢＧＭテスト");
    t.width = kBGMTestWidth;
    t.height = kBGMTestHeight;
    return t;
}()};

// What one run of the dialog holds; it lives in openBGMTestDialog's frame.
struct BGMTest {
    HBITMAP picture = nullptr;
    std::array<HotSpot, kSpotCount> spots{};
    int selected = 0;
    int underPointer = -1;
};

// Null before WM_INITDIALOG has stored the pointer and after onDestroy has cleared it.
BGMTest* testOf(HWND dialog) {
    return reinterpret_cast<BGMTest*>(GetWindowLongPtrA(dialog, DWLP_USER));
}

void initSpots(BGMTest& test) {
    // Five spots to a row, 16 pixels apart; track 7, for example, sits at column 2 and row 1, that
    // is at (48, 56).
    for (int i = 0; i < kTrackSpots; ++i)
        setHotSpot(&test.spots[i], 16 + 16 * (i % 5), 40 + 16 * (i / 5), 16, 16, kInvertedSpot, i, 0, 0, 0);
    // Record 12 holds no region: with a zero size its right and bottom (0) lie before its left and
    // top (1), so no point hits it.
    setHotSpot(&test.spots[12], 1, 1, 0, 0, 0, 12, 0, 0, 0);
    // Their ids 13 and 14 reach onBGMTestCommand as play-again and stop.
    setHotSpot(&test.spots[13], 144, 56, 32, 16, kInvertedSpot, kBGMPlayAgain, 0, 0, 0);
    setHotSpot(&test.spots[14], 184, 56, 32, 16, kInvertedSpot, kBGMStop, 0, 0, 0);
}

int spotAt(BGMTest& test, LPARAM lParam) {
    const int x = GET_X_LPARAM(lParam);
    const int y = GET_Y_LPARAM(lParam);
    for (int i = 0; i < kSpotCount; ++i) {
        const HotSpot& s = test.spots[i];
        // The bounds are inclusive and checked in array order, so the first spot containing the
        // point wins; -1 means no spot.
        if (x >= s.left && x <= s.right && y >= s.top && y <= s.bottom) return i;
    }
    return -1;
}

void onInit(HWND dialog, BGMTest& test) {
    // Stored first, so that messages sent while the rest of the set-up runs already find the
    // record.
    SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&test));
    registerPalWindow(dialog);
    placeDialog(dialog, 0, 0, kBGMTestWidth, kBGMTestHeight, 0x01 | 0x02 | 0x10 | 0x0100 | 0x0200);
    // A load failure leaves picture null, and onPaint then fills black instead.
    test.picture = loadBitmapFile(loadResString(kMusicPictureName));
    initSpots(test);
    test.selected = 0;
    test.underPointer = -1;
}

void onPaint(HWND dialog, BGMTest& test) {
    test.underPointer = -1; // the repaint wipes the highlight
    PalettePaint scope(dialog);
    if (test.picture != nullptr)
        blitBitmap(0, 0, test.picture, 0, 0, kBGMTestWidth, kBGMTestHeight);
    else
        fillBox(0, 0, kBGMTestWidth, kBGMTestHeight, kPanelBlack);
    // The name strip is redrawn on top of the picture so the selection survives a repaint.
    drawBGMTrackName(test.selected);
}

void onDestroy(HWND dialog, BGMTest& test) {
    // The dialog owns the bitmap; clearing DWLP_USER afterwards makes any later message return
    // FALSE instead of touching the record.
    if (test.picture != nullptr) DeleteObject(test.picture);
    test.picture = nullptr;
    unregisterPalWindow(dialog);
    SetWindowLongPtrA(dialog, DWLP_USER, 0);
}

} // namespace

void drawBGMTrackName(int n) {
    // 0x02000000 and 0x02FFFFFF are palette-relative black and white, matched against the selected
    // palette.
    fillBox(88, 16, 128, 16, 0x02000000);
    if (const char* name = bgmTrackName(n)) drawText(88, 16, name, 0x02FFFFFF);
}

void onBGMTestCommand(HWND dialog, int id) {
    BGMTest* test = testOf(dialog);
    switch (id) {
    // Sent by a right click; the music stops before the modal loop ends.
    case -1:
        stopCDAudio();
        EndDialog(dialog, 0);
        return;
    case kBGMPlayAgain:
        stopCDAudio();
        // The record may be gone, and then there is nothing selected to restart.
        if (test != nullptr) restartCDTrack(test->selected, 1);
        return;
    case kBGMStop:
        stopCDAudio();
        return;
    default:
        break;
    }
    // Ids 12 and up, negatives and the current track all stop here; re-choosing the playing track
    // does not restart it.
    if (test == nullptr || id < 0 || id >= kTrackSpots || id == test->selected) return;
    test->selected = id;
    {
        // The name strip does not reach the spots, so the highlight under the pointer stays right.
        PaletteDrawing drawing(dialog);
        drawBGMTrackName(id);
    }
    restartCDTrack(id, 1);
}

INT_PTR bgmTestDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // lParam is the BGMTest address that openBGMTestDialog gave DialogBoxParamA.
        onInit(dialog, *reinterpret_cast<BGMTest*>(lParam));
        return TRUE;
    }
    BGMTest* test = testOf(dialog);
    // Messages without a record are left to the default dialog handling.
    if (test == nullptr) return FALSE;
    switch (message) {
    case WM_PAINT:
        onPaint(dialog, *test);
        return TRUE;
    case WM_MOUSEMOVE: {
        POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        PaletteDrawing drawing(dialog);
        // The previous highlight index goes in so trackHotSpot can undo it, and the returned index
        // is kept for the next move.
        test->underPointer = trackHotSpot(kSpotCount, test->spots.data(), point, 0, 0, test->underPointer);
        return TRUE;
    }
    case WM_LBUTTONDOWN: {
        const int spot = spotAt(*test, lParam);
        if (spot >= 0) onBGMTestCommand(dialog, test->spots[spot].id);
        return TRUE;
    }
    case WM_RBUTTONDOWN:
        onBGMTestCommand(dialog, -1);
        return TRUE;
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    case WM_DESTROY:
        onDestroy(dialog, *test);
        return TRUE;
    case WM_PALETTECHANGED:
        return onPaletteChanged(dialog, message, wParam, lParam);
    case WM_QUERYNEWPALETTE:
        return onQueryNewPalette(dialog, message, wParam, lParam);
    default:
        return FALSE;
    }
}

void openBGMTestDialog(HWND parent) {
    // The record outlives the dialog because DialogBoxParamA returns only after the dialog is
    // gone.
    BGMTest test;
    // -1 means the dialog could not be made, which ends the game.
    if (DialogBoxParamA(nullptr, MAKEINTRESOURCEA(kBGMTestDialog), parent, bgmTestDlgProc,
                        reinterpret_cast<LPARAM>(&test)) == -1)
        abortGameOnError();
}
