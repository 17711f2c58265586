#include "shipyard/design_mode.h"

void repaintDesignGrids() {
    // Nothing to show the views on before the design screen exists.
}
