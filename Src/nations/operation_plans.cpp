#include "nations/operation_plans.h"

// The operation objective dialog is not written yet: nothing is shown and the map stays as it is.
int showOperationTarget(HWND) {
    return 0;
}

// The player's operation plans are not written yet: no plan is renewed.
int updateOperationPlan() {
    return 0;
}
