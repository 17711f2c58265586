#include "shipyard/design_requests.h"

// The foreign design requests are not written yet: there is no request to complete.
void completeDesignRequest() {}

// The foreign design requests are not written yet: none is offered.
int startDesignRequestEvent(HWND) {
    return 1;
}

// No request is ever taken up until the requests are written.
bool designRequestActive() {
    return false;
}

BYTE designRequestClassKind() {
    return 128;
}

int showDesignRequestFromMode(HWND) {
    return 0;
}

void storeDesignRequestResult(int) {}
