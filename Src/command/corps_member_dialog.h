// The squadron member dialog (template 224, "戦隊構成部隊"): the ships of one squadron, six rows of
// 32 pixels; and the painter of one member line that the line-up and repair dialogs share.
#pragma once

#include <span>
#include <vector>

#include "platform/win/types.h"

inline constexpr int kCorpsMemberTemplate = 224;
inline constexpr int kCorpsMemberWidth = 176;
inline constexpr int kCorpsMemberHeight = 232;
inline constexpr int kCorpsMemberRows = 6;
inline constexpr int kCorpsMemberRowHeight = 32;

// The dialog at (x, y) of the screen, kept whole on the desktop; its end code (0 when closed). A
// dialog that cannot be made ends the game.
int showCorpsMemberDialog(HWND owner, int x, int y, WORD country, WORD squadron);

// The squadron's ships as unit keys, in sequence order (the records are not renumbered).
std::vector<WORD> corpsShipsInSequence(WORD country, WORD squadron);

// The member panel at (0, 0) of the drawing DC, kCorpsMemberWidth × kCorpsMemberHeight: the window
// background, the squadron's name in the red title bar, and six rows of 32 pixels from y = 32 with
// the ships' lines in the style; the row of index selected (-1 for none) filled orange.
void drawCorpsMemberPanel(WORD country, WORD squadron, std::span<const WORD> ships, int selected, int style);

// One member line, 32 pixels high, at (x, y) of the drawing DC: the ship's name in the colour, its
// flagship cell, its unit mark (style 0 the strategic marks, else the production marks), what it
// carries, and in style 0 its experience grade. scratch holds the keys of what it carries (room for
// 2040).
void drawCorpsMemberLine(int x, int y, WORD country, WORD troop, COLORREF colour, int style, WORD* scratch);
