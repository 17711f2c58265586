// The game's spoken and titled messages: one small modal dialog (template 115) in three looks — a
// plain event message, a speaker's message with the speaker's name and portrait, and a message
// under a heading — and the floating event picture window above them.
//
// A long text is paged: it is broken into lines with the Japanese line-start rule, a page holds a
// fixed number of lines, an arrow marks that more follows, and a click on the dialog or its button
// turns the page or closes the dialog. Texts carry control pairs of "@" and a digit: "@0" a new
// line, "@1" sets the continuation indent to what the line holds so far, "@2" ends the page, "@3"
// shows the era name in place of the four bytes that follow. The caller's text is never written.
//
// Every opener is modal and returns when the dialog has closed; a dialog that cannot be made ends
// the program through the fatal exit. Only one message dialog is up at a time.
#pragma once

#include "platform/win/types.h"

inline constexpr int kMessageTemplate = 115;
inline constexpr int kMessageButtonId = 1218;
// The dialog parts: the arrow at (0, 0) 16 × 16 (black is transparent), the button face at (0, 36)
// and pressed at (0, 54), 36 × 18.
inline constexpr int kMessagePartsBitmap = 244;
// The timer that turns the pages of a message that closes by itself.
inline constexpr UINT kMessageTimer = 6;
// Lines of text advance by this many pixels; a half-width byte is this wide.
inline constexpr int kMessageLineStep = 17;
inline constexpr int kMessageByteWidth = 8;

// Draws the text from (x, y) on the drawing surface in the text colour, `columns` bytes a line, and
// returns the first byte not drawn once maxLines lines are drawn (the text's NUL when all of it
// was). The continuation indent ("@1", counted in bytes) moves the lines that follow by 8 pixels a
// byte. A line full to its columns still takes one closing "。", "」", "、", "？" or "！" (and an
// "@0" directly behind it). Each opener starts the indent at 0; it carries over from page to page.
const char* drawWrappedText(const char* text, int x, int y, int columns, int maxLines);

// The event scripts' three looks, with texts of the scenario's text table. The plain message greys
// the menu bar while it is up. All three stand below the main window's centre.
void showEventMessage(int msg);
void showEventPortrait(int speaker, int msg);
void showEventTitled(int heading, int msg);

// The titled message centred on the main window; nothing for a null text.
void showMessageDialog(HWND parent, const char* heading, const char* text);
// The speaker's message (30 columns, 4 lines) centred on the main window.
void showPortraitMessage(HWND parent, int speaker, const char* text);
// The same, closing by itself at the message speed when autoClose is 1 and the message pause is
// off (x and y are not used); nothing for a null text.
void showPortraitMessageEx(HWND parent, int x, int y, int speaker, const char* text, int autoClose);
// The speaker's message `columns` bytes wide (-1 for 30), closing by itself like the one above; x,
// y and spare are not used.
void showPortraitMessageWide(HWND parent, int x, int y, int columns, int spare, int speaker,
                             const char* text);
// The speaker's message placed at (x, y) on the event picture window (-1 centres it there) while
// one is open, else centred on the main window; nothing for a null text.
void showPortraitMessageAt(HWND parent, int x, int y, int speaker, const char* text, int autoClose);

// Shows picture n of the event pictures in the floating picture window (240 × 160), making the
// window when none is open; a missing picture leaves it empty.
void openEventPicture(int n);
void closeEventPicture();
// The picture window, or null.
HWND getEventPictureWindow();
// The number of the picture shown (the window's word 2), or -1 when no window is open.
int getEventPictureNumber();

// Closes the picture window and forgets the dialogs' shared state.
void resetEventMessageState();
