#include "strategy/status_windows.h"

// The status windows are not written yet.
void toggleStrHq() {}

// The status windows are not written yet.
void toggleStrInfo() {}

// The status windows are not written yet.
void toggleStrResult() {}

// The status windows are not written yet.
void toggleStrList() {}

// The status windows are not written yet.
void toggleTacHq() {}

// The status windows are not written yet.
void toggleTacInfo() {}

// The status windows are not written yet.
void toggleTacResult() {}

// The status windows are not written yet.
void toggleTacList() {}

// The status windows are not written yet.
void openStrHq() {}

// The status windows are not written yet.
void openStrInfo() {}

// The status windows are not written yet.
void openStrResult() {}

// The status windows are not written yet.
void openStrList() {}
