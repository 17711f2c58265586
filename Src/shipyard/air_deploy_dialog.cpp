// The air unit dialog (218): "配備" forms air units from the aircraft stock at the home base or
// aboard a carrier lying there; "生産" orders aircraft on the aircraft production lines.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Class/control_wrappers.h"
#include "command/deployment_frame.h"
#include "data/country_table.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/troop_table.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/weapon_sheets.h"
#include "shell/window_placement.h"
#include "shipyard/deployment_dialogs.h"
#include "shipyard/deployment_rules.h"
#include "shipyard/production_page.h"
#include "strategy/label_text.h"
#include "strategy/map_marks.h"
#include "strategy/unit_notices.h"

namespace {

// The page is 600 × 162 inside a 608 × 198 tab dialog. Both lists show kAirRows rows from y = 28,
// the stock list at x = 8 and the unit list at x = 320.
constexpr int kAirPageWidth = 600;
constexpr int kAirPageHeight = 162;
constexpr int kAirDialogWidth = 608;
constexpr int kAirDialogHeight = 198;
constexpr int kAirRows = 6;
constexpr int kListTop = 28;
constexpr int kLeftX = 8;
constexpr int kLeftWidth = 248;
constexpr int kRightX = 320;
constexpr int kRightWidth = 256;
// The kind that means no aircraft kind. It is the production page's empty kind and the deploy
// page's kind when no stock kind is offered, which leaves the stock list empty.
constexpr BYTE kNoAirKind = 93;
// Offset of the notice and number-input boxes on the page, used by every prompt here except the
// two scrap confirmations, which use 0, 28.
constexpr int kNoticeDx = 248;
constexpr int kNoticeDy = 28;

constexpr ProductionPageLayout kProductionLayout{.width = kAirPageWidth,
                                                 .height = kAirPageHeight,
                                                 .category = kAircraftCategory,
                                                 .noKind = kNoAirKind,
                                                 .typeWidth = kLeftWidth,
                                                 .lineX = kRightX,
                                                 .lineWidth = kRightWidth,
                                                 .acceptX = 456,
                                                 .titleUtf8 = "生産ライン",
                                                 .kindBox = kAirOrderKindBox,
                                                 .typeScroll = kAirOrderScroll,
                                                 .lineScroll = kAirLineScroll,
                                                 .orderButton = kAirOrder,
                                                 .detailButton = kAirOrderDetail,
                                                 .cancelButton = kAirOrderCancel,
                                                 .acceptButton = kAirOrderAccept,
                                                 .closeButton = kAirOrderClose};

// The three templates are built as static objects, so they exist before any call of
// openAirDeployDialog. The deploy page's items get their final places from kRows in initDialog.
const DialogTemplateRegistration gAirTemplate{deployTabTemplate(
    kAirDeployDialog, "航空隊配備/生産", kAirTabControl, kAirDialogWidth, kAirDialogHeight)};
const DialogTemplateRegistration gProductionPageTemplate{
    productionPageTemplate(kAirProductionPage, kProductionLayout)};
const DialogTemplateRegistration gDeployPageTemplate{deployPageTemplate(
    kAirDeployPage, kAirPageWidth, kAirPageHeight,
    {deployComboItem(kAirStockKindBox, 264), deployComboItem(kAirDestinationBox, 264),
     deployScrollBar(kAirStockScroll), deployScrollBar(kAirUnitScroll), deployButton(kAirDeploy, "→"),
     deployButton(kAirReturn, "←"), deployButton(kAirDeployDetail, "性能"), deployButton(kAirScrap, "処分"),
     deployButton(kAirDeployAccept, "決定"), deployButton(kAirDeployClose, "取消")})};

// A selection within a list, or -1.
int clampSelection(int selected, std::size_t count) {
    // For 3 items, 2 stays 2 while 3 or -5 become -1, so a list that shrank on a refill drops a
    // selection past its end.
    return selected >= 0 && static_cast<std::size_t>(selected) < count ? selected : -1;
}

// ---- production ----

class AirProductionPage : public ProductionPage {
  public:
    explicit AirProductionPage(WORD country) : ProductionPage(country, kProductionLayout) {}

  protected:
    // The production page calls these to fill its kind box and type list and to act on its
    // buttons; each forwards to the aircraft functions for this country.
    std::vector<BYTE> orderableKinds() const override { return orderableAircraftKinds(country()); }
    std::vector<WORD> orderableTypes(BYTE kind) const override {
        return orderableAircraftTypes(country(), kind);
    }
    void drawTypeMark(int x, int y, WORD type) const override {
        // 0x8000 is or-ed into the mark number here, the same way as in the deploy page's stock
        // list.
        drowUnitMark(x, y, static_cast<WORD>(0x8000 | getUDnoMark(type)));
    }
    void drawLineRow(int y, WORD line, WORD type) const override;
    void order(WORD type) override;
    void stopLine(WORD line) override { cancelAircraftLine(country(), line); }

  private:
    DWORD orderDefault_ = 0;
};

void AirProductionPage::drawLineRow(int y, WORD line, WORD type) const {
    drawDeployTypeName(kRightX, y + 1, type, 20);
    char text[32];
    // The line's days and aircraft count, each right-aligned to four columns, after the type name
    // drawn 20 wide.
    std::snprintf(text, sizeof text, sj("%4u日%4u機"),
                  static_cast<unsigned>(getPLday(country(), kAircraftCategory, line)),
                  static_cast<unsigned>(getPLnum(country(), line)));
    drawText(480, y + 1, text, kPaletteWhite);
}

void AirProductionPage::order(WORD type) {
    // A negative free-line index means no aircraft line is free, and the order stops without a
    // notice.
    if (freeAircraftLine(country()) < 0) return;
    const WORD stock = getPNnum(country(), type);
    // A stock count of 0xFFFF ends the order with a notice before any limit is worked out.
    if (stock == 0xFFFF) {
        deployNotice(own, "未配備機数超過の為、現在はこれ以上生産できません", kNoticeDx, kNoticeDy);
        return;
    }
    const DWORD limit = aircraftOrderLimit(getUDnCPoint(type), getCDcPoint(country()), stock);
    // The input runs from 1 to the limit, or from 0 to 0 when nothing can be ordered. It starts at
    // the last ordered number held to the limit.
    const long n = deployInputNumber(own, nullptr, kNoticeDx, kNoticeDy, limit == 0 ? 0 : 1, limit,
                                     std::min(orderDefault_, limit));
    // A negative result counts as cancelled; 0 still goes on to orderAircraft.
    if (n < 0) return;
    orderDefault_ = static_cast<DWORD>(n);
    if (orderAircraft(country(), type, static_cast<DWORD>(n)) == AirOrder::NoIndustry)
        deployNotice(own, "今月の工業力ポイントでは足りません", kNoticeDx, kNoticeDy);
    // changed() is called whether or not orderAircraft found enough industry points.
    changed();
}

// ---- deployment ----

class AirDeployPage : public DeployPage {
  public:
    explicit AirDeployPage(WORD country) : country_(country) {}
    LONG onCommand(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;
    LONG onScroll(WindowMessage& msg) override;
    LONG onMessage(WindowMessage& msg) override;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void paint() override;

  private:
    void refill();
    void fillDestinations();
    void fillUnits();
    WORD selectedType() const;
    void deploy();
    void giveBack();
    void scrap();

    WORD country_;
    std::vector<BYTE> kinds_;
    // kind_ is passed into fillDeployKindBox on each refill and replaced by its result, so the
    // chosen kind carries across refills.
    BYTE kind_ = kNoAirKind;
    std::vector<WORD> stock_;
    // stockSel_ and unitSel_ index stock_ and units_ rather than the visible rows, -1 for none. A
    // click sets one and clears the other, and nothing else raises them, so they are never both
    // set.
    int stockSel_ = -1;
    std::vector<WORD> destinations_;
    // Kept across refills while it is still offered; otherwise it is replaced by the first entry
    // of the new destination list.
    WORD destination_ = kHomeBaseDestination;
    std::vector<WORD> units_;
    int unitSel_ = -1;
    // The last deployed count, used as the start of the next input.
    DWORD deployDefault_ = 0;
    ScrollBarControl stockBar_;
    ScrollBarControl unitBar_;
};

LONG AirDeployPage::initDialog(WindowMessage&) {
    // Rectangles in page coordinates: each scroll bar stands just right of its list, at 256 = 8 +
    // 248 and 576 = 320 + 256.
    static constexpr DlgItemRow kRows[] = {
        {kAirStockKindBox, 8, 4, 264, 132},   {kAirDestinationBox, 320, 4, 272, 132},
        {kAirStockScroll, 256, 28, 16, 108},  {kAirUnitScroll, 576, 28, 16, 108},
        {kAirDeploy, 278, 28, 36, 18},        {kAirReturn, 278, 46, 36, 18},
        {kAirDeployDetail, 278, 100, 36, 18}, {kAirScrap, 278, 118, 36, 18},
        {kAirDeployAccept, 456, 140, 52, 18}, {kAirDeployClose, 512, 140, 52, 18},
    };
    layoutDlgItems(own, kRows, static_cast<int>(std::size(kRows)));
    for (int id : {kAirStockKindBox, kAirDestinationBox})
        SendDlgItemMessageA(own, id, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    stockBar_.create(own, kAirStockScroll, 0);
    unitBar_.create(own, kAirUnitScroll, 0);
    for (ScrollBarControl* bar : {&stockBar_, &unitBar_}) {
        bar->setScrollPage(kAirRows, 0);
        bar->setScrollStep(5);
    }
    // refill needs the bars created above, since it sets their maxima.
    refill();
    return 1;
}

WORD AirDeployPage::selectedType() const {
    // With nothing picked, the first stock type chooses the destinations. With no stock the result
    // is kUnitTypeCount, which fillDestinations reads as no type.
    if (stockSel_ >= 0) return stock_[static_cast<std::size_t>(stockSel_)];
    return stock_.empty() ? kUnitTypeCount : stock_.front();
}

void AirDeployPage::refill() {
    // Refills in order: kinds, the selected kind's stock, then destinations, which in turn refill
    // the units; each step reads what the step before set.
    kinds_ = stockAircraftKinds(country_);
    kind_ = fillDeployKindBox(own, kAirStockKindBox, kinds_, kind_, kNoAirKind);
    stock_ = kind_ == kNoAirKind ? std::vector<WORD>{} : stockAircraftTypes(country_, kind_);
    stockBar_.setScrollMax(static_cast<int>(stock_.size()));
    stockSel_ = clampSelection(stockSel_, stock_.size());
    fillDestinations();
}

void AirDeployPage::fillDestinations() {
    const WORD type = selectedType();
    // Without a type only the home base is offered.
    destinations_ =
        type < kUnitTypeCount ? airDestinations(country_, type) : std::vector<WORD>{kHomeBaseDestination};
    SendDlgItemMessageA(own, kAirDestinationBox, CB_RESETCONTENT, 0, 0);
    // When destination_ is no longer offered, entry 0 is selected, and destination_ follows the
    // selection after the loop.
    int selected = 0;
    for (std::size_t i = 0; i < destinations_.size(); ++i) {
        std::string text = sj("母港(呉)");
        if (destinations_[i] != kHomeBaseDestination) {
            char name[96] = {};
            buildTDfullName(country_, destinations_[i], name, " ");
            text = name;
        }
        SendDlgItemMessageA(own, kAirDestinationBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (destinations_[i] == destination_) selected = static_cast<int>(i);
    }
    SendDlgItemMessageA(own, kAirDestinationBox, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    destination_ = destinations_[static_cast<std::size_t>(selected)];
    fillUnits();
}

void AirDeployPage::fillUnits() {
    units_ = airUnitsAt(country_, destination_);
    unitBar_.setScrollMax(static_cast<int>(units_.size()));
    // The unit selection is kept while still inside the new list, even if that index now holds a
    // different unit.
    unitSel_ = clampSelection(unitSel_, units_.size());
    InvalidateRect(own, nullptr, FALSE);
}

void AirDeployPage::paint() {
    fillWinBack(0, 0, kAirPageWidth, kAirPageHeight);
    char text[64];
    for (int r = 0; r < kAirRows; ++r) {
        const int y = kListTop + kDeployRowHeight * r;
        // Row r shows the item at the bar's position plus r, so each list scrolls by its own bar
        // while both lists share the row's y.
        const int index = stockBar_.getScrollPos() + r;
        // The row background is drawn for all six rows, highlighted when its index is the
        // selection, even where the list has no item.
        drawDeployRow(kLeftX, y, kLeftWidth, index == stockSel_);
        if (static_cast<std::size_t>(index) < stock_.size()) {
            const WORD type = stock_[static_cast<std::size_t>(index)];
            drowUnitMark(kLeftX, y + 1, static_cast<WORD>(0x8000 | getUDnoMark(type)));
            drawDeployTypeName(40, y + 1, type, 20);
            // %5u right-aligns the stock count to five columns ahead of the word drawn at x = 240.
            std::snprintf(text, sizeof text, "%5u", static_cast<unsigned>(getPNnum(country_, type)));
            drawText(200, y + 1, text, kPaletteWhite);
            drawText(240, y + 1, sj("機"), kPaletteWhite);
        }
        const int u = unitBar_.getScrollPos() + r;
        drawDeployRow(kRightX, y, kRightWidth, u == unitSel_);
        if (static_cast<std::size_t>(u) >= units_.size()) continue;
        const WORD key = units_[static_cast<std::size_t>(u)];
        // Name, count and grade are read with the country taken from the unit's key, not with
        // country_.
        const WORD c = unitKeyCountry(key);
        const WORD t = unitKeyIndex(key);
        if (const BYTE* name = pgetTDsName(c, t))
            drawTextN(kRightX, y + 1, reinterpret_cast<const char*>(name), kPaletteWhite, 18);
        std::snprintf(text, sizeof text, sj("%4u機  練%s"), static_cast<unsigned>(getTDnum(c, t)),
                      getTDexpGrade(c, t));
        drawText(480, y + 1, text, kPaletteWhite);
    }
}

void AirDeployPage::deploy() {
    if (stockSel_ < 0) return;
    const WORD type = stock_[static_cast<std::size_t>(stockSel_)];
    // The limit depends on both type and destination. A limit of 0 ends the deploy with a notice
    // before any input.
    const DWORD limit = airDeployLimit(country_, type, destination_);
    if (limit == 0) {
        deployNotice(own, "これ以上部隊を配備できません", kNoticeDx, kNoticeDy);
        return;
    }
    const long n = deployInputNumber(own, "航空機の配備数を入力してください", kNoticeDx, kNoticeDy, 1, limit,
                                     std::clamp<DWORD>(deployDefault_, 1, limit));
    if (n <= 0) return;
    deployDefault_ = static_cast<DWORD>(n);
    // kNoTroopNumber means no unit was formed; the lists are refilled either way.
    if (deployAirUnit(country_, type, destination_, static_cast<DWORD>(n)) == kNoTroopNumber)
        deployNotice(own, "これ以上部隊を配備できません", kNoticeDx, kNoticeDy);
    refill();
}

void AirDeployPage::giveBack() {
    if (unitSel_ < 0) return;
    returnAirUnit(country_, units_[static_cast<std::size_t>(unitSel_)]);
    refill();
}

void AirDeployPage::scrap() {
    // The stock selection is tried first: stock aircraft are scrapped by count, up to the type's
    // whole stock, after a confirmation. Otherwise the selected unit is scrapped whole.
    if (stockSel_ >= 0) {
        const WORD type = stock_[static_cast<std::size_t>(stockSel_)];
        if (!deployConfirm(own, "機体を処分していいですか", 0, 28)) return;
        const long n = deployInputNumber(own, nullptr, kNoticeDx, kNoticeDy, 1, getPNnum(country_, type), 0);
        if (n <= 0) return;
        scrapStockAircraft(country_, type, static_cast<DWORD>(n));
    } else if (unitSel_ >= 0) {
        if (!deployConfirm(own, "航空隊を処分していいですか", 0, 28)) return;
        scrapAirUnit(country_, units_[static_cast<std::size_t>(unitSel_)]);
    } else {
        return;
    }
    // Reached only after a scrap went through; the country's power line is redrawn and the lists
    // refilled.
    showCDpowerLine(country_);
    refill();
}

LONG AirDeployPage::onCommand(WindowMessage& msg) {
    const int id = getCmdId(msg);
    if (id == kAirStockKindBox || id == kAirDestinationBox) {
        // Only a selection change acts; other combo-box notifications are taken as handled.
        if (getCmdNotify(msg) != CBN_SELCHANGE) return 1;
        const auto i = static_cast<int>(SendDlgItemMessageA(own, id, CB_GETCURSEL, 0, 0));
        // CB_GETCURSEL's -1 for no selection, or an index past the lists, is ignored.
        if (id == kAirStockKindBox && i >= 0 && static_cast<std::size_t>(i) < kinds_.size()) {
            kind_ = kinds_[static_cast<std::size_t>(i)];
            // A new kind clears the stock selection, and refill goes on through destinations and
            // units.
            stockSel_ = -1;
            refill();
        } else if (id == kAirDestinationBox && i >= 0 && static_cast<std::size_t>(i) < destinations_.size()) {
            destination_ = destinations_[static_cast<std::size_t>(i)];
            unitSel_ = -1;
            // A new destination needs only the units again; the stock and the destinations stand.
            fillUnits();
        }
        return 1;
    }
    switch (id) {
    case kAirDeploy:
        deploy();
        break;
    case kAirReturn:
        giveBack();
        break;
    case kAirDeployDetail:
        // The same order as scrap: the stock type's detail first, else the unit's own detail found
        // by its key.
        if (stockSel_ >= 0) {
            openWeaponDetail(own, stock_[static_cast<std::size_t>(stockSel_)]);
        } else if (unitSel_ >= 0) {
            const WORD key = units_[static_cast<std::size_t>(unitSel_)];
            openWeaponDetailOfUnit(own, unitKeyCountry(key), unitKeyIndex(key));
        }
        break;
    case kAirScrap:
        scrap();
        break;
    case kAirDeployAccept:
        postClose(0);
        break;
    case kAirDeployClose:
        postClose(1);
        break;
    default:
        break;
    }
    return 1;
}

LONG AirDeployPage::onLButtonDown(WindowMessage& msg) {
    // A hit in the stock list selects that type and reloads its destinations, which can change
    // destination_ and the units. A hit in the unit list only moves the selection.
    if (const int s = deployPickedRow(getMsgX(msg), getMsgY(msg), kLeftX, kLeftWidth,
                                      stockBar_.getScrollPos(), stock_.size());
        s >= 0) {
        stockSel_ = s;
        unitSel_ = -1;
        fillDestinations();
    } else if (const int u = deployPickedRow(getMsgX(msg), getMsgY(msg), kRightX, kRightWidth,
                                             unitBar_.getScrollPos(), units_.size());
               u >= 0) {
        unitSel_ = u;
        stockSel_ = -1;
    } else {
        return 1;
    }
    InvalidateRect(own, nullptr, FALSE);
    return 1;
}

LONG AirDeployPage::onScroll(WindowMessage& msg) {
    // The unit bar is asked only when the stock bar did not report 1; the page is redrawn when
    // either did.
    if (stockBar_.handleScrollBar(msg.wParam, msg.lParam) == 1 ||
        unitBar_.handleScrollBar(msg.wParam, msg.lParam) == 1)
        InvalidateRect(own, nullptr, FALSE);
    return 1;
}

// The other pages' changes (the stock after an order is delivered, say) show when the page is
// shown again.
LONG AirDeployPage::onMessage(WindowMessage& msg) {
    // refill runs only when the page is being shown (wParam nonzero), and the base class still
    // gets every message.
    if (msg.message == WM_SHOWWINDOW && msg.wParam != 0) refill();
    return DeployPage::onMessage(msg);
}

} // namespace

void openAirDeployDialog(HWND window, int country) {
    // The page factories are added in the same order as the tab names, deployment first.
    DeployTabSpec spec;
    spec.templateId = kAirDeployDialog;
    spec.tabControlId = kAirTabControl;
    spec.width = kAirDialogWidth;
    spec.height = kAirDialogHeight;
    spec.tabs = {sj("配備"), sj("生産")};
    const auto c = static_cast<WORD>(country);
    // Each factory creates its page's dialog inside the tab window passed to it and hands back the
    // page object, holding only the country number.
    spec.pages.emplace_back([c](HWND tab) -> std::unique_ptr<DeployPage> {
        auto page = std::make_unique<AirDeployPage>(c);
        createDialog(*page, tab, kAirDeployPage);
        return page;
    });
    spec.pages.emplace_back([c](HWND tab) -> std::unique_ptr<DeployPage> {
        auto page = std::make_unique<AirProductionPage>(c);
        createDialog(*page, tab, kAirProductionPage);
        return page;
    });
    runDeployTabDialog(window, c, spec);
}
