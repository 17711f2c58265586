#include "data/scenario_loading.h"

// Scenario files are not read yet: the tables stay as they are.
int loadScenarioNo(int) {
    return 0;
}
