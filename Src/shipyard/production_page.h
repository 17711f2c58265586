// The production page of the ship and air dialogs: a kind box over the types the country may
// order on the left, the production lines of one category on the right. "→" orders the type
// chosen, "処分" stops the line chosen after a question, "性能" shows the detail of either. What
// differs between ships and aircraft (the kinds and types, the marks, a line's figures, the order
// itself and what stopping a line gives back) is the subclass's.
#pragma once

#include <vector>

#include "Class/control_wrappers.h"
#include "command/deployment_frame.h"

// The line of the country's national and this month's industrial points, level with 決定.
inline constexpr int kPointsLineY = 141;

struct ProductionPageLayout {
    int width = 0; // the page's client size
    int height = 0;
    WORD category = 0; // the production-line category
    BYTE noKind = 0;   // the kind that stands for none
    int typeWidth = 0; // the type list, from x 8
    int lineX = 0;     // the line list
    int lineWidth = 0;
    int acceptX = 0;                 // 決定, with 取消 56 pixels to its right
    const char* titleUtf8 = nullptr; // over the line list
    // The page's items.
    int kindBox = 0;
    int typeScroll = 0;
    int lineScroll = 0;
    int orderButton = 0;
    int detailButton = 0;
    int cancelButton = 0;
    int acceptButton = 0;
    int closeButton = 0;
};

// The page's template, registered by the dialog that shows it.
DialogTemplate productionPageTemplate(int id, const ProductionPageLayout& layout);

class ProductionPage : public DeployPage {
  public:
    ProductionPage(WORD country, const ProductionPageLayout& layout) : country_(country), layout_(layout) {}
    LONG onCommand(WindowMessage& msg) override;
    LONG onLButtonDown(WindowMessage& msg) override;
    LONG onScroll(WindowMessage& msg) override;

  protected:
    LONG initDialog(WindowMessage& msg) override;
    void paint() override;

    virtual std::vector<BYTE> orderableKinds() const = 0;
    virtual std::vector<WORD> orderableTypes(BYTE kind) const = 0;
    virtual void drawTypeMark(int x, int y, WORD type) const = 0;
    // A line's row from its type's name on, at the line list's x.
    virtual void drawLineRow(int y, WORD line, WORD type) const = 0;
    // "→" on a chosen type.
    virtual void order(WORD type) = 0;
    // The line stopped, after the player's yes.
    virtual void stopLine(WORD line) = 0;

    // The power line and the page brought up to date after an order.
    void changed();
    WORD country() const { return country_; }
    int selectedLine() const { return lineSel_; }

  private:
    void fillTypes();
    void cancelLine();
    void drawPointsLine() const;
    WORD lineType(int line) const; // the line's type, or kUnitTypeCount for a free line

    WORD country_;
    ProductionPageLayout layout_;
    std::vector<BYTE> kinds_;
    BYTE kind_ = 0;
    std::vector<WORD> types_;
    int typeSel_ = -1;
    int lineSel_ = -1;
    ScrollBarControl typeBar_;
    ScrollBarControl lineBar_;
};
