// Fonts and cp932 text. The game's faces map to the IPA fonts (ＭＳ ゴシック → IPA Gothic,
// ＭＳ 明朝 → IPA Mincho, ＭＳ Ｐゴシック → IPA P Gothic), rendered through FreeType without
// anti-aliasing so that text stays crisp on 8-bit surfaces. A font's height is its cell height;
// fixed-pitch faces advance half the height for every single-byte character and the full height
// for every double-byte one (8 and 16 pixels at height 16, 6 and 12 at height 12).
#pragma once

#include <filesystem>
#include <string>

#include "platform/gdi/gdi_types.h"

HFONT CreateFontIndirectA(const LOGFONTA* logFont);
HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision,
                  DWORD quality, DWORD pitchAndFamily, const char* faceName);

// Text is cp932 bytes; count -1 means up to the NUL. x, y is the top left of the text cell unless
// SetTextAlign says otherwise. An opaque background fills the text's cell in the background colour.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int count);
BOOL GetTextExtentPoint32A(HDC dc, const char* text, int count, SIZE* size);
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* metrics);
// Lines broken at line feeds (and, with DT_WORDBREAK, where they would pass the right edge, never
// inside a double-byte character), aligned in the rectangle, clipped to it unless DT_NOCLIP; "&"
// underlines the next character unless DT_NOPREFIX. Returns the height of the text drawn.
int DrawTextA(HDC dc, const char* text, int count, RECT* rect, UINT format);

namespace platform {

// The font file a LOGFONT is drawn with (empty when no candidate file is installed).
std::filesystem::path fontFileFor(const LOGFONTA& logFont);

namespace gdi {
// One of the stock fonts, for GetStockObject.
HGDIOBJ makeStockFont(int which);
} // namespace gdi

} // namespace platform
