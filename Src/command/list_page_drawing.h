// What a page of the strategic list window paints, as a list of boxes, flags and texts, so that
// the page's content can be read back without its pictures; and the painter that draws it on the
// current drawing DC in that order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gdi/gdi_types.h"
#include "platform/win/types.h"

struct PageBox {
    int x;
    int y;
    int width;
    int height;
    COLORREF colour;
};

struct PageFlag {
    int x;
    int y;
    WORD country;
};

// A unit mark of a country: ships, air units (with their strength picture 0) or divisions.
enum class PageMarkKind : std::uint8_t { Ships, Air, Army };
struct PageMark {
    int x;
    int y;
    PageMarkKind kind;
    WORD country;
};

struct PageText {
    int x;
    int y;
    std::string text; // cp932
    COLORREF colour;
};

struct PageDrawing {
    std::vector<PageBox> boxes;
    std::vector<PageFlag> flags;
    std::vector<PageText> texts;
    std::vector<PageMark> marks;

    void box(int x, int y, int width, int height, COLORREF colour) {
        boxes.push_back({x, y, width, height, colour});
    }
    void flag(int x, int y, WORD country) { flags.push_back({x, y, country}); }
    void mark(int x, int y, PageMarkKind kind, WORD country) { marks.push_back({x, y, kind, country}); }
    void text(int x, int y, std::string text, COLORREF colour) {
        texts.push_back({x, y, std::move(text), colour});
    }
    // The text standing at (x, y), or null.
    const PageText* textAt(int x, int y) const;
};

inline constexpr COLORREF kPageText = PALETTERGB(255, 255, 255);
inline constexpr COLORREF kPageHeader = PALETTERGB(200, 20, 20);
inline constexpr COLORREF kPageHeaderText = PALETTERGB(255, 204, 51);
inline constexpr COLORREF kPageRow = PALETTERGB(0, 0, 128);
inline constexpr COLORREF kPageRowRule = PALETTERGB(0, 0, 255);

// The boxes, then the flags, then the texts, then the marks.
void drawPageDrawing(const PageDrawing& drawing);

// printf into a std::string (the texts are short).
std::string formatPageText(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The first n bytes of a fixed-width cp932 name (up to its NUL), cut back to a whole character.
std::string pageName(const BYTE* name, int n);
