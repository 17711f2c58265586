/*
 * Shows a modal dialog where the player sets each major power's national points, technology points
 * and reserves, and the relation between country 0 and country kGermany. initDialog copies every
 * country's records into rows_. The country buttons change which row showCountry puts on the
 * figure buttons, and a figure button opens a number input that writes into that row.
 * destroyDialog writes every row back however the dialog closes, so result() only tells whether
 * Start was pressed. gShown holds the open dialog's window for nationalPowerSetupWindow.
 */
#include "flow/national_power_setup.h"

#include <array>
#include <cstdint>
#include <string>

#include "Class/button_group.h"
#include "Class/palette_dialog.h"
#include "data/country_table.h"
#include "platform/gdi/objects.h"
#include "platform/sys/cp932.h"
#include "platform/win/dialog.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"
#include "shell/bitmap_files.h"
#include "shell/drawing.h"
#include "shell/fatal_error.h"
#include "shell/input_dialogs.h"
#include "shell/owner_draw_button.h"
#include "shell/palette.h"
#include "shell/state_resets.h"
#include "strategy/storms.h"

namespace {

// The country buttons act as radio buttons that stay down, so the country shown keeps its button
// pressed.
constexpr std::uint8_t kCountryStyle = kGroupButtonRadio | kGroupButtonSticky;
constexpr std::uint8_t kFigureStyle = 0x02; // stays down until the figure is given
constexpr std::uint8_t kPushStyle = kGroupButtonPush;

// The five country buttons in country order, then the three figure buttons and the relation
// button, whose text showCountry sets, then Start.
std::array<ButtonItem, 10> buttonRows() {
    return {{
        {400, 8, 32, 72, 24, kCountryStyle, 0, sj("日本")},
        {401, 8, 56, 72, 24, kCountryStyle, 0, sj("アメリカ")},
        {402, 8, 80, 72, 24, kCountryStyle, 0, sj("イギリス")},
        {403, 8, 104, 72, 24, kCountryStyle, 0, sj("ドイツ")},
        {404, 8, 128, 72, 24, kCountryStyle, 0, sj("ソ連")},
        {405, 168, 32, 72, 24, kFigureStyle, 0, nullptr},
        {406, 168, 56, 72, 24, kFigureStyle, 0, nullptr},
        {407, 168, 80, 72, 24, kFigureStyle, 0, nullptr},
        {408, 168, 104, 72, 24, kPushStyle, 0, nullptr},
        {409, 432, 128, 40, 24, kPushStyle, 0, sj("開始")},
    }};
}

// One major power's figures as the dialog edits them.
struct SetupRow {
    // Points and reserves are DWORD and accept up to 999,999; technology points are a WORD, with
    // an input limit of 3,000.
    WORD country = 0;
    DWORD nationalPoints = 0;
    WORD technologyPoints = 0;
    DWORD reserves = 0;
    WORD relationToGermany = 0;
};

// Indexed by id - kSetupPointsButton, so the order points, technology, reserves must follow the
// button ids; limit caps the number input.
struct FigureInput {
    const char* prompt; // UTF-8, before "を入力してください"
    DWORD limit;
};
constexpr std::array<FigureInput, 3> kFigureInputs{{
    {"国力ポイント", 999999},
    {"技術力ポイント", 3000},
    {"予備兵員", 999999},
}};

// The window of the dialog now open, or null.
HWND gShown = nullptr;
const StateReset kStateReset(ResetStage::Values, [] { gShown = nullptr; });

// Any value other than alliance, neutral or ceasefire is shown as war.
const char* relationLabel(WORD relation) {
    switch (relation) {
    case kRelationAlliance:
        return sj("同盟");
    case kRelationNeutral:
        return sj("中立");
    case kRelationCeasefire:
        return sj("停戦");
    default:
        return sj("交戦");
    }
}

class NationalPowerSetupDialog : public PaletteDialog {
  public:
    int result() const { return started_ ? 1 : 0; }

    LONG onDrawItem(WindowMessage& msg) override {
        return buttons_.drawButtonGroupItem(reinterpret_cast<DRAWITEMSTRUCT*>(msg.lParam));
    }

    LONG onCommand(WindowMessage& msg) override {
        const int id = getCmdId(msg);
        // The button's offset from kSetupCountryButton is the country number and the index into
        // rows_.
        if (id >= kSetupCountryButton && id < kSetupCountryButton + kMajorPowerCount) {
            current_ = static_cast<WORD>(id - kSetupCountryButton);
            showCountry();
        } else if (id >= kSetupPointsButton && id <= kSetupReservesButton) {
            // The press may arrive as well as the click. The figure is asked once the button is let
            // go (the input must not open while the button holds the mouse), and not again from
            // inside the input; the button stays down while it is asked.
            const bool held = GetCapture() == GetDlgItem(own, id);
            if (!held && !asking_) askFigure(id);
        } else if (id == kSetupRelationButton) {
            // Only war and alliance alternate here: war becomes alliance, and any other relation,
            // neutral for instance, becomes war on the first click.
            WORD& relation = rows_[current_].relationToGermany;
            relation = relation == kRelationWar ? kRelationAlliance : kRelationWar;
            showCountry();
        } else if (id == kSetupStartButton) {
            // Start closes with 1; cancel closes with 0, but both write the rows back in
            // destroyDialog.
            started_ = true;
            closeWindow(*this, 1);
        } else if (id == IDCANCEL) {
            closeWindow(*this, 0);
        }
        return 1;
    }

  protected:
    LONG initDialog(WindowMessage&) override {
        gShown = own;
        fitWindowToClient(*this, 0, 0, kSetupClientWidth, kSetupClientHeight, 0x8003013);
        paintStaticPart();
        buttons_.customDraw = ownerDrawButtonProc;
        const auto rows = buttonRows();
        // Without its buttons the dialog cannot be used, so the game is aborted.
        if (buttons_.createButtonGroup(own, rows.data(), static_cast<int>(rows.size()), 1) == 0)
            abortGameOnError();
        for (const ButtonItem& row : rows)
            buttons_.setGroupButtonFont(static_cast<int>(row.id), gFont16);
        // Country 0's button starts down, to match current_ = 0 below.
        buttons_.setGroupButtonState(kSetupCountryButton, kGroupButtonDown);
        for (WORD c = 0; c < kMajorPowerCount; ++c)
            rows_[c] = {c, getCDcPoint(c), getCDsPoint(c), getCDreservist(c), getCDdiplo(c, kGermany)};
        current_ = 0;
        showCountry();
        return 1;
    }

    // Whichever way the dialog closes, the working table goes back to the records.
    void destroyDialog() override {
        buttons_.clearButtonGroup();
        if (picture_ != nullptr) DeleteObject(picture_);
        picture_ = nullptr;
        // The row of kGermany gives no relation of its own. Country kGermany's relation to country
        // 0 is set from country 0's row, so the two records agree.
        for (const SetupRow& row : rows_) {
            setCDcPoint(row.country, row.nationalPoints);
            setCDsPoint(row.country, row.technologyPoints);
            setCDreservist(row.country, row.reserves);
            if (row.country == kGermany)
                setCDdiplo(kGermany, 0, static_cast<BYTE>(rows_[0].relationToGermany));
            else
                setCDdiplo(row.country, kGermany, static_cast<BYTE>(row.relationToGermany));
        }
        // Cleared only while it still names this dialog.
        if (gShown == own) gShown = nullptr;
    }

    void paint() override {
        // Nothing is drawn when the bitmap could not be made.
        if (picture_ == nullptr) return;
        DCHolder holder;
        holder.setDCHandle(getDrawDC());
        holder.blitBitmapDC(0, 0, picture_, 0, 0, kSetupClientWidth, kSetupClientHeight);
        holder.setDCHandle(nullptr);
    }

  private:
    // The fixed labels are drawn once into an offscreen bitmap that paint copies on each repaint;
    // the previous draw DC is put back afterwards.
    void paintStaticPart() {
        picture_ = createWindowBitmap(own, kSetupClientWidth, kSetupClientHeight, gGameColors);
        if (picture_ == nullptr) return;
        const HDC before = getDrawDC();
        beginMemDC(own, picture_);
        fillBox(0, 0, kSetupClientWidth, kSetupClientHeight, kDialogPanel);
        drawText(8, 8, sj("各国の国力を設定し終えたら「開始」をクリックしてください"), kPaletteWhite);
        drawText(96, 36, sj("国力Ｐ"), kPaletteWhite);
        drawText(96, 60, sj("技術力Ｐ"), kPaletteWhite);
        drawText(96, 84, sj("予備兵員"), kPaletteWhite);
        drawText(96, 108, sj("対独関係"), kPaletteWhite);
        endMemDC(own);
        setDrawDC(before);
    }

    void setFigure(int id, DWORD value) {
        // The decimal value followed by the point mark.
        const std::string text = std::to_string(value) + sj("Ｐ");
        buttons_.setGroupButtonText(id, text.c_str());
    }

    void showCountry() {
        const SetupRow& row = rows_[current_];
        setFigure(kSetupPointsButton, row.nationalPoints);
        setFigure(kSetupTechnologyButton, row.technologyPoints);
        setFigure(kSetupReservesButton, row.reserves);
        buttons_.setGroupButtonText(kSetupRelationButton,
                                    current_ == kGermany ? sj("－") : relationLabel(row.relationToGermany));
        // The relation can be changed only while country 0 is shown; for the others the button is
        // disabled.
        const BOOL relationOpen = current_ == 0 ? TRUE : FALSE;
        buttons_.enableGroupButton(kSetupRelationButton, relationOpen);
        if (relationOpen) buttons_.setGroupButtonState(kSetupRelationButton, kGroupButtonUp);
        // Redraws the figure buttons and the relation button by walking the ids from points to
        // relation.
        for (int id = kSetupPointsButton; id <= kSetupRelationButton; ++id)
            buttons_.redrawGroupButton(id);
    }

    void askFigure(int id) {
        const FigureInput& input = kFigureInputs[static_cast<std::size_t>(id - kSetupPointsButton)];
        SetupRow& row = rows_[current_];
        // Technology points are a WORD, so they get no DWORD pointer and are read and written
        // through the row directly.
        DWORD* field = id == kSetupPointsButton     ? &row.nationalPoints
                       : id == kSetupReservesButton ? &row.reserves
                                                    : nullptr;
        InputNumberDesc desc{-1, -1, 0, 0, input.limit, field != nullptr ? *field : row.technologyPoints, 1};
        const std::string prompt = std::string(sj(input.prompt)) + sj("を入力してください");
        // asking_ keeps a second command from opening another input, and the button is held down
        // while the input is open.
        asking_ = true;
        buttons_.setGroupButtonState(id, kGroupButtonDown);
        const long answer = inputNumber(own, &desc, prompt.c_str(), 0);
        asking_ = false;
        // A negative answer leaves the row unchanged.
        if (answer >= 0) {
            if (field != nullptr)
                *field = static_cast<DWORD>(answer);
            else
                row.technologyPoints = static_cast<WORD>(answer);
        }
        // The new figure is shown before the button is raised.
        showCountry();
        buttons_.setGroupButtonState(id, kGroupButtonUp);
    }

    ButtonGroup buttons_;
    HBITMAP picture_ = nullptr;
    std::array<SetupRow, kMajorPowerCount> rows_{};
    WORD current_ = 0;
    bool started_ = false;
    bool asking_ = false;
};

} // namespace

int showNationalPowerSetup(HWND parent) {
    NationalPowerSetupDialog dialog;
    // A dialog that could not be run aborts the game.
    if (runDialog(dialog, parent, kStormReportTemplate) == -1) abortGameOnError();
    return dialog.result();
}

HWND nationalPowerSetupWindow() {
    return gShown;
}
