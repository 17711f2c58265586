#include "nations/ally_cooperation.h"

#include <cstring>

#include "Class/palette_dialog.h"
#include "Class/window_object.h"
#include "data/commander_table.h"
#include "data/country_table.h"
#include "data/game_state.h"
#include "data/scenario_record.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"

namespace {

constexpr std::size_t kHeadNameBytes = 20;
constexpr signed char kNoTrust = -99;
constexpr WORD kFullMorale = 99;

class BetrayalDialog : public PaletteDialog {
  public:
    explicit BetrayalDialog(WORD ally) : ally_(ally) {}

    LONG onLButtonDown(WindowMessage&) override {
        closeWindow(*this, 1);
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        fitWindowToClient(*this, 0, 0, 352, 72, 0x8003003);
        return 1;
    }
    void paint() override {
        RECT r{};
        GetClientRect(own, &r);
        fillBox(0, 0, r.right - r.left, r.bottom - r.top, kDialogPanel);
        const BYTE head = getCDnoPresident(ally_);
        if (const BYTE* name = head < kCommanderCount ? pgetADname(head) : nullptr) {
            char text[kHeadNameBytes + 1] = {};
            std::memcpy(text, name, kHeadNameBytes);
            drawText(8, 12, text, kDialogText);
        }
        drawText(24, 32, sj("裏切りは許されざる行為である。我が国は"), kDialogText);
        drawText(24, 48, sj("日本に対し全面戦争を行う事を決意する！！"), kDialogText);
    }

  private:
    WORD ally_;
};

DialogTemplate betrayalTemplate() {
    DialogTemplate t;
    t.id = kBetrayalTemplate;
    t.style = WS_POPUP | WS_DLGFRAME | DS_MODALFRAME;
    t.width = 352;
    t.height = 72;
    return t;
}

const DialogTemplateRegistration gBetrayalTemplate{betrayalTemplate()};

} // namespace

void declareWarOnBetrayal(HWND window) {
    BYTE ally = 0;
    // Without an open request there is nobody to betray: the flag alone is spent.
    if (getUDcoopRequest(0, &ally, nullptr) != 1 || ally >= getSDnumCountry()) {
        resetUDfGlobal(kFlagBrokenPromise);
        return;
    }
    OutputDebugStringA(sj("betrayal: 裏切りは許されざる行為である。"));
    BetrayalDialog dialog(ally);
    if (runDialog(dialog, window, kBetrayalTemplate) == -1) abortGameOnError();
    setCDconf(ally, 0, kNoTrust);
    setCDdiplo(ally, 0, kRelationWar);
    setCDdiplo(0, ally, kRelationWar);
    setCDmPoint(ally, kFullMorale);
    resetUDfGlobal(kFlagBrokenPromise);
    clearUDcoopRequest(0);
}
