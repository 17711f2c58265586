/*
 * Shared base for production pages: a type list fed by a kind box on the left and a fixed list of
 * production lines on the right, each scrolled by its own bar. initDialog lays out the controls
 * from the ProductionPageLayout and fills the kinds, then the types. paint reads the current types
 * and each line through lineType on every repaint. A type and a line are never selected together,
 * and the buttons act on whichever one is set. After an order or a stopped line, changed brings
 * the power line and the page up to date.
 */
#include "shipyard/production_page.h"

#include <cstdio>

#include "data/country_table.h"
#include "data/production_lines.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/weapon_sheets.h"
#include "shell/window_placement.h"
#include "strategy/unit_notices.h"

DialogTemplate productionPageTemplate(int id, const ProductionPageLayout& layout) {
    // The items are listed in the same order as the rows initDialog lays out, with ids taken from
    // the layout, so one builder serves every subclass.
    return deployPageTemplate(
        id, layout.width, layout.height,
        {deployComboItem(layout.kindBox, layout.typeWidth + 16), deployScrollBar(layout.typeScroll),
         deployScrollBar(layout.lineScroll), deployButton(layout.orderButton, "→"),
         deployButton(layout.detailButton, "性能"), deployButton(layout.cancelButton, "処分"),
         deployButton(layout.acceptButton, "決定"), deployButton(layout.closeButton, "取消")});
}

namespace {

constexpr int kTypeX = 8;

} // namespace

LONG ProductionPage::initDialog(WindowMessage&) {
    const ProductionPageLayout& l = layout_;
    // The button column sits 22 pixels right of the type list's edge: with a typeWidth of 224 that
    // is x 254.
    const int buttonX = kTypeX + l.typeWidth + 22;
    const DlgItemRow rows[] = {
        {l.kindBox, kTypeX, 4, l.typeWidth + 16, 132},
        {l.typeScroll, kTypeX + l.typeWidth, kDeployListTop, 16, 108},
        {l.lineScroll, l.lineX + l.lineWidth, kDeployListTop, 16, 108},
        {l.orderButton, buttonX, kDeployListTop, 36, kDeployRowHeight},
        {l.detailButton, buttonX, 100, 36, kDeployRowHeight},
        {l.cancelButton, buttonX, 118, 36, kDeployRowHeight},
        {l.acceptButton, l.acceptX, 140, 52, kDeployRowHeight},
        {l.closeButton, l.acceptX + 56, 140, 52, kDeployRowHeight},
    };
    layoutDlgItems(own, rows, static_cast<int>(std::size(rows)));
    SendDlgItemMessageA(own, l.kindBox, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    typeBar_.create(own, l.typeScroll, 0);
    lineBar_.create(own, l.lineScroll, 0);
    // Both bars show kDeployListRows rows per page and move 5 rows per step.
    for (ScrollBarControl* bar : {&typeBar_, &lineBar_}) {
        bar->setScrollPage(kDeployListRows, 0);
        bar->setScrollStep(5);
    }
    // The line bar's range is fixed at kProductionLines; only the type bar's range follows the
    // kind chosen.
    lineBar_.setScrollMax(kProductionLines);
    kinds_ = orderableKinds();
    // The kind box starts from noKind, and the kind it returns decides the first type list.
    kind_ = fillDeployKindBox(own, l.kindBox, kinds_, l.noKind, l.noKind);
    fillTypes();
    return 1;
}

void ProductionPage::fillTypes() {
    // noKind gives an empty list. The scroll position is clamped to the new length, and both
    // selections are cleared so that no index points into the old list.
    types_ = kind_ == layout_.noKind ? std::vector<WORD>{} : orderableTypes(kind_);
    typeBar_.setScrollMax(static_cast<int>(types_.size()));
    typeBar_.setScrollPosInRange(typeBar_.getScrollPos());
    typeSel_ = -1;
    lineSel_ = -1;
    InvalidateRect(own, nullptr, FALSE);
}

WORD ProductionPage::lineType(int line) const {
    // An index outside the line list counts as a free line.
    if (line < 0 || line >= kProductionLines) return kUnitTypeCount;
    const WORD stored = getPLno(country_, layout_.category, static_cast<WORD>(line));
    // Lines store type + 1 so that 0 can mark a free line: a stored 12 means type 11.
    return stored == 0 ? kUnitTypeCount : static_cast<WORD>(stored - 1);
}

void ProductionPage::paint() {
    const ProductionPageLayout& l = layout_;
    fillWinBack(0, 0, l.width, l.height);
    fillBox(l.lineX, 4, l.lineWidth + 16, 24, kDialogTitle);
    drawText(l.lineX, 8, sj(l.titleUtf8), kPaletteWhite);
    char text[16];
    for (int r = 0; r < kDeployListRows; ++r) {
        const int y = kDeployListTop + kDeployRowHeight * r;
        // Row r shows entry scrollPos + r. Rows past the list's end still draw their frame,
        // highlighted if the selection index falls there.
        const int index = typeBar_.getScrollPos() + r;
        drawDeployRow(kTypeX, y, l.typeWidth, index == typeSel_);
        if (static_cast<std::size_t>(index) < types_.size()) {
            const WORD type = types_[static_cast<std::size_t>(index)];
            drawTypeMark(kTypeX, y + 1, type);
            drawDeployTypeName(40, y + 1, type, 20);
            // Each type's cost, five wide, with Ｐ drawn just to its right.
            std::snprintf(text, sizeof text, "%5u", static_cast<unsigned>(getUDnCPoint(type)));
            drawText(kTypeX + l.typeWidth - 56, y + 1, text, kPaletteWhite);
            drawText(kTypeX + l.typeWidth - 16, y + 1, sj("Ｐ"), kPaletteWhite);
        }
        const int line = lineBar_.getScrollPos() + r;
        drawDeployRow(l.lineX, y, l.lineWidth, line == lineSel_);
        // A free line draws only its frame.
        if (const WORD type = lineType(line); type < kUnitTypeCount)
            drawLineRow(y, static_cast<WORD>(line), type);
    }
    drawPointsLine();
}

// What an order may still spend, under the lists beside 決定: the points the refusals speak of.
void ProductionPage::drawPointsLine() const {
    char text[64];
    // National points are printed eight wide and this month's industrial points six wide.
    std::snprintf(text, sizeof text, sj("国力Ｐ%8lu  今月の工業力Ｐ%6u"),
                  static_cast<unsigned long>(getCDcPoint(country_)),
                  static_cast<unsigned>(getCDprofPoint(country_)));
    drawText(kTypeX, kPointsLineY, text, kPaletteWhite);
}

void ProductionPage::changed() {
    // The power line is refreshed first, then the whole page is repainted.
    showCDpowerLine(country_);
    InvalidateRect(own, nullptr, FALSE);
}

void ProductionPage::cancelLine() {
    if (lineSel_ < 0) return;
    // With no line selected, or after a no, nothing changes.
    if (!deployConfirm(own, "生産を中止しますか", 0, 28)) return;
    stopLine(static_cast<WORD>(lineSel_));
    // The selection is cleared because the stopped line may now be free, and free lines can't be
    // selected.
    lineSel_ = -1;
    changed();
}

LONG ProductionPage::onCommand(WindowMessage& msg) {
    const int id = getCmdId(msg);
    if (id == layout_.kindBox) {
        // Other combo notifications are ignored. An index outside kinds_ keeps the old kind but
        // still refills the types and clears both selections.
        if (getCmdNotify(msg) == CBN_SELCHANGE) {
            const auto i = static_cast<int>(SendDlgItemMessageA(own, id, CB_GETCURSEL, 0, 0));
            if (i >= 0 && static_cast<std::size_t>(i) < kinds_.size())
                kind_ = kinds_[static_cast<std::size_t>(i)];
            fillTypes();
        }
    } else if (id == layout_.orderButton) {
        // With no type chosen, the button does nothing and shows no notice.
        if (typeSel_ >= 0) order(types_[static_cast<std::size_t>(typeSel_)]);
    } else if (id == layout_.detailButton) {
        // A chosen type wins over a chosen line; with neither, or with a free line, nothing opens.
        if (typeSel_ >= 0)
            openWeaponDetail(own, types_[static_cast<std::size_t>(typeSel_)]);
        else if (const WORD type = lineType(lineSel_); type < kUnitTypeCount)
            openWeaponDetail(own, type);
    } else if (id == layout_.cancelButton) {
        cancelLine();
    } else if (id == layout_.acceptButton) {
        // 決定 closes with 0 and 取消 with 1, the same pairing the ship deployment page uses.
        postClose(0);
    } else if (id == layout_.closeButton) {
        postClose(1);
    }
    return 1;
}

LONG ProductionPage::onLButtonDown(WindowMessage& msg) {
    // The type list is tried first. A hit selects the type and clears the line.
    if (const int t = deployPickedRow(getMsgX(msg), getMsgY(msg), kTypeX, layout_.typeWidth,
                                      typeBar_.getScrollPos(), types_.size());
        t >= 0) {
        typeSel_ = t;
        lineSel_ = -1;
    } else if (const int l = deployPickedRow(getMsgX(msg), getMsgY(msg), layout_.lineX, layout_.lineWidth,
                                             lineBar_.getScrollPos(), kProductionLines);
               l >= 0) {
        // A press on a free line changes nothing and skips the repaint.
        if (lineType(l) >= kUnitTypeCount) return 1;
        lineSel_ = l;
        typeSel_ = -1;
    } else {
        return 1;
    }
    InvalidateRect(own, nullptr, FALSE);
    return 1;
}

LONG ProductionPage::onScroll(WindowMessage& msg) {
    // The type bar is tried first, and the line bar only sees the message when the type bar does
    // not return 1.
    if (typeBar_.handleScrollBar(msg.wParam, msg.lParam) == 1 ||
        lineBar_.handleScrollBar(msg.wParam, msg.lParam) == 1)
        InvalidateRect(own, nullptr, FALSE);
    return 1;
}
