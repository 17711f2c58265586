// The ship dialog (215): "配備" puts idle ships into squadrons, takes them out, reorders and scraps
// them; "建造" orders ships and transports on the ship production lines.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Class/control_wrappers.h"
#include "command/deployment_frame.h"
#include "data/corps_table.h"
#include "data/country_table.h"
#include "data/event_references.h"
#include "data/game_date.h"
#include "data/game_state.h"
#include "data/production_lines.h"
#include "data/runtime_state.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_combobox.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/popup_menus.h"
#include "shell/weapon_sheets.h"
#include "shell/window_placement.h"
#include "shipyard/deployment_dialogs.h"
#include "shipyard/deployment_rules.h"
#include "shipyard/production_page.h"
#include "strategy/fleet_organisation.h"
#include "strategy/label_text.h"
#include "strategy/map_marks.h"
#include "strategy/storms.h"
#include "strategy/unit_notices.h"

namespace {

// The dialog is 8 pixels wider and 36 taller than the pages it holds.
constexpr int kShipPageWidth = 560;
constexpr int kShipPageHeight = 162;
constexpr int kShipDialogWidth = 568;
constexpr int kShipDialogHeight = 198;
// Both lists show six rows. The member list has no scroll bar, so only the first six members are
// drawn and can be picked.
constexpr int kShipRows = 6;
constexpr int kListTop = 28;
constexpr int kLeftX = 8;
constexpr int kLeftWidth = 224;
constexpr int kLineX = 296;
constexpr int kLineWidth = 240;
constexpr int kMemberX = 296;
constexpr int kMemberWidth = 256;
// The kind value for no kind chosen; it is the none value for both kind boxes in this dialog.
constexpr BYTE kNoShipKind = 146;
// The value of shown_ when no squadron is shown.
constexpr WORD kNoShownSquadron = 0xFFFF;
// The name group inputUnitName gets for the type found under 鹵獲戦艦, in place of that type's own
// getUDtype.
constexpr BYTE kSpecialNameGroup = 33;
// Offset of the refusal notices from the page's corner.
constexpr int kNoticeDx = 224;
constexpr int kNoticeDy = 28;

// The geometry matches ShipDeployPage: lists at x 8 and 296, buttons at 254, 決定 at 440 with 取消 at
// 496.
constexpr ProductionPageLayout kConstructionLayout{.width = kShipPageWidth,
                                                   .height = kShipPageHeight,
                                                   .category = kShipCategory,
                                                   .noKind = kNoShipKind,
                                                   .typeWidth = kLeftWidth,
                                                   .lineX = kLineX,
                                                   .lineWidth = kLineWidth,
                                                   .acceptX = 440,
                                                   .titleUtf8 = "造船所",
                                                   .kindBox = kBuildKindBox,
                                                   .typeScroll = kBuildTypeScroll,
                                                   .lineScroll = kBuildLineScroll,
                                                   .orderButton = kBuildOrder,
                                                   .detailButton = kBuildDetail,
                                                   .cancelButton = kBuildCancel,
                                                   .acceptButton = kBuildAccept,
                                                   .closeButton = kBuildClose};

// The three templates are registered while static objects are built, before openShipDeployDialog
// creates any page from them.
const DialogTemplateRegistration gShipTemplate{deployTabTemplate(
    kShipDeployDialog, "艦船配備/建造", kShipTabControl, kShipDialogWidth, kShipDialogHeight)};
const DialogTemplateRegistration gConstructionTemplate{
    productionPageTemplate(kShipConstructionPage, kConstructionLayout)};
const DialogTemplateRegistration gShipDeployTemplate{deployPageTemplate(
    kShipDeployPage, kShipPageWidth, kShipPageHeight,
    {deployComboItem(kShipKindBox, 240), deployComboItem(kSquadronBox, 256), deployScrollBar(kIdleScroll),
     deployButton(kShipAssign, "→"), deployButton(kShipWithdraw, "←"), deployButton(kShipDetail, "性能"),
     deployButton(kShipScrap, "処分"), deployButton(kShipAccept, "決定"), deployButton(kShipClose, "取消")})};

// ---- the completion date of a line ----

class CompletionDatePopup : public PaletteDialog {
  public:
    CompletionDatePopup(WORD country, WORD line) : country_(country), line_(line) {}
    // A left or right press anywhere on the popup closes it with 0.
    LONG onMouse(WindowMessage& msg) override {
        if (msg.message == WM_LBUTTONDOWN || msg.message == WM_RBUTTONDOWN) closeWindow(*this, 0);
        return 1;
    }
    LONG onLButtonDown(WindowMessage& msg) override { return onMouse(msg); }
    LONG onRButtonDown(WindowMessage& msg) override { return onMouse(msg); }

  protected:
    LONG initDialog(WindowMessage&) override {
        SetWindowTextA(own, sj("竣工予定日"));
        RECT r{};
        GetWindowRect(own, &r);
        // The popup keeps its current position and gets a size of 144 by 48.
        placeDialog(own, r.left, r.top, 144, 48, 0x01 | 0x02);
        return 1;
    }
    void paint() override {
        fillBox(0, 0, 144, 48, kDialogPanel);
        drawFrame(0, 0, 144, 48, kPaletteWhite);
        drawText(8, 8, sj("竣工予定日"), kPaletteWhite);
        GameDate date{};
        getUDdate(&date);
        // Example: a line with 3 days left steps today's date forward three times; a line with 0
        // days left shows today.
        for (WORD d = getPLday(country_, kShipCategory, line_); d > 0; --d)
            nextDate(&date);
        char text[64];
        std::snprintf(text, sizeof text, sj("%s%2d年%2d月%2d日"), getEraName(), date.year, date.month,
                      date.day);
        drawText(8, 24, text, kPaletteWhite);
    }

  private:
    WORD country_;
    WORD line_;
};

// ---- construction ----

class ConstructionPage : public ProductionPage {
  public:
    explicit ConstructionPage(WORD country) : ProductionPage(country, kConstructionLayout) {}
    LONG onRButtonDown(WindowMessage& msg) override;

  protected:
    std::vector<BYTE> orderableKinds() const override { return constructionKinds(country()); }
    std::vector<WORD> orderableTypes(BYTE kind) const override { return buildableShipTypes(country(), kind); }
    void drawTypeMark(int x, int y, WORD type) const override { drowUnitMark(x, y, getUDtype(type)); }
    void drawLineRow(int y, WORD line, WORD type) const override;
    void order(WORD type) override;
    void stopLine(WORD line) override { cancelShipLine(country(), line); }

  private:
    void orderShipNamed(WORD type);
    void orderMoreTransports(WORD type);

    // The count of the last placed transport order, offered again as the default; it stays 0 until
    // then, and clamping raises that to 1.
    DWORD transportDefault_ = 0;
};

void ConstructionPage::drawLineRow(int y, WORD line, WORD type) const {
    // The same getPLday figure is printed with 日, and for transport lines also with 隻, in place of
    // a name.
    const unsigned days = getPLday(country(), kShipCategory, line);
    drawDeployTypeName(kLineX, y + 1, type, 14);
    char text[32];
    if (getUDtype(type) == kTransportKind) {
        std::snprintf(text, sizeof text, sj("%4u隻"), days);
        drawText(408, y + 1, text, kPaletteWhite);
    } else if (const BYTE* name = pgetPLname(country(), line)) {
        // Other ships show up to 10 bytes of the line's stored name.
        drawTextN(408, y + 1, reinterpret_cast<const char*>(name), kPaletteWhite, 10);
    }
    std::snprintf(text, sizeof text, sj("%4u日"), days);
    drawText(488, y + 1, text, kPaletteWhite);
}

void ConstructionPage::orderShipNamed(WORD type) {
    // Only Placed goes on to naming. The two refusals show a notice, and any other result ends
    // silently.
    switch (checkShipOrder(country(), type)) {
    case ShipOrder::NoPoints:
        deployNotice(own, "国力ポイントが足りません", kNoticeDx, kNoticeDy);
        return;
    case ShipOrder::NoIndustry:
        deployNotice(own, "今月の工業力ポイントでは足りません", kNoticeDx, kNoticeDy);
        return;
    case ShipOrder::Placed:
        break;
    default:
        return;
    }
    const POINT at = deployDialogOffset(own, 160, 32);
    // Choice 0 picks from the listed names and choice 1 asks for free text. Any other result, such
    // as a dismissed menu, leaves named at 0 and ends the order.
    const int how = selectTextMenu(own, at.x, at.y, {" 艦名候補", "ユーザ入力"}, 10);
    char name[kUnitNameBufferSize] = {};
    int named = 0;
    if (how == 0) {
        const WORD special = getEventUnitTypeRef("鹵獲戦艦");
        named = inputUnitName(own, type == special ? kSpecialNameGroup : getUDtype(type), name);
    } else if (how == 1) {
        named = inputShipName(own, name);
    }
    if (named != 1) return;
    BYTE field[kPlNameSize] = {};
    // The field is zeroed first and the name is cut at kPlNameSize bytes, so a shorter name ends
    // in zero bytes and a longer one fills the whole field.
    std::memcpy(field, name, std::min<std::size_t>(std::strlen(name), kPlNameSize));
    orderShip(country(), type, field);
    changed();
}

void ConstructionPage::orderMoreTransports(WORD type) {
    const DWORD cost = getUDnCPoint(type);
    const DWORD points = getCDcPoint(country());
    const DWORD industry = getCDprofPoint(country());
    // points / cost == 0 means the points fall short of one ship: 500 points against a cost of 800
    // is refused. A cost of 0 skips the test.
    if (cost != 0 && points / cost == 0) {
        deployNotice(own, "国力ポイントが足りません", kNoticeDx, kNoticeDy);
        return;
    }
    // The same test is applied to this month's industrial points against the per-ship share.
    const DWORD share = shipIndustrialShare(cost);
    if (share != 0 && industry / share == 0) {
        deployNotice(own, "今月の工業力ポイントでは足りません", kNoticeDx, kNoticeDy);
        return;
    }
    const DWORD limit = transportOrderLimit(cost, points, industry, getPNnum(country(), type));
    // When not even one transport can be afforded, the order ends without a question.
    if (limit == 0) return;
    const long n =
        deployInputNumber(own, nullptr, 32, 32, 1, limit, std::clamp<DWORD>(transportDefault_, 1, limit));
    // Only a placed order updates the remembered count; changed runs either way.
    if (n > 0 && orderTransports(country(), type, static_cast<DWORD>(n)) == ShipOrder::Placed)
        transportDefault_ = static_cast<DWORD>(n);
    changed();
}

void ConstructionPage::order(WORD type) {
    // With no free ship line, nothing happens and no notice is shown.
    if (freeShipLine(country()) < 0) return;
    if (getUDtype(type) == kTransportKind)
        orderMoreTransports(type);
    else
        orderShipNamed(type);
}

LONG ConstructionPage::onRButtonDown(WindowMessage&) {
    // The completion date is only shown while a line is selected; the popup runs modally over this
    // page.
    if (selectedLine() < 0) return 1;
    CompletionDatePopup popup(country(), static_cast<WORD>(selectedLine()));
    if (runDialog(popup, own, kStormReportTemplate) == -1) abortGameOnError();
    return 1;
}

// ---- deployment ----

class ShipDeployPage : public DeployPage {
  public:
    explicit ShipDeployPage(WORD country) : country_(country) {}
    LONG onCommand(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;
    LONG onLButtonUp(WindowMessage& msg) override;
    LONG onScroll(WindowMessage& msg) override;
    LONG onUserMessage(WindowMessage& msg) override;
    LONG onMessage(WindowMessage& msg) override;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void paint() override;

  private:
    void fillKinds();
    void fillSquadrons();
    void fillIdle();
    void fillMembers();
    void chooseKind(BYTE kind);
    void chooseSquadron(WORD key);
    void settleShown();
    // shown_ is a unit key, and shownCorps takes the squadron number out of it.
    WORD shownCorps() const { return unitKeyIndex(shown_); }
    void assign();
    void withdraw();
    void scrap();
    void detail();

    WORD country_;
    std::vector<BYTE> kinds_;
    BYTE kind_ = kNoShipKind;
    // choices_ is kept in the same order as the squadron box's items, so a box index maps straight
    // to a key.
    std::vector<WORD> choices_;
    WORD shown_ = kNoShownSquadron;
    // idle_ holds unit keys, one per row; an entry may be the stock-transport index rather than a
    // troop.
    std::vector<WORD> idle_;
    int idleSel_ = -1;
    // members_ holds troop numbers, not keys; scrap turns them into keys with makeUnitKey.
    std::vector<WORD> members_;
    int memberSel_ = -1;
    // True from a press on a member row until the matching release, while the mouse is captured.
    bool dragging_ = false;
    ScrollBarControl idleBar_;
};

LONG ShipDeployPage::initDialog(WindowMessage&) {
    // These positions match the construction page's layout, so both tabs look alike.
    static constexpr DlgItemRow kRows[] = {
        {kShipKindBox, 8, 4, 240, 132}, {kSquadronBox, 296, 4, 256, 132}, {kIdleScroll, 232, 28, 16, 108},
        {kShipAssign, 254, 28, 36, 18}, {kShipWithdraw, 254, 46, 36, 18}, {kShipDetail, 254, 100, 36, 18},
        {kShipScrap, 254, 118, 36, 18}, {kShipAccept, 440, 140, 52, 18},  {kShipClose, 496, 140, 52, 18},
    };
    layoutDlgItems(own, kRows, static_cast<int>(std::size(kRows)));
    for (int id : {kShipKindBox, kSquadronBox})
        SendDlgItemMessageA(own, id, WM_SETFONT, reinterpret_cast<WPARAM>(gFont16), 0);
    idleBar_.create(own, kIdleScroll, 0);
    idleBar_.setScrollPage(kShipRows, 0);
    idleBar_.setScrollStep(5);
    // The order matters: fillKinds settles kind_, which the squadron and idle lists read, and the
    // member list reads shown_.
    fillKinds();
    fillSquadrons();
    fillIdle();
    fillMembers();
    return 1;
}

void ShipDeployPage::fillKinds() {
    kinds_ = deploymentKinds(country_);
    // The current kind is passed in so that it stays chosen when it is still in the list.
    kind_ = fillDeployKindBox(own, kShipKindBox, kinds_, kind_, kNoShipKind);
}

void ShipDeployPage::fillSquadrons() {
    choices_ = kind_ == kNoShipKind ? std::vector<WORD>{} : squadronChoices(country_, kind_);
    SendDlgItemMessageA(own, kSquadronBox, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    for (std::size_t i = 0; i < choices_.size(); ++i) {
        std::string text = sj("新規戦隊");
        // The new-squadron entry shows 新規戦隊; every other entry shows its squadron's full name.
        if (unitKeyIndex(choices_[i]) != kNewSquadronIndex) {
            char name[kCpDfullNameSize] = {};
            makeCpDfullName(country_, unitKeyIndex(choices_[i]), name);
            text = name;
        }
        SendDlgItemMessageA(own, kSquadronBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        if (choices_[i] == shown_) selected = static_cast<int>(i);
    }
    // When shown_ is not among the choices, selected stays -1, which clears the box's selection.
    SendDlgItemMessageA(own, kSquadronBox, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

void ShipDeployPage::fillIdle() {
    idle_ = kind_ == kNoShipKind ? std::vector<WORD>{} : idleShips(country_, kind_);
    idleBar_.setScrollMax(static_cast<int>(idle_.size()));
    idleBar_.setScrollPosInRange(idleBar_.getScrollPos());
    // idleSel_ is kept only while it lies inside the list: with 3 ships, an idleSel_ of 3 becomes
    // -1, and -1 stays -1.
    if (static_cast<std::size_t>(idleSel_ + 1) > idle_.size()) idleSel_ = -1;
    InvalidateRect(own, nullptr, FALSE);
}

void ShipDeployPage::fillMembers() {
    members_ = shown_ == kNoShownSquadron ? std::vector<WORD>{} : squadronMembers(country_, shownCorps());
    // An out-of-range selection moves to the first member. A cleared -1 converts to the largest
    // size_t, so it too becomes 0 whenever the list is not empty.
    if (members_.empty())
        memberSel_ = -1;
    else if (static_cast<std::size_t>(memberSel_) >= members_.size())
        memberSel_ = 0;
    InvalidateRect(own, nullptr, FALSE);
}

// The squadron shown is brought up to date before another is shown or the dialog ends; an empty
// new squadron goes again, but a squadron of air groups only looked at keeps its aircraft.
void ShipDeployPage::settleShown() {
    if (shown_ != kNoShownSquadron && checkCpDexistence(country_, shownCorps()) == 1 &&
        !heldByOtherTroops(country_, shownCorps()))
        refreshCorpsData(country_, shownCorps());
}

void ShipDeployPage::chooseKind(BYTE kind) {
    // A regroup happens when there was no kind before or when the new kind belongs to another
    // squadron kind. Kinds sharing a squadron kind keep the squadron shown and its members.
    const bool regroup = kind_ == kNoShipKind || squadronKindOf(kind) != squadronKindOf(kind_);
    kind_ = kind;
    idleSel_ = -1;
    if (regroup) {
        // settleShown runs before shown_ is reset, because it reads shown_.
        settleShown();
        shown_ = kNoShownSquadron;
        memberSel_ = -1;
        fillSquadrons();
        fillMembers();
    }
    fillIdle();
}

void ShipDeployPage::chooseSquadron(WORD key) {
    // Picking the squadron already shown does nothing, so it is not settled twice.
    if (key == shown_) return;
    settleShown();
    // The new-squadron entry creates a squadron for kind_ at once. If none can be made, the shown
    // squadron stays as it was, although it has already been settled.
    if (unitKeyIndex(key) == kNewSquadronIndex) {
        const WORD corps = makeSquadron(country_, kind_);
        if (corps == kNoSquadron) return;
        key = makeUnitKey(country_, corps);
    }
    shown_ = key;
    memberSel_ = -1;
    // The box is refilled so that a newly made squadron appears in it and is selected.
    fillSquadrons();
    fillMembers();
}

void ShipDeployPage::paint() {
    fillWinBack(0, 0, kShipPageWidth, kShipPageHeight);
    for (int r = 0; r < kShipRows; ++r) {
        const int y = kListTop + kDeployRowHeight * r;
        const int index = idleBar_.getScrollPos() + r;
        drawDeployRow(kLeftX, y, kLeftWidth, index == idleSel_);
        if (static_cast<std::size_t>(index) < idle_.size()) {
            const WORD key = idle_[static_cast<std::size_t>(index)];
            const WORD troop = unitKeyIndex(key);
            // The stock-transport entry has no troop record: its type comes from searchUDkind144,
            // and it shows no name.
            const WORD type =
                troop == kStockTransportIndex ? searchUDkind144(country_) : getTDnoUnit(country_, troop);
            drowUnitMark(kLeftX, y + 1, getUDtype(type));
            drawDeployTypeName(40, y + 1, type, 14);
            if (troop != kStockTransportIndex)
                if (const BYTE* name = pgetTDsName(country_, troop))
                    drawTextN(152, y + 1, reinterpret_cast<const char*>(name), kPaletteWhite, 10);
        }
        // Member rows are not scrolled: row r is member r.
        drawDeployRow(kMemberX, y, kMemberWidth, r == memberSel_);
        if (static_cast<std::size_t>(r) >= members_.size()) continue;
        const WORD troop = members_[static_cast<std::size_t>(r)];
        const WORD type = getTDnoUnit(country_, troop);
        drawDeployTypeName(kMemberX, y + 1, type, 14);
        // Transports show no name in the member list.
        if (getUDtype(type) != kTransportKind)
            if (const BYTE* name = pgetTDsName(country_, troop))
                drawTextN(408, y + 1, reinterpret_cast<const char*>(name), kPaletteWhite, 10);
    }
}

void ShipDeployPage::assign() {
    // This needs an idle ship, a shown squadron and fewer than kSquadronMembers members. A full
    // squadron is refused silently; a refusal from assignShip shows a notice.
    if (idleSel_ < 0 || shown_ == kNoShownSquadron ||
        members_.size() >= static_cast<std::size_t>(kSquadronMembers))
        return;
    if (!assignShip(country_, idle_[static_cast<std::size_t>(idleSel_)], shownCorps())) {
        deployNotice(own, "これ以上部隊を配備できません", kNoticeDx, kNoticeDy);
        return;
    }
    idleSel_ = -1;
    fillIdle();
    fillMembers();
}

void ShipDeployPage::withdraw() {
    if (memberSel_ < 0) return;
    withdrawShip(country_, members_[static_cast<std::size_t>(memberSel_)]);
    memberSel_ = -1;
    // The kinds are refilled because a withdrawn ship can bring a kind back into the box.
    fillKinds();
    fillIdle();
    fillMembers();
}

void ShipDeployPage::scrap() {
    WORD key = 0;
    WORD corps = kNoSquadron;
    // An idle selection comes first. Idle entries are already keys and belong to no squadron,
    // while a member's troop number is made into a key and goes with the shown squadron.
    if (idleSel_ >= 0) {
        key = idle_[static_cast<std::size_t>(idleSel_)];
    } else if (memberSel_ >= 0) {
        key = makeUnitKey(country_, members_[static_cast<std::size_t>(memberSel_)]);
        corps = shownCorps();
    } else {
        return;
    }
    if (!deployConfirm(own, "艦船を処分してもいいですか", 0, 28)) return;
    scrapShip(country_, key, corps);
    idleSel_ = -1;
    memberSel_ = -1;
    fillKinds();
    fillIdle();
    fillMembers();
    // Scrapping can change the country's figures, so the power line is redrawn.
    showCDpowerLine(country_);
}

void ShipDeployPage::detail() {
    if (idleSel_ >= 0) {
        const WORD troop = unitKeyIndex(idle_[static_cast<std::size_t>(idleSel_)]);
        // The stock-transport entry opens the detail of its type rather than of a unit.
        if (troop == kStockTransportIndex)
            openWeaponDetail(own, searchUDkind144(country_));
        else
            openWeaponDetailOfUnit(own, country_, troop);
    } else if (memberSel_ >= 0) {
        openWeaponDetailOfUnit(own, country_, members_[static_cast<std::size_t>(memberSel_)]);
    }
}

LONG ShipDeployPage::onCommand(WindowMessage& msg) {
    const int id = getCmdId(msg);
    if (id == kShipKindBox || id == kSquadronBox) {
        // Only a changed selection counts; other combo notifications are ignored.
        if (getCmdNotify(msg) != CBN_SELCHANGE) return 1;
        const auto i = static_cast<int>(SendDlgItemMessageA(own, id, CB_GETCURSEL, 0, 0));
        if (id == kShipKindBox && i >= 0 && static_cast<std::size_t>(i) < kinds_.size())
            chooseKind(kinds_[static_cast<std::size_t>(i)]);
        else if (id == kSquadronBox && i >= 0 && static_cast<std::size_t>(i) < choices_.size())
            chooseSquadron(choices_[static_cast<std::size_t>(i)]);
        return 1;
    }
    switch (id) {
    case kShipAssign:
        assign();
        break;
    case kShipWithdraw:
        withdraw();
        break;
    case kShipDetail:
        detail();
        break;
    case kShipScrap:
        scrap();
        break;
    case kShipAccept:
        // 決定 closes with 0 and 取消 with 1, as on the construction page.
        postClose(0);
        break;
    case kShipClose:
        postClose(1);
        break;
    default:
        break;
    }
    return 1;
}

LONG ShipDeployPage::onLButtonDown(WindowMessage& msg) {
    if (const int i = deployPickedRow(getMsgX(msg), getMsgY(msg), kLeftX, kLeftWidth, idleBar_.getScrollPos(),
                                      idle_.size());
        i >= 0) {
        idleSel_ = i;
        memberSel_ = -1;
    } else if (const int m =
                   deployPickedRow(getMsgX(msg), getMsgY(msg), kMemberX, kMemberWidth, 0, members_.size());
               m >= 0) {
        memberSel_ = m;
        idleSel_ = -1;
        // A press on a member starts a drag. The capture makes sure the release reaches this page
        // even outside its rows.
        dragging_ = true;
        SetCapture(own);
    } else {
        return 1;
    }
    InvalidateRect(own, nullptr, FALSE);
    return 1;
}

LONG ShipDeployPage::onLButtonUp(WindowMessage& msg) {
    if (!dragging_) return 1;
    dragging_ = false;
    ReleaseCapture();
    const int m = deployPickedRow(getMsgX(msg), getMsgY(msg), kMemberX, kMemberWidth, 0, members_.size());
    // A release outside the member list, on the row it started from, or with no member selected
    // only ends the drag.
    if (m < 0 || m == memberSel_ || memberSel_ < 0) return 1;
    swapMembers(country_, shownCorps(), members_[static_cast<std::size_t>(memberSel_)],
                members_[static_cast<std::size_t>(m)]);
    // The selection follows the ship to the row it was dropped on.
    memberSel_ = m;
    fillMembers();
    return 1;
}

LONG ShipDeployPage::onScroll(WindowMessage& msg) {
    if (idleBar_.handleScrollBar(msg.wParam, msg.lParam) == 1) InvalidateRect(own, nullptr, FALSE);
    return 1;
}

// The tab dialog closes: the squadron shown is brought up to date first.
LONG ShipDeployPage::onUserMessage(WindowMessage& msg) {
    if (msg.message == kMsgDeployClose) settleShown();
    return 1;
}

// The lines' deliveries happen on the day step; the stock may have changed by another page.
LONG ShipDeployPage::onMessage(WindowMessage& msg) {
    if (msg.message == WM_SHOWWINDOW && msg.wParam != 0) {
        fillKinds();
        fillIdle();
    }
    // The base handler still gets every message, WM_SHOWWINDOW included.
    return DeployPage::onMessage(msg);
}

} // namespace

void openShipDeployDialog(HWND window, int country) {
    DeployTabSpec spec;
    spec.templateId = kShipDeployDialog;
    spec.tabControlId = kShipTabControl;
    spec.width = kShipDialogWidth;
    spec.height = kShipDialogHeight;
    // The captions are in the same order as the page factories below: deployment first,
    // construction second.
    spec.tabs = {sj("配備"), sj("建造")};
    spec.fleetNotice = true;
    // The country is narrowed to WORD once and captured by value in both factories.
    const auto c = static_cast<WORD>(country);
    // Each factory makes its page as a child of the tab window and hands ownership back to the tab
    // dialog.
    spec.pages.emplace_back([c](HWND tab) -> std::unique_ptr<DeployPage> {
        auto page = std::make_unique<ShipDeployPage>(c);
        createDialog(*page, tab, kShipDeployPage);
        return page;
    });
    spec.pages.emplace_back([c](HWND tab) -> std::unique_ptr<DeployPage> {
        auto page = std::make_unique<ConstructionPage>(c);
        createDialog(*page, tab, kShipConstructionPage);
        return page;
    });
    runDeployTabDialog(window, c, spec);
}
