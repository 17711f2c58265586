#include "nations/operation_plans.h"

#include "data/country_table.h"
#include "shell/string_table.h"
#include "strategy/opening_screen.h"

namespace {

constexpr UINT kPlanPictureName = 1316;

} // namespace

// The operation objective dialog is not written yet: nothing is shown and the map stays as it is.
int showOperationTarget(HWND) {
    return 0;
}

// The player's operation plans are not written yet: no plan is renewed.
int updateOperationPlan() {
    return 0;
}

int isOperationRunning(WORD country) {
    return getCDelapsedDate(country) != 0 ? 1 : 0;
}

void loadPlanPicture() {
    drawBackBitmap(loadResString(kPlanPictureName));
}
