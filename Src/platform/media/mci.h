// The MCI subset the game uses: the "cdaudio" device, whose tracks are music files of the data tree
// (music/track05.ogg or .wav for CD track 5; a missing file is a silent track), and the "avivideo"
// device over our own AVI files. Commands act at once; a play runs on the backend's clock and,
// with MCI_NOTIFY, posts MM_MCINOTIFY to the callback window when it ends.
#pragma once

#include "platform/win/messages.h"
#include "platform/win/types.h"

using MCIDEVICEID = UINT;
using MCIERROR = DWORD;
using DWORD_PTR = std::uintptr_t;

// Commands.
inline constexpr UINT MCI_OPEN = 0x0803;
inline constexpr UINT MCI_CLOSE = 0x0804;
inline constexpr UINT MCI_PLAY = 0x0806;
inline constexpr UINT MCI_STOP = 0x0808;
inline constexpr UINT MCI_PAUSE = 0x0809;
inline constexpr UINT MCI_SET = 0x080D;
inline constexpr UINT MCI_STATUS = 0x0814;
inline constexpr UINT MCI_RESUME = 0x0855;
inline constexpr UINT MCI_WINDOW = 0x0841;

// Every command's flags.
inline constexpr DWORD MCI_NOTIFY = 0x00000001;
inline constexpr DWORD MCI_WAIT = 0x00000002;
inline constexpr DWORD MCI_FROM = 0x00000004;
inline constexpr DWORD MCI_TO = 0x00000008;
inline constexpr DWORD MCI_TRACK = 0x00000010;

// MCI_OPEN.
inline constexpr DWORD MCI_OPEN_SHAREABLE = 0x00000100;
inline constexpr DWORD MCI_OPEN_ELEMENT = 0x00000200;
inline constexpr DWORD MCI_OPEN_ALIAS = 0x00000400;
inline constexpr DWORD MCI_OPEN_TYPE = 0x00002000;
inline constexpr DWORD MCI_ANIM_OPEN_WS = 0x00010000;
inline constexpr DWORD MCI_ANIM_OPEN_PARENT = 0x00020000;
// Closes every device the program opened.
inline constexpr MCIDEVICEID MCI_ALL_DEVICE_ID = 0xFFFF;

// MCI_STATUS.
inline constexpr DWORD MCI_STATUS_ITEM = 0x00000100;
inline constexpr DWORD MCI_STATUS_START = 0x00000200;
inline constexpr DWORD MCI_STATUS_LENGTH = 1;
inline constexpr DWORD MCI_STATUS_POSITION = 2;
inline constexpr DWORD MCI_STATUS_NUMBER_OF_TRACKS = 3;
inline constexpr DWORD MCI_STATUS_MODE = 4;
inline constexpr DWORD MCI_STATUS_MEDIA_PRESENT = 5;
inline constexpr DWORD MCI_STATUS_TIME_FORMAT = 6;
inline constexpr DWORD MCI_STATUS_READY = 7;
inline constexpr DWORD MCI_STATUS_CURRENT_TRACK = 8;
inline constexpr DWORD MCI_ANIM_STATUS_HWND = 0x4001;

// Modes answered by MCI_STATUS_MODE.
inline constexpr DWORD MCI_MODE_NOT_READY = 524;
inline constexpr DWORD MCI_MODE_STOP = 525;
inline constexpr DWORD MCI_MODE_PLAY = 526;
inline constexpr DWORD MCI_MODE_RECORD = 527;
inline constexpr DWORD MCI_MODE_PAUSE = 528;
inline constexpr DWORD MCI_MODE_OPEN = 529;

// MCI_SET and the time formats.
inline constexpr DWORD MCI_SET_TIME_FORMAT = 0x00000400;
inline constexpr DWORD MCI_FORMAT_MILLISECONDS = 0;
inline constexpr DWORD MCI_FORMAT_MSF = 2;
inline constexpr DWORD MCI_FORMAT_FRAMES = 3;
inline constexpr DWORD MCI_FORMAT_TMSF = 10;

// MCI_WINDOW.
inline constexpr DWORD MCI_ANIM_WINDOW_HWND = 0x00010000;
inline constexpr DWORD MCI_ANIM_WINDOW_STATE = 0x00040000;
inline constexpr DWORD MCI_ANIM_WINDOW_TEXT = 0x00080000;
inline HWND const MCI_ANIM_WINDOW_DEFAULT = nullptr;

// The notification: wParam one of these, lParam the device id.
inline constexpr UINT MM_MCINOTIFY = 953;
inline constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 1;
inline constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 2;
inline constexpr WPARAM MCI_NOTIFY_ABORTED = 4;
inline constexpr WPARAM MCI_NOTIFY_FAILURE = 8;

// Errors (0 is success).
inline constexpr MCIERROR MCIERR_BASE = 256;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7;
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17;
inline constexpr MCIERROR MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18;
inline constexpr MCIERROR MCIERR_FILE_NOT_FOUND = MCIERR_BASE + 19;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = MCIERR_BASE + 26;
inline constexpr MCIERROR MCIERR_FLAGS_NOT_COMPATIBLE = MCIERR_BASE + 28;
inline constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = MCIERR_BASE + 37;
inline constexpr MCIERROR MCIERR_INVALID_FILE = MCIERR_BASE + 40;
inline constexpr MCIERROR MCIERR_NULL_PARAMETER_BLOCK = MCIERR_BASE + 41;
inline constexpr MCIERROR MCIERR_MISSING_DEVICE_NAME = MCIERR_BASE + 51;

// Positions of the time formats: TMSF packs track, minute, second and frame into bytes from the
// lowest up, MSF minute, second and frame. A CD second has 75 frames.
inline constexpr DWORD MCI_MAKE_TMSF(BYTE t, BYTE m, BYTE s, BYTE f) {
    return static_cast<DWORD>(t) | (static_cast<DWORD>(m) << 8) | (static_cast<DWORD>(s) << 16) |
           (static_cast<DWORD>(f) << 24);
}
inline constexpr DWORD MCI_MAKE_MSF(BYTE m, BYTE s, BYTE f) {
    return static_cast<DWORD>(m) | (static_cast<DWORD>(s) << 8) | (static_cast<DWORD>(f) << 16);
}
inline constexpr BYTE MCI_TMSF_TRACK(DWORD v) {
    return static_cast<BYTE>(v);
}
inline constexpr BYTE MCI_TMSF_MINUTE(DWORD v) {
    return static_cast<BYTE>(v >> 8);
}
inline constexpr BYTE MCI_TMSF_SECOND(DWORD v) {
    return static_cast<BYTE>(v >> 16);
}
inline constexpr BYTE MCI_TMSF_FRAME(DWORD v) {
    return static_cast<BYTE>(v >> 24);
}
inline constexpr BYTE MCI_MSF_MINUTE(DWORD v) {
    return static_cast<BYTE>(v);
}
inline constexpr BYTE MCI_MSF_SECOND(DWORD v) {
    return static_cast<BYTE>(v >> 8);
}
inline constexpr BYTE MCI_MSF_FRAME(DWORD v) {
    return static_cast<BYTE>(v >> 16);
}

// Parameter blocks. Each starts with the callback window of MCI_NOTIFY (as a number).
struct MCI_GENERIC_PARMS {
    DWORD_PTR dwCallback;
};

struct MCI_OPEN_PARMSA {
    DWORD_PTR dwCallback;
    MCIDEVICEID wDeviceID; // out
    const char* lpstrDeviceType;
    const char* lpstrElementName;
    const char* lpstrAlias;
};

struct MCI_ANIM_OPEN_PARMSA {
    DWORD_PTR dwCallback;
    MCIDEVICEID wDeviceID; // out
    const char* lpstrDeviceType;
    const char* lpstrElementName;
    const char* lpstrAlias;
    DWORD dwStyle;
    HWND hWndParent;
};

struct MCI_PLAY_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwFrom;
    DWORD dwTo;
};

struct MCI_STATUS_PARMS {
    DWORD_PTR dwCallback;
    DWORD_PTR dwReturn; // out
    DWORD dwItem;
    DWORD dwTrack;
};

struct MCI_SET_PARMS {
    DWORD_PTR dwCallback;
    DWORD dwTimeFormat;
    DWORD dwAudio;
};

struct MCI_ANIM_WINDOW_PARMSA {
    DWORD_PTR dwCallback;
    HWND hWnd;
    UINT nCmdShow;
    const char* lpstrText;
};

// Sends a command with its flags and parameter block (a pointer passed as a number); 0 or an
// MCIERR_ value. MCI_OPEN goes to device 0 and writes the new device's id into the block; ids are
// never reused while the program runs.
MCIERROR mciSendCommandA(MCIDEVICEID device, UINT command, DWORD_PTR flags, DWORD_PTR parameters);
// The text of an error (cp932); FALSE, with a text saying so, for a value that is no error.
BOOL mciGetErrorStringA(MCIERROR error, char* buffer, UINT size);

namespace platform {
// Closes every device without notifying anyone (tests; the windows may be gone).
void resetMci();
} // namespace platform
