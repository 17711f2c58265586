// Error reports of the range checks and data loaders: a box, and play goes on.
#pragma once

// Shows "ERROR:<text>\n" through showErrorBox. The caller then carries on with its default result.
void showErrorMessage(const char* text);

// A box over the main window (slot 0) with the text, caption "ERROR" and an OK button.
void showErrorBox(const char* text);
