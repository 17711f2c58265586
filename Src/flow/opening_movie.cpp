/*
 * Plays the opening AVI through MCI in a popup dialog laid over the main window. playOpeningMovie
 * finds open.avi with findGameMovie, resizes the main window to the movie's client size, runs the
 * modal dialog, then puts the main window back at its saved rectangle. The dialog opens the device
 * when it initialises, makes the movie's display window fill it and starts play. A click, or the
 * window's destruction, stops and closes the device.
 */
#include "flow/opening_movie.h"

#include <string>

#include "Class/window_object.h"
#include "platform/media/mci.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/fatal_error.h"
#include "shell/window_placement.h"

namespace {

constexpr int kMovieWidth = 640;
constexpr int kMovieHeight = 400;
// The main window's client while the movie plays.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 398;
// placeDialog: grow by the frame, the caption and the menu.
constexpr DWORD kWithDecorations = 0x01 | 0x02 | 0x10 | 0x20;

// A borderless popup template the size of the movie; playOpeningMovie runs it by
// kOpeningMovieTemplate.
const DialogTemplateRegistration gOpeningTemplate{[] {
    DialogTemplate t;
    t.id = kOpeningMovieTemplate;
    t.style = WS_POPUP;
    t.fontFace = utf8ToCp932("ＭＳ 明朝");
    t.fontHeight = 12;
    t.width = kMovieWidth;
    t.height = kMovieHeight;
    return t;
}()};

// The dialog the movie plays in; a click ends it, wherever the movie stands.
class OpeningMovieWindow : public WindowObject {
  public:
    explicit OpeningMovieWindow(std::string path) : path_(std::move(path)) {}

    // Sets the dialog to the parent's client origin in screen coordinates, so it covers the client
    // area that playOpeningMovie has just sized.
    LONG onInitDialog(WindowMessage& /*msg*/) override {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        MoveWindow(own, origin.x, origin.y, kMovieWidth, kMovieHeight, FALSE);
        // The movie's picture is a child window of the dialog, filling it.
        MCI_ANIM_OPEN_PARMSA open{};
        open.lpstrDeviceType = "avivideo";
        open.lpstrElementName = path_.c_str();
        open.dwStyle = WS_CHILD;
        open.hWndParent = own;
        if (mciSendCommandA(0, MCI_OPEN,
                            MCI_OPEN_TYPE | MCI_OPEN_ELEMENT | MCI_ANIM_OPEN_PARENT | MCI_ANIM_OPEN_WS,
                            reinterpret_cast<DWORD_PTR>(&open)) != 0) {
            // A movie that cannot be opened ends the dialog as soon as it is up.
            closeWindow(*this, 0);
            return 1;
        }
        device_ = open.wDeviceID;
        OutputDebugStringA(("opening movie: " + path_).c_str());
        MCI_STATUS_PARMS status{};
        status.dwItem = MCI_ANIM_STATUS_HWND;
        // If the status query fails, the movie still plays, but its display window is neither
        // sized nor shown.
        if (mciSendCommandA(device_, MCI_STATUS, MCI_STATUS_ITEM, reinterpret_cast<DWORD_PTR>(&status)) ==
            0) {
            HWND display = reinterpret_cast<HWND>(status.dwReturn);
            RECT client{};
            GetClientRect(own, &client);
            MoveWindow(display, 0, 0, client.right, client.bottom, TRUE);
            ShowWindow(display, SW_SHOW);
        }
        MCI_PLAY_PARMS play{};
        // With MCI_NOTIFY the play command returns at once, and the completion notice goes to this
        // dialog's window.
        play.dwCallback = reinterpret_cast<DWORD_PTR>(own);
        mciSendCommandA(device_, MCI_PLAY, MCI_NOTIFY, reinterpret_cast<DWORD_PTR>(&play));
        return 1;
    }
    LONG onLButtonDown(WindowMessage& /*msg*/) override {
        // Closes the device before the window goes; stop() then leaves device_ at 0, so the second
        // call from onDestroy does nothing.
        stop();
        closeWindow(*this, 0);
        return 1;
    }
    LONG onDestroy(WindowMessage& /*msg*/) override {
        stop();
        return 1;
    }

  private:
    // Called from both the click and destroy handlers; resetting device_ makes every call after
    // the first a no-op.
    void stop() {
        if (device_ == 0) return;
        MCI_GENERIC_PARMS generic{};
        mciSendCommandA(device_, MCI_STOP, MCI_WAIT, reinterpret_cast<DWORD_PTR>(&generic));
        mciSendCommandA(device_, MCI_CLOSE, 0, reinterpret_cast<DWORD_PTR>(&generic));
        device_ = 0;
    }

    std::string path_;
    MCIDEVICEID device_ = 0;
};

} // namespace

// Returns 1 with pathOut set when the file exists under the data path's game folder; otherwise
// clears pathOut and returns 0.
int findGameMovie(const char* name, std::string& pathOut) {
    pathOut = joinDataPath(std::string(getSrcPath()) + "game/", name);
    if (existFile(pathOut.c_str()) != 0) return 1;
    pathOut.clear();
    return 0;
}

int playOpeningMovie(HWND mainWindow) {
    std::string path;
    if (findGameMovie("open.avi", path) == 0) return 0;
    // The rectangle is saved before placeDialog resizes the window, so the window can be restored
    // afterwards.
    RECT before{};
    GetWindowRect(mainWindow, &before);
    placeDialog(mainWindow, 0, 0, kClientWidth, kClientHeight, kWithDecorations);
    OpeningMovieWindow movie(path);
    if (runDialog(movie, mainWindow, kOpeningMovieTemplate) == -1) abortGameOnError();
    // The result is MoveWindow's, nonzero when the restore succeeds; a missing movie returns 0
    // before any resizing.
    return MoveWindow(mainWindow, before.left, before.top, before.right - before.left,
                      before.bottom - before.top, TRUE);
}
