/*
 * Wraps the Windows MCI command interface for one device id and shows its failures in message
 * boxes. openWithParent is the only method that sets the id, from a successful MCI_OPEN, and close
 * clears it. Every other command goes through sendCommand with whatever id is held, so a command
 * sent before an open or after a close goes to id 0. Each command waits for completion unless a
 * callback window is passed, in which case MCI notifies that window instead.
 */
#include "shell/mci_device.h"

#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"
#include "platform/win/window.h"
#include "shell/data_errors.h"
#include "shell/data_manifest.h"

namespace {

// A non-null window turns a command from waiting into notifying, and callbackValue puts the same
// window in the block's dwCallback, so the two are always used together.
DWORD waitOrNotify(HWND callback) {
    return callback ? MCI_NOTIFY : MCI_WAIT;
}
DWORD_PTR callbackValue(HWND callback) {
    return reinterpret_cast<DWORD_PTR>(callback);
}

} // namespace

void AppError::report(HWND owner) const {
    // The error's text becomes the caption and the body is left empty; MciError overrides this to
    // put a fixed message in the body.
    MessageBoxA(owner, "", text_.c_str(), MB_OK);
}

void MciError::report(HWND owner) const {
    // Code 0 is the failure that openWithParent throws; any other code gets the general
    // device-error message.
    const char* message = code() == 0 ? sj("マルチメディアデバイスをオープンできませんでした")
                                      : sj("マルチメディアデバイスにエラーが発生しました");
    MessageBoxA(owner, message, text().c_str(), MB_OK);
}

void MciDevice::openWithParent(HWND parent, const char* deviceType, const char* element) {
    // A movie of the data tree is held against its manifest like every data file; one that differs
    // is named, and the device's own open says whether anything of it plays.
    if (element != nullptr) (void)checkDataFileOnRead(element);
    MCI_ANIM_OPEN_PARMSA open{};
    open.lpstrDeviceType = deviceType;
    open.lpstrElementName = element;
    // With a parent the movie window is created as its child; without one the style stays 0.
    open.dwStyle = parent ? WS_CHILD : 0;
    open.hWndParent = parent;
    // The type field is filled, but the element's extension chooses the device.
    const DWORD flags = MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_WS | MCI_ANIM_OPEN_PARENT | MCI_WAIT;
    if (mciSendCommandA(0, MCI_OPEN, flags, reinterpret_cast<DWORD_PTR>(&open)) != 0) {
        // The id is cleared before throwing so that an owner's stop path, which tests the id for
        // 0, does not close a device that was never opened.
        deviceId_ = 0;
        throw MciError(element != nullptr ? shownDataFileName(element).c_str() : "", 0);
    }
    deviceId_ = open.wDeviceID;
}

MCIERROR MciDevice::close() {
    MCI_GENERIC_PARMS p{};
    const MCIERROR result = sendCommand(MCI_CLOSE, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&p));
    // Cleared whatever MCI_CLOSE returns, so even a failed close leaves the object reading as
    // unopened.
    deviceId_ = 0;
    return result;
}

MCIERROR MciDevice::play(HWND callback) {
    MCI_PLAY_PARMS p{};
    p.dwCallback = callbackValue(callback);
    return sendCommand(MCI_PLAY, waitOrNotify(callback), reinterpret_cast<DWORD_PTR>(&p));
}

DWORD_PTR MciDevice::status(DWORD item) {
    MCI_STATUS_PARMS p{};
    p.dwItem = item;
    DWORD flags = MCI_STATUS_ITEM | MCI_WAIT;
    // Length and position are asked per track with track 0, and position also sets
    // MCI_STATUS_START.
    if (item == MCI_STATUS_LENGTH || item == MCI_STATUS_POSITION) {
        flags |= MCI_TRACK;
        p.dwTrack = 0;
    }
    if (item == MCI_STATUS_POSITION) flags |= MCI_STATUS_START;
    // A failed query gives 0; the movie player reads 0 from MCI_ANIM_STATUS_HWND as no window to
    // resize.
    if (sendCommand(MCI_STATUS, flags, reinterpret_cast<DWORD_PTR>(&p)) != 0) return 0;
    return p.dwReturn;
}

MCIERROR MciDevice::simpleCommand(UINT command, HWND callback) {
    MCI_GENERIC_PARMS p{};
    p.dwCallback = callbackValue(callback);
    return sendCommand(command, waitOrNotify(callback), reinterpret_cast<DWORD_PTR>(&p));
}

MCIERROR MciDevice::window(int showState, HWND callback) {
    MCI_ANIM_WINDOW_PARMSA p{};
    p.dwCallback = callbackValue(callback);
    // The SW_ value goes in nCmdShow with MCI_ANIM_WINDOW_STATE, so only the window's show state
    // changes.
    p.nCmdShow = static_cast<UINT>(showState);
    return sendCommand(MCI_WINDOW, MCI_ANIM_WINDOW_STATE | waitOrNotify(callback),
                       reinterpret_cast<DWORD_PTR>(&p));
}

MCIERROR MciDevice::sendCommand(UINT command, DWORD flags, DWORD_PTR parameters) {
    return mciSendCommandA(deviceId_, command, flags, parameters);
}
