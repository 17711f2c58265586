#include "nations/plan_selection.h"

// The computer powers' plan selection is not written yet: the country keeps the plans it has.
void makeCompOperationPlan(WORD) {}
