/*
 * The division deployment dialog. openDivisionDeployDialog builds a one-tab spec whose page is a
 * DivisionPage created inside the tab, and runDeployTabDialog runs it. The page shows the
 * country's undeployed division count on the left and the divisions at the capital in a five-row
 * list on the right, scrolled by listBar_. The arrow buttons raise new divisions or send back the
 * selected one. After each change, refill reloads the count and the list and keeps the selection
 * inside the list. 決定 and 取消 post a close with 0 and 1.
 */
#include "shipyard/deployment_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Class/control_wrappers.h"
#include "command/deployment_frame.h"
#include "data/country_table.h"
#include "data/troop_accessors.h"
#include "data/troop_records.h"
#include "platform/sys/cp932.h"
#include "platform/win/controls_scrollbar.h"
#include "platform/win/message_queue.h"
#include "platform/win/paint.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/weapon_sheets.h"
#include "shell/window_placement.h"
#include "shipyard/deployment_rules.h"
#include "strategy/army_buildup.h"

namespace {

// ---- division deployment (dialog 213, page 214) ----

constexpr int kDivisionPageWidth = 384;
constexpr int kDivisionPageHeight = 138;
constexpr int kDivisionRows = 5;
constexpr int kDivisionListX = 216;
constexpr int kDivisionListWidth = 144;
constexpr int kDivisionListTop = 22;

const DialogTemplateRegistration gDivisionTemplate{
    deployTabTemplate(kDivisionDeployDialog, "師団配備", kDivisionTabControl, 392, 174)};
const DialogTemplateRegistration gDivisionPageTemplate{
    deployPageTemplate(kDivisionDeployPage, kDivisionPageWidth, kDivisionPageHeight,
                       {deployScrollBar(kDivisionLeftScroll), deployScrollBar(kDivisionListScroll),
                        deployButton(kDivisionDeploy, "→"), deployButton(kDivisionReturn, "←"),
                        deployButton(kDivisionAbility, "能力"), deployButton(kDivisionAccept, "決定"),
                        deployButton(kDivisionCancel, "取消")})};

class DivisionPage : public DeployPage {
  public:
    explicit DivisionPage(WORD country) : country_(country) {}

    LONG onCommand(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;
    LONG onScroll(WindowMessage& msg) override;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void paint() override;

  private:
    void refill();
    void deploy();
    void giveBack();

    WORD country_;
    // Count from undeployedDivisions. The page shows it multiplied by 500, so 3 shows 1500.
    int undeployed_ = 0;
    std::vector<WORD> divisions_;
    // Index into divisions_, or -1 for none; refill keeps it below the list's size.
    int selected_ = -1;
    ScrollBarControl leftBar_;
    ScrollBarControl listBar_;
};

LONG DivisionPage::initDialog(WindowMessage&) {
    static constexpr DlgItemRow kRows[] = {
        {kDivisionLeftScroll, 152, 22, 16, 90}, {kDivisionListScroll, 360, 22, 16, 90},
        {kDivisionDeploy, 176, 22, 36, 18},     {kDivisionReturn, 176, 40, 36, 18},
        {kDivisionAbility, 176, 94, 36, 18},    {kDivisionAccept, 256, 116, 52, 18},
        {kDivisionCancel, 312, 116, 52, 18},
    };
    layoutDlgItems(own, kRows, static_cast<int>(std::size(kRows)));
    leftBar_.create(own, kDivisionLeftScroll, 0);
    listBar_.create(own, kDivisionListScroll, 0);
    // The left bar gets one page over a range of 1; onScroll handles only the list bar.
    leftBar_.setScrollPage(1, 0);
    leftBar_.setScrollMax(1);
    // The list bar's page and step are both five rows, one screenful of the list.
    listBar_.setScrollPage(kDivisionRows, 0);
    listBar_.setScrollStep(kDivisionRows);
    refill();
    return 1;
}

void DivisionPage::refill() {
    undeployed_ = undeployedDivisions(country_);
    divisions_ = capitalDivisionKeys(country_);
    const int count = static_cast<int>(divisions_.size());
    listBar_.setScrollMax(count);
    // An emptied list drops the selection; a shortened one moves it to the last row. A selection
    // of 6 with 4 divisions left becomes 3.
    if (count == 0)
        selected_ = -1;
    else if (selected_ >= count)
        selected_ = count - 1;
    InvalidateRect(own, nullptr, FALSE);
}

void DivisionPage::paint() {
    fillWinBack(0, 0, kDivisionPageWidth, kDivisionPageHeight);
    fillBox(8, 4, 160, 18, kDialogTitle);
    fillBox(216, 4, 160, 18, kDialogTitle);
    drawText(8, 5, sj("未配備師団"), kDeployRowLit);
    drawText(216, 5, sj("TKY 東京師団"), kDeployRowLit);
    for (int r = 0; r < kDivisionRows; ++r)
        drawDeployRow(8, kDivisionListTop + kDeployRowHeight * r, 144, false);
    char line[64];
    std::snprintf(line, sizeof line, sj("未配備師団%8u"), static_cast<unsigned>(undeployed_) * 500u);
    drawText(8, 23, line, kPaletteWhite);
    const int first = listBar_.getScrollPos();
    for (int r = 0; r < kDivisionRows; ++r) {
        const int index = first + r;
        const int y = kDivisionListTop + kDeployRowHeight * r;
        drawDeployRow(kDivisionListX, y, kDivisionListWidth, index == selected_);
        // Rows past the end of the list keep an empty background.
        if (index >= static_cast<int>(divisions_.size())) continue;
        const WORD key = divisions_[static_cast<std::size_t>(index)];
        const WORD c = unitKeyCountry(key);
        const WORD t = unitKeyIndex(key);
        if (const BYTE* name = pgetTDsName(c, t))
            drawTextN(kDivisionListX, y + 1, reinterpret_cast<const char*>(name), kPaletteWhite, 18);
        std::snprintf(line, sizeof line, sj("%3d人"), static_cast<int>(getTDendurance(c, t, 0)));
        drawText(320, y + 1, line, kPaletteWhite);
    }
}

void DivisionPage::deploy() {
    // With nothing to deploy, no input box opens.
    if (undeployed_ < 1) return;
    // The number asked for is at most the undeployed count and at most 9999. An answer of zero or
    // less deploys nothing.
    const long n = deployInputNumber(own, "配備数を入力してください", -1, -1, 1,
                                     static_cast<DWORD>(std::min(undeployed_, 9999)), 1);
    if (n <= 0) return;
    const int raised = deployDivisions(country_, static_cast<int>(n));
    // deployDivisions answers how many were raised. Fewer than asked, such as 2 of 3, shows the
    // notice.
    if (raised < n) deployNoticeCentred(own, "これ以上部隊を配備できません");
    refill();
}

void DivisionPage::giveBack() {
    if (selected_ < 0 || selected_ >= static_cast<int>(divisions_.size())) return;
    // The list also shows the allies' divisions at the capital, which are not ours to send back.
    if (!returnDivision(country_, divisions_[static_cast<std::size_t>(selected_)]))
        deployNoticeCentred(own, "他国の師団は戻せません");
    refill();
}

LONG DivisionPage::onCommand(WindowMessage& msg) {
    switch (getCmdId(msg)) {
    case kDivisionDeploy:
        deploy();
        break;
    case kDivisionReturn:
        giveBack();
        break;
    case kDivisionAbility:
        if (selected_ >= 0 && selected_ < static_cast<int>(divisions_.size())) {
            const WORD key = divisions_[static_cast<std::size_t>(selected_)];
            openUnitAbilityDetail(own, unitKeyCountry(key), unitKeyIndex(key));
        }
        break;
    case kDivisionAccept:
        postClose(0);
        break;
    case kDivisionCancel:
        postClose(1);
        break;
    default:
        break;
    }
    return 1;
}

LONG DivisionPage::onLButtonDown(WindowMessage& msg) {
    // deployRowAt maps the click to a row of the right-hand list, or a negative value outside it.
    const int row = deployRowAt(getMsgX(msg), getMsgY(msg), kDivisionListX, kDivisionListWidth,
                                kDivisionListTop, kDivisionRows);
    if (row < 0) return 1;
    const int index = listBar_.getScrollPos() + row;
    // Clicks on empty rows or on the already selected row change nothing and cause no repaint.
    if (index < static_cast<int>(divisions_.size()) && index != selected_) {
        selected_ = index;
        InvalidateRect(own, nullptr, FALSE);
    }
    return 1;
}

LONG DivisionPage::onScroll(WindowMessage& msg) {
    // Repainted only when handleScrollBar answers 1.
    if (listBar_.handleScrollBar(msg.wParam, msg.lParam) == 1) InvalidateRect(own, nullptr, FALSE);
    return 1;
}

} // namespace

void openDivisionDeployDialog(HWND window, int country) {
    DeployTabSpec spec;
    spec.templateId = kDivisionDeployDialog;
    spec.tabControlId = kDivisionTabControl;
    spec.width = 392;
    spec.height = 174;
    spec.tabs = {sj("配備")};
    const auto c = static_cast<WORD>(country);
    // The page factory gets the tab window as parent, creates the page dialog inside it and hands
    // ownership of the page to runDeployTabDialog.
    spec.pages.emplace_back([c](HWND tab) -> std::unique_ptr<DeployPage> {
        auto page = std::make_unique<DivisionPage>(c);
        createDialog(*page, tab, kDivisionDeployPage);
        return page;
    });
    runDeployTabDialog(window, c, spec);
}
