#include "shipyard/design_requests.h"

// The ship design mode is not written yet: there is no request to complete.
void completeDesignRequest() {}
