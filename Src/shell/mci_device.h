// The MCI device object the movie player uses, and the error objects it throws: the only place
// where the game uses exceptions.
#pragma once

#include <cstdint>

#include "Class/swcstr.h"
#include "platform/media/mci.h"

// An error with a text and a code, able to show itself in a message box.
class AppError {
  public:
    AppError(const char* text, std::uint32_t code) : text_(FwString::fromText(text)), code_(code) {}
    virtual ~AppError() = default;
    AppError(const AppError&) = default;
    AppError& operator=(const AppError&) = default;

    // A box over the owner captioned with the error's text.
    virtual void report(HWND owner) const;

    const FwString& text() const { return text_; }
    std::uint32_t code() const { return code_; }

  private:
    FwString text_;
    std::uint32_t code_;
};

// An MCI failure: code 0 means the device could not be opened.
class MciError : public AppError {
  public:
    using AppError::AppError;
    // "マルチメディアデバイスをオープンできませんでした" for code 0, else
    // "マルチメディアデバイスにエラーが発生しました", captioned with the error's text.
    void report(HWND owner) const override;
};

// One MCI device by its id (0 = none). Every command waits for completion unless a callback
// window is given, which is then notified instead.
class MciDevice {
  public:
    MciDevice() = default;
    MciDevice(const MciDevice&) = delete;
    MciDevice& operator=(const MciDevice&) = delete;

    // Opens the element on a device of the type, its window a child of parent when one is given.
    // Throws MciError (code 0, the element as text) when the open fails; the id is then 0.
    void openWithParent(HWND parent, const char* deviceType, const char* element);
    // Closes the device; the id is 0 afterwards.
    MCIERROR close();
    // Plays from the current position.
    MCIERROR play(HWND callback);
    // The item's value, 0 when the query fails. Length and position ask about track 0, the
    // position from the start.
    DWORD_PTR status(DWORD item);
    // A command with the generic parameter block (the movie player stops with MCI_STOP).
    MCIERROR simpleCommand(UINT command, HWND callback);
    // Shows or hides the device's window (SW_ values).
    MCIERROR window(int showState, HWND callback);
    MCIERROR sendCommand(UINT command, DWORD flags, DWORD_PTR parameters);

    MCIDEVICEID deviceId() const { return deviceId_; }

  private:
    MCIDEVICEID deviceId_ = 0;
};
