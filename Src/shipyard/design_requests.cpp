#include "shipyard/design_requests.h"

// The ship design mode is not written yet: there is no request to complete.
void completeDesignRequest() {}

// The foreign design requests are not written yet: none is offered.
int startDesignRequestEvent(HWND) {
    return 1;
}
