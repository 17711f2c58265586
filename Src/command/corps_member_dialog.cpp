/*
 * Shows one squadron's ships in a modal palette dialog, and paints the member rows that other
 * dialogs reuse. showCorpsMemberDialog stores the country, squadron and position in the file-wide
 * gShown before running the dialog. initDialog then places the window and loads the ships sorted
 * by sequence number, paint draws from that same state, and destroyDialog empties the list.
 * drawCorpsMemberPanel lays out the title bar and six rows and hands each filled row to
 * drawCorpsMemberLine, which draws the name, flagship cell, unit mark, carried units and grade.
 */
#include "command/corps_member_dialog.h"

#include <algorithm>
#include <vector>

#include "Class/palette_dialog.h"
#include "Class/window_object.h"
#include "command/list_page_drawing.h"
#include "data/corps_table.h"
#include "data/list_filters.h"
#include "data/troop_accessors.h"
#include "data/troop_movement.h"
#include "data/troop_records.h"
#include "data/unit_lists.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/state_resets.h"
#include "shell/window_placement.h"
#include "strategy/label_text.h"
#include "strategy/map_marks.h"

namespace {

// Room handed to getTDlistSubordFor; the vector is then cut to the count it returns.
constexpr int kShipListSize = 96;
// Carried units are drawn as dots 8 pixels apart, six to a row; the eighth dot (i = 7) goes to
// column 1 of row 1, at (x + 72, y + 24).
constexpr int kDotsPerRow = 6;

// The squadron shown while the dialog is open.
struct Shown {
    WORD country = 0;
    WORD squadron = 0;
    POINT at{};
    std::vector<WORD> ships;
};
Shown gShown;
// Clearing gShown at the Values stage drops the country, squadron and ship list of any earlier
// showing.
const StateReset kStateReset(ResetStage::Values, [] { gShown = Shown{}; });

class CorpsMemberDialog : public PaletteDialog {
  public:
    LONG onClose(WindowMessage&) override {
        closeWindow(*this, 0);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(own, gShown.at.x, gShown.at.y);
        // The ships are loaded when the window is made, so paint and destroyDialog work on this
        // list.
        gShown.ships = corpsShipsInSequence(gShown.country, gShown.squadron);
        return 1;
    }
    void destroyDialog() override { gShown.ships.clear(); }
    void paint() override { drawCorpsMemberPanel(gShown.country, gShown.squadron, gShown.ships, -1, 0); }

  private:
    static void fitWindowToClient(HWND window, int x, int y) {
        placeDialog(window, x, y, kCorpsMemberWidth, kCorpsMemberHeight, 0x01 | 0x02 | 0x10);
    }
};

DialogTemplate corpsMemberTemplate() {
    DialogTemplate t;
    t.id = kCorpsMemberTemplate;
    t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    t.caption = sj("戦隊構成部隊");
    t.width = kCorpsMemberWidth;
    t.height = kCorpsMemberHeight;
    return t;
}

const DialogTemplateRegistration gCorpsMemberTemplate{corpsMemberTemplate()};

} // namespace

int showCorpsMemberDialog(HWND owner, int x, int y, WORD country, WORD squadron) {
    // Reset first so nothing from a previous showing survives into initDialog.
    gShown = Shown{};
    gShown.country = country;
    gShown.squadron = squadron;
    gShown.at = POINT{x, y};
    CorpsMemberDialog dialog;
    const LONG result = runDialog(dialog, owner, kCorpsMemberTemplate);
    // -1 means the dialog could not be created; the game is ended instead of returning.
    if (result == -1) abortGameOnError();
    return static_cast<int>(result);
}

std::vector<WORD> corpsShipsInSequence(WORD country, WORD squadron) {
    std::vector<WORD> keys(kShipListSize);
    // A negative count from the lister is clamped to zero, which leaves the list empty.
    keys.resize(static_cast<std::size_t>(std::max(getTDlistSubordFor(country, squadron, keys, 0), 0)));
    // Each comparison reads both ships' sequence numbers; ships with equal numbers keep the order
    // the lister gave.
    std::stable_sort(keys.begin(), keys.end(), [](WORD a, WORD b) {
        return getTDseqNo(unitKeyCountry(a), unitKeyIndex(a)) <
               getTDseqNo(unitKeyCountry(b), unitKeyIndex(b));
    });
    return keys;
}

void drawCorpsMemberPanel(WORD country, WORD squadron, std::span<const WORD> ships, int selected, int style) {
    fillWinBack(0, 0, kCorpsMemberWidth, kCorpsMemberHeight);
    // Bevels round the title bar and the body, by their corners.
    drawBevelFrame(7, 7, 168, 24, kPanelDark, kPanelLight);
    fillBox(8, 8, 160, 16, kPageHeader);
    drawBevelFrame(7, 31, 168, 224, kPanelDark, kPanelLight);
    // The extra zeroed byte ends the text when the name fills all kCorpsNameSize bytes.
    char name[kCorpsNameSize + 1] = {};
    getCpDsName(country, squadron, name);
    drawText(8, 8, name, kPaletteWhite);
    // One scratch buffer of kCarriedListSize keys serves every row in turn.
    std::vector<WORD> scratch(kCarriedListSize);
    for (int i = 0; i < kCorpsMemberRows; ++i) {
        // Rows start at y = 32 and step 32 pixels, so row 5 sits at y = 192, ending at the panel's
        // 224.
        const int y = 32 + kCorpsMemberRowHeight * i;
        fillBox(8, y, 160, kCorpsMemberRowHeight, i == selected ? kPageHeaderText : kPageRow);
        drawLine(8, y + kCorpsMemberRowHeight - 1, 167, y + kCorpsMemberRowHeight - 1, kPageRowRule);
        // Rows past the ship count are still filled and ruled, just left without a line.
        if (static_cast<std::size_t>(i) >= ships.size()) continue;
        const WORD key = ships[static_cast<std::size_t>(i)];
        drawCorpsMemberLine(0, y, unitKeyCountry(key), unitKeyIndex(key), kPaletteWhite, style,
                            scratch.data());
    }
}

void drawCorpsMemberLine(int x, int y, WORD country, WORD troop, COLORREF colour, int style, WORD* scratch) {
    // The name is drawn with at most kUnitNameSize bytes.
    drawTextN(x + 8, y, reinterpret_cast<const char*>(pgetTDsName(country, troop)), colour,
              static_cast<int>(kUnitNameSize));
    // Only a flagship-type troop gets the cell below its name; the style picks strategic or
    // production art.
    if (getTDtype(country, troop) == kFlagshipType) {
        if (style == 0)
            drawUnitSheetCell96(x + 8, y + 16);
        else
            drawMakeMarkCell(x + 8, y + 16);
    }
    // The mark comes from the type of the troop's unit, not of the troop itself.
    const WORD kind = getUDtype(getTDnoUnit(country, troop));
    if (style == 0)
        drowUnitMark(x + 24, y + 16, kind);
    else
        drawCorpsMemberMark(x + 24, y + 16, kind);
    if (scratch != nullptr) {
        // The count is clamped to kCarriedListSize so the loops never index past the scratch
        // buffer.
        const WORD carried = std::min<WORD>(listTDcarried(country, troop, scratch, 0), kCarriedListSize);
        if (carried > 0) {
            const WORD first = scratch[0];
            const WORD fc = unitKeyCountry(first);
            const WORD ft = unitKeyIndex(first);
            // When the first carried unit is a division, only its name (10 bytes) is shown;
            // otherwise one dot is drawn per carried unit.
            if (getUDtype(getTDnoUnit(fc, ft)) == kDivisionKind) {
                drawTextN(x + 56, y + 16, reinterpret_cast<const char*>(pgetTDsName(fc, ft)), kPaletteWhite,
                          10);
            } else {
                for (int i = 0; i < carried; ++i) {
                    const int dx = x + 64 + 8 * (i % kDotsPerRow);
                    const int dy = y + 16 + 8 * (i / kDotsPerRow);
                    if (style == 0)
                        drawUnitSheetDot(dx, dy);
                    else
                        drawMakeMarkDot(dx, dy);
                }
            }
        }
    }
    // The grade and its "練" label appear only in style 0.
    if (style == 0) {
        drawText(x + 136, y + 16, sj("練"), kPageHeaderText);
        drawText(x + 152, y + 16, getTDexpGrade(country, troop), kPaletteWhite);
    }
}
