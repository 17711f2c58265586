/*
 * Runs one design request from Germany at a time, kept in module state. startDesignRequestEvent
 * draws a request with generateRequest and asks the player through gDialogs. On acceptance it
 * marks the request active, which binds the design mode to it. The message window opens the
 * modeless requirement window beside it, and pressing either requirement button closes both.
 * storeDesignRequestResult writes the finished design's summary into gRequest next to its
 * requirement, and completeDesignRequest then scores and rewards that request and clears the
 * active flag. A state reset puts the real dialogs back and clears the request.
 */
#include "shipyard/design_requests.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "Class/window_handles.h"
#include "command/status_notices.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/owner_draw_button.h"
#include "shell/state_resets.h"
#include "shipyard/design_completion.h"
#include "shipyard/design_parts.h"
#include "shipyard/design_readout.h"
#include "shipyard/working_design.h"
#include "strategy/event_messages.h"
#include "strategy/storms.h"

namespace {

// The requirement window tells the message beside it to close.
constexpr UINT kMsgCloseRequestMessage = WM_USER + 100;

constexpr int kFirstButtonId = kRequestFirstButtonId;
constexpr int kSecondButtonId = kRequestSecondButtonId;

constexpr int kMessageWidth = 504;
constexpr int kMessageHeight = 104;
constexpr int kRequirementTop = 80;
constexpr int kRequirementWidth = 320;
constexpr int kRequirementHeight = 160;
constexpr int kButtonTop = 136;
constexpr int kButtonHeight = 18;

// The requester's envoy who reports the trust; the design is judged by the requester's head of
// state, whoever holds the office.
constexpr int kEnvoySpeaker = 25;
constexpr signed char kHighestTrust = 99;
constexpr int kTrustStep = 2;
constexpr std::size_t kHeadNameBytes = 16;

// The single request that every function here reads and writes; the message window and the design
// mode both work on this object.
DesignRequestWindow gRequest;
DesignRequestMessageWindow gMessage;
// True from the moment the player accepts a request until completeDesignRequest ends it.
bool gActive = false;

// Declared ahead because kRealDialogs names it before its definition.
int realAsk(HWND parent, DesignRequestWindow& request);
void realSay(HWND parent, int speaker, const char* text) {
    showPortraitMessage(parent, speaker, text);
}
constexpr DesignRequestDialogs kRealDialogs{.ask = realAsk, .say = realSay};
// All asking and speaking goes through this pair so that a test can substitute its own answers and
// capture the messages.
DesignRequestDialogs gDialogs = kRealDialogs;

const StateReset kStateReset(ResetStage::Values, [] {
    gActive = false;
    gDialogs = kRealDialogs;
    gRequest.score = 0;
    gRequest.reward = 0;
    gRequest.classText = nullptr;
    gRequest.requirement = RequestRecord{};
    gRequest.designed = RequestRecord{};
    gRequest.modalFlag = 0;
    gRequest.eventFlag = 0;
    gMessage.requester.clear();
    gMessage.request = nullptr;
});

// Places a window's client area at (x, y) of the main window's client area.
void placeOnMain(WindowHandlePair& pair, int x, int y, int width, int height) {
    // Without a main window the given offsets are used as screen coordinates unchanged.
    POINT at{x, y};
    if (HWND main = mainWindow()) ClientToScreen(main, &at);
    fitWindowToClient(pair, at.x, at.y, width, height, 0x3);
}

// Every button sits on the row kButtonTop and is owner-drawn; its label is converted from UTF-8 to
// cp932 by sj.
void makeButton(ButtonControl& button, HWND parent, int id, const char* utf8, int x, int width) {
    button.x = static_cast<std::int16_t>(x);
    button.y = kButtonTop;
    button.width = static_cast<std::int16_t>(width);
    button.height = kButtonHeight;
    button.drawFunction = ownerDrawButtonProc;
    button.create(parent, id, 0);
    button.setWindowText(sj(utf8));
}

// "「" + the requester's head of state + "から": the country's name stands for the title.
std::string requesterLine() {
    // The name is read with strnlen up to 16 bytes, so a name that fills the field without a
    // terminator is still cut at its end. With no name only the prefix is returned.
    std::string line = sj("「ドイツの");
    const BYTE head = getCDnoPresident(kGermany);
    if (const BYTE* name = pgetADname(head)) {
        const char* text = reinterpret_cast<const char*>(name);
        line.append(text, strnlen(text, kHeadNameBytes));
    }
    return line;
}

// The message window runs modally and opens the requirement window itself. A result of -1 from
// runDialog aborts the game, and any other result but 1 counts as a refusal.
int realAsk(HWND parent, DesignRequestWindow& request) {
    gMessage.requester = requesterLine();
    gMessage.request = &request;
    const LONG answer = runDialog(gMessage, parent, stormReportTemplate());
    if (answer == -1) abortGameOnError();
    return answer == 1 ? 1 : 0;
}

// A design with nothing to show for it: no figure reaches a requirement.
RequestRecord noDesignResult() {
    // The cost is set to kRequestNoFigure, the highest value sixteenBits can give, while every
    // other figure is 0.
    RequestRecord r;
    r.setAircraft(0);
    r.setProtection(0);
    r.setSpeed(0);
    r.setRange(0);
    r.setCost(kRequestNoFigure);
    return r;
}

// Clamps a 32-bit figure into the record's 16-bit field, so any figure above kRequestNoFigure is
// stored as kRequestNoFigure.
WORD sixteenBits(DWORD v) {
    return static_cast<WORD>(std::min<DWORD>(v, kRequestNoFigure));
}

// The format is converted to cp932 before formatting, and the result is cut to 63 bytes.
std::string formatted(const char* utf8Format, long value) {
    char text[64] = {};
    std::snprintf(text, sizeof text, sj(utf8Format), value);
    return text;
}

} // namespace

// modalFlag chooses the pair of labels; either pair ends through onCommand with 1 for the first
// button and 0 for the second.
LONG DesignRequestWindow::initDialog(WindowMessage&) {
    placeOnMain(*this, 0, kRequirementTop, kRequirementWidth, kRequirementHeight);
    if (modalFlag != 0) {
        makeButton(first_, own, kFirstButtonId, "船体選択", 184, 80);
        makeButton(second_, own, kSecondButtonId, "確認", 268, 48);
    } else {
        makeButton(first_, own, kFirstButtonId, "承諾", 216, 48);
        makeButton(second_, own, kSecondButtonId, "拒否", 264, 48);
    }
    return 1;
}

// Lines start at y 32 and advance 16 for each shown item. Groups whose kind is kRequestNone are
// skipped, and each of protection, aircraft, speed, range and cost is shown only when it is set.
// The cost comes last, so y does not need to advance after it.
void DesignRequestWindow::paint() {
    fillBox(0, 0, kRequirementWidth, kRequirementHeight, kDialogPanel);
    drawText(8, 0, sj("要求項目"), kDialogText);
    if (classText != nullptr) drawText(80, 0, sj(classText), kDialogText);
    int y = 32;
    const auto line = [&y](int x, const std::string& text) { drawText(x, y, text.c_str(), kDialogText); };
    for (int k = 0; k < kRequestGroups; ++k) {
        const RequestGroup g = requirement.group(k);
        if (g.kind == kRequestNone) continue;
        line(16, sj(requestKindName(g.kind)));
        std::string asked;
        // The grade name and its suffix appear only for a group that has a grade; the count line
        // is always added.
        if (g.grade != kRequestNone) asked = std::string(requestGradeName(g.grade)) + sj("砲");
        asked += formatted("%ld門以上", g.count);
        line(80, asked);
        y += 16;
    }
    if (requirement.protection() != kRequestNone) {
        line(16,
             sj("防御    ") + std::string(sj(requestProtectionName(requirement.protection()))) + sj("以上"));
        y += 16;
    }
    if (requirement.aircraft() != kRequestNone) {
        line(16, formatted("航空機　%ld以上", requirement.aircraft()));
        y += 16;
    }
    if (requirement.speed() != kRequestNoFigure) {
        // Speed is held in tenths of a knot, so a requirement of 305 is shown as 30 knots.
        line(16, formatted("速力    %ldノット以上", requirement.speed() / 10));
        y += 16;
    }
    if (requirement.range() != kRequestNoFigure) {
        line(16, formatted("航続力  %ld浬以上", requirement.range()));
        y += 16;
    }
    if (requirement.cost() != kRequestNoFigure) line(16, formatted("建造費  %ldＰ以下 ", requirement.cost()));
}

LONG DesignRequestWindow::onCommand(WindowMessage& msg) {
    const int id = LOWORD(msg.wParam);
    // Any other command is ignored but still reported as handled.
    if (id != kFirstButtonId && id != kSecondButtonId) return 1;
    // The parent is read before closeWindow, and it is taken only while the window stands beside
    // the message.
    const HWND beside = eventFlag != 0 ? parent : nullptr;
    closeWindow(*this, id == kFirstButtonId ? 1 : 0);
    // The message window then closes itself with the request's result, which carries the player's
    // answer back to runDialog in realAsk.
    if (beside != nullptr) SendMessageA(beside, kMsgCloseRequestMessage, 0, 0);
    return 1;
}

LONG DesignRequestMessageWindow::initDialog(WindowMessage&) {
    placeOnMain(*this, 0, 0, kMessageWidth, kMessageHeight);
    if (request != nullptr) {
        // The result starts at 0, so the request counts as refused unless a button sets it
        // otherwise. A failed creation of the requirement window aborts the game.
        request->modalFlag = 0;
        request->eventFlag = 1;
        request->result = 0;
        createDialog(*request, own, stormReportTemplate());
        if (request->own == nullptr) abortGameOnError();
        ShowWindow(request->own, SW_SHOW);
    }
    return 1;
}

void DesignRequestMessageWindow::paint() {
    fillBox(0, 0, kMessageWidth, kMessageHeight, kDialogPanel);
    // The envoy's portrait is drawn at the left, and the four text lines are drawn beside it at x
    // 96.
    drowADgraph(8, 8, kEnvoySpeaker, 0);
    std::string first = requester + sj("から");
    if (request != nullptr && request->classText != nullptr) first += sj(request->classText);
    first += sj("の設計を");
    drawText(96, 8, first.c_str(), kDialogText);
    drawText(96, 24, sj("我が国に依頼したいとの事です。"), kDialogText);
    drawText(96, 40, sj("要求項目はこの様なものになったおりますが、"), kDialogText);
    drawText(96, 56, sj("いかがいたしますか。」"), kDialogText);
}

LONG DesignRequestMessageWindow::onUserMessage(WindowMessage& msg) {
    // Only the close notice sent by the requirement window is handled; any other user message is
    // passed on with 0.
    if (msg.message != kMsgCloseRequestMessage) return 0;
    closeWindow(*this, request != nullptr ? request->result : 0);
    return 1;
}

DesignRequestWindow& designRequest() {
    return gRequest;
}

int startDesignRequestEvent(HWND window) {
    // With the series over the command asks nothing: only a request taken up sends the game into
    // the design mode.
    const int drawn = generateRequest(gRequest, getCDsPoint(0));
    // Any outcome of generateRequest other than a request being made is returned as it is, and
    // nothing is asked.
    if (drawn != kRequestMade) return drawn;
    // A refusal returns 1 and leaves gActive false, so the design mode is not bound to the
    // request.
    if (runDesignRequest(gMessage, window, gRequest) != 1) return 1;
    gActive = true;
    return 0;
}

// The message-window argument is unused; the real ask opens gMessage. Acceptance raises Germany's
// trust by 2 up to 99, for example 98 becomes 99. A refusal lowers a positive trust by 2 but not
// below 0, for example 1 becomes 0, while a trust of 0 or less is left unchanged.
int runDesignRequest(DesignRequestMessageWindow&, HWND parent, DesignRequestWindow& request) {
    const int accepted = gDialogs.ask(parent, request) == 1 ? 1 : 0;
    const signed char trust = getCDconf(kGermany, 0);
    if (accepted == 1) {
        gDialogs.say(parent, kEnvoySpeaker, sj("「ドイツの我が国に対する信頼が上がったもようです。」"));
        setCDconf(kGermany, 0, static_cast<signed char>(std::min(trust + kTrustStep, int{kHighestTrust})));
    } else {
        gDialogs.say(parent, kEnvoySpeaker, sj("「ドイツの我が国に対する信頼が低下もようです。」"));
        // A refusal lowers the trust toward 0 and never raises a trust already below it.
        if (trust > 0) setCDconf(kGermany, 0, static_cast<signed char>(std::max(trust - kTrustStep, 0)));
    }
    return accepted;
}

// The modeless form always returns 1, even when the window could not be created. The modal form
// returns the dialog's result, and -1 aborts the game.
int showDesignRequest(HWND parent, int modal) {
    gRequest.modalFlag = modal != 0 ? 1 : 0;
    gRequest.eventFlag = 0;
    if (modal == 0) {
        createDialog(gRequest, parent, stormReportTemplate());
        if (gRequest.own != nullptr) ShowWindow(gRequest.own, SW_SHOW);
        return 1;
    }
    const LONG result = runDialog(gRequest, parent, stormReportTemplate());
    if (result == -1) abortGameOnError();
    return result;
}

int completeDesignRequest() {
    // With no active request this does nothing and still returns 1. The flag is cleared before
    // scoring, so the request cannot be completed twice.
    if (!gActive) return 1;
    gActive = false;
    scoreDesignRequest(gRequest);
    rewardDesignRequest(gRequest);
    notifyStrListCountry(0);
    return 1;
}

// The judge is whoever currently heads Germany's state. A passing score adds the reward to country
// 0's points. A failing score sets RequestsEnded and every flag in kRequestSetFlags instead, which
// ends the series.
void rewardDesignRequest(DesignRequirement& request) {
    HWND parent = mainWindow();
    const int judge = getCDnoPresident(kGermany);
    if (request.score >= kRequestPassingScore) {
        gDialogs.say(
            parent, judge,
            sj("「よくぞ予の望み通りの艦を設計してくれた。@0貴国に対して特別に報酬を与えようではないか。」"));
        gDialogs.say(parent, kEnvoySpeaker,
                     formatted("ドイツから特別報酬を@0%ldＰ受け取りました", request.reward).c_str());
        setCDcPoint(0, getCDcPoint(0) + request.reward);
        return;
    }
    gDialogs.say(parent, judge,
                 sj("「日本の艦船設計能力を高く評価していたのだが、見当違いだったようだな。」"));
    setUDfGlobal(ProgressFlag::RequestsEnded);
    for (const ProgressFlag flag : kRequestSetFlags)
        setUDfGlobal(flag);
}

bool designRequestActive() {
    return gActive;
}

BYTE designRequestClassKind() {
    return gRequest.requirement.kind();
}

std::string_view designRequestTypeName() {
    return gRequest.requirement.name();
}

int showDesignRequestFromMode(HWND parent) {
    // Always modal: the design mode waits for the player's choice.
    return showDesignRequest(parent, 1);
}

void storeDesignRequestResult(int type) {
    const WorkingDesign* d = getWorkingDesign();
    // A negative type or a missing working design stores the empty result, so no figure can
    // satisfy a requirement.
    if (type < 0 || d == nullptr) {
        gRequest.designed = noDesignResult();
        return;
    }
    const DesignFigures& f = designFigures();
    RequestRecord r;
    r.setKind(designUnitKind(d->hullKind));
    // The name is read only up to the field's size, so a name without a terminator does not run
    // past the field.
    const char* name = reinterpret_cast<const char*>(d->hull.name.data());
    r.setName(std::string_view(name, strnlen(name, d->hull.name.size())));
    // Request group k is taken from equipment slot k, and only the first kRequestGroups slots are
    // examined; empty slots leave their group unset.
    for (int k = 0; k < kRequestGroups; ++k) {
        const EquipmentSlotRow& slot = d->equipment[static_cast<std::size_t>(k)];
        if (slot.count == 0) continue;
        const BYTE kind = slot.code[1];
        const BYTE size = slot.code[3];
        // Guns and machine guns count their barrels: the mounts times the mount's size.
        const int each = kind <= 3 ? (size == 0xFF ? 1 : nextDesignSize(size)) : 1;
        const int count = std::min(slot.count * each, 255);
        r.setGroup(k, RequestGroup{kind, slot.code[2], static_cast<BYTE>(count), 0});
    }
    r.setAircraft(f.aircraft);
    r.setProtection(d->protection);
    // The surface speed is stored in tenths of a knot, the same unit the requirement uses. Range
    // and cost are clamped to 16 bits.
    r.setSpeed(f.surfaceSpeed);
    r.setRange(sixteenBits(f.surfaceRange));
    r.setCost(sixteenBits(f.cost));
    gRequest.designed = r;
}

void setDesignRequestDialogsForTest(const DesignRequestDialogs* dialogs) {
    // The real dialogs are restored first, so a struct with only one non-null member replaces only
    // that member.
    gDialogs = kRealDialogs;
    if (dialogs == nullptr) return;
    if (dialogs->ask != nullptr) gDialogs.ask = dialogs->ask;
    if (dialogs->say != nullptr) gDialogs.say = dialogs->say;
}

void setDesignRequestActiveForTest(bool active) {
    gActive = active;
}
