// The frame the deployment dialogs share: a modal tab dialog whose pages are modeless child
// dialogs. It takes the country's backup when it opens and ends it on message 1087 (lParam 0 keeps
// the changes, 1 puts the copy back; closing the dialog counts as 1), then tells the strategic
// windows. The pages paint their own lists in rows of 18 pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Class/palette_dialog.h"
#include "platform/win/dialog.h"
#include "shell/list_colours.h"

// Posted by "決定" (lParam 0) and "取消" (1) of a page to its tab dialog.
inline constexpr UINT kMsgDeployClose = 1087;
inline constexpr int kDeployRowHeight = 18;
inline constexpr COLORREF kDeployRowLit = kHighlight;
inline constexpr COLORREF kDeployRowRule = kRowRule;
// Where the tab dialog's client area starts in the main window's, and where its pages lie in it.
inline constexpr int kDeployDialogLeft = 240;
inline constexpr int kDeployDialogTop = 88;
inline constexpr int kDeployPageLeft = 4;
inline constexpr int kDeployPageTop = 28;
// The lists of the ship and air pages: six rows from y 28.
inline constexpr int kDeployListTop = 28;
inline constexpr int kDeployListRows = 6;

// A page: a child dialog of the tab dialog. Its 決定 and 取消 post 1087 to the tab dialog.
class DeployPage : public PaletteDialog {
  public:
    void postClose(int cancel) const;
};

struct DeployTabSpec {
    int templateId = 0;
    int tabControlId = 0;
    int width = 0; // client size
    int height = 0;
    std::vector<std::string> tabs;                                                 // cp932
    std::vector<std::function<std::unique_ptr<DeployPage>(HWND tabDialog)>> pages; // by tab
    bool fleetNotice = false; // the fleet list is told too (the ship dialog)
};

// The template of a tab dialog: its caption and the tab control filling the client area.
DialogTemplate deployTabTemplate(int id, const char* captionUtf8, int tabControlId, int width, int height);
// A page's template: a child of 560-odd pixels with its items.
DialogTemplate deployPageTemplate(int id, int width, int height, std::vector<DialogItemTemplate> items);
// An owner-drawn button or a vertical scroll bar of a page template (placed when the page opens).
DialogItemTemplate deployButton(int id, const char* labelUtf8);
DialogItemTemplate deployScrollBar(int id);

// Puts a tab dialog's client area (width × height) at the fixed point of the main window's client
// area, kept whole on the desktop, and gives its tab control the tabs (cp932), stretched over the
// client area.
void placeTabDialog(HWND dialog, int tabControlId, int width, int height,
                    const std::vector<std::string>& tabs);
// The strategic windows told after a tab dialog changed the country's forces: the list window's
// country page, base page and (with fleets) fleet page, and the HQ window.
void tellStrategicWindows(WORD country, bool fleets);
// Runs the tab dialog for the country modally; afterwards the status line is emptied and the
// information window told. A dialog that cannot be made ends the game.
void runDeployTabDialog(HWND parent, WORD country, const DeployTabSpec& spec);
// The open tab dialog, for tests and the players of scripts; null when none.
HWND deployTabWindow();

// Places the notices and inputs of a page at an offset from the tab dialog's top-left corner, in
// the main window's client area.
POINT deployDialogOffset(HWND page, int dx, int dy);
void deployNotice(HWND page, const char* utf8, int dx, int dy);
void deployNoticeCentred(HWND page, const char* utf8);
// A yes-or-no question at the offset: true on はい.
bool deployConfirm(HWND page, const char* utf8, int dx, int dy);
// A number from minimum to maximum (default value) asked at the offset, or centred with dx -1;
// -1 when the input was left.
long deployInputNumber(HWND page, const char* promptUtf8, int dx, int dy, DWORD minimum, DWORD maximum,
                       DWORD value);

// A kind drop-down of a page template, width pixels wide.
DialogItemTemplate deployComboItem(int id, int width);
// Fills a page's kind box with the kinds' names and chooses the kind chosen before when it is still
// there, else the first; the kind chosen, or none when there are none.
BYTE fillDeployKindBox(HWND page, int id, const std::vector<BYTE>& kinds, BYTE before, BYTE none);
// The unit type's name field cut to n bytes, in white.
void drawDeployTypeName(int x, int y, WORD type, int n);
// The index a click picks in a list of count entries whose visible rows start at (x, 28) with the
// entry first on top, or -1.
int deployPickedRow(int px, int py, int x, int width, int first, std::size_t count);

// A list row: its box (selected or not) and its rule.
void drawDeployRow(int x, int y, int width, bool selected);
// The row under a page point in a list of visible rows starting at (x, top), or -1.
int deployRowAt(int px, int py, int x, int width, int top, int rows);
