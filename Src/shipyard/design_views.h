// The two grid views of the working design as pictures: each starts as its half of the hull picture,
// and every shown part is drawn on it from the masks of its picture group: the outline mask in the
// outline colour, a box round the solid part where the row asks for one, then the part mask in the
// colour of the part's kind. Drawn into DIB sections in the game colours, byte by byte, so that a
// rebuild of a full design costs no device context at all.
#pragma once

#include "platform/gdi/gdi_types.h"
#include "shipyard/design_layout.h"

inline constexpr COLORREF kPartOutlineColour = 0x02224411;
inline constexpr COLORREF kPartBoxColour = 0x02000000;
// The sheets of the masks and coloured part pictures: a picture index p lies at
// (p mod 80 × 8, p div 80).
inline constexpr int kPartSheetWidth = 640;
inline constexpr int kPartSheetColumns = kPartSheetWidth / 8;

// The colour each part kind is drawn in until the design changes it.
COLORREF defaultPartColour(BYTE kind);

// Makes the two views of 624 × 112 in the game colours; the game ends when they cannot be made.
void createDesignViews(WorkingDesign& design);

// Draws picture p of the part masks, w × h pixels, with its top-left corner at (x, y) of the current
// drawing surface as the views draw a part: the outline mask in the outline colour, then the part
// mask in the colour given. Only what falls inside the clip rectangle is drawn.
void drawPartPicture(const WorkingDesign& design, WORD picture, int x, int y, int w, int h, COLORREF colour,
                     const RECT& clip);

// Draws the parts the rebuild hands it onto the design's views.
class DesignViewPainter final : public DesignPartPainter {
  public:
    explicit DesignViewPainter(WorkingDesign& design);
    void beginViews() override;
    void drawUpper(const PlacedPart& part) override;
    void drawLower(const PlacedPart& part) override;

  private:
    WorkingDesign& design_;
};
