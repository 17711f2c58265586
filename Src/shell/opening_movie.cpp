#include "shell/opening_movie.h"

#include <string>

#include "Class/window_object.h"
#include "platform/media/mci.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/dialog.h"
#include "platform/win/window.h"
#include "shell/data_files.h"
#include "shell/fatal_error.h"
#include "shell/mci_device.h"
#include "shell/window_placement.h"

namespace {

constexpr int kMovieWidth = 640;
constexpr int kMovieHeight = 400;
// The main window's client while the movie plays.
constexpr int kClientWidth = 640;
constexpr int kClientHeight = 398;
// placeDialog: grow by the frame, the caption and the menu.
constexpr DWORD kWithDecorations = 0x01 | 0x02 | 0x10 | 0x20;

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

    LONG onInitDialog(WindowMessage& /*msg*/) override {
        POINT origin{0, 0};
        ClientToScreen(parent, &origin);
        MoveWindow(own, origin.x, origin.y, kMovieWidth, kMovieHeight, FALSE);
        // The movie's picture is a child window of the dialog, filling it.
        try {
            device_.openWithParent(own, "avivideo", path_.c_str());
        } catch (const MciError&) {
            // A movie that cannot be opened ends the dialog as soon as it is up.
            closeWindow(*this, 0);
            return 1;
        }
        OutputDebugStringA(("opening movie: " + path_).c_str());
        if (HWND display = reinterpret_cast<HWND>(device_.status(MCI_ANIM_STATUS_HWND))) {
            RECT client{};
            GetClientRect(own, &client);
            MoveWindow(display, 0, 0, client.right, client.bottom, TRUE);
        }
        device_.window(SW_SHOW, nullptr);
        device_.play(own);
        return 1;
    }
    LONG onLButtonDown(WindowMessage& /*msg*/) override {
        stop();
        closeWindow(*this, 0);
        return 1;
    }
    LONG onDestroy(WindowMessage& /*msg*/) override {
        stop();
        return 1;
    }

  private:
    void stop() {
        if (device_.deviceId() == 0) return;
        device_.simpleCommand(MCI_STOP, nullptr);
        device_.close();
    }

    std::string path_;
    MciDevice device_;
};

} // namespace

int findGameMovie(const char* name, std::string& pathOut) {
    pathOut = joinDataPath(std::string(getSrcPath()) + "game/", name);
    if (existFile(pathOut.c_str()) != 0) return 1;
    pathOut.clear();
    return 0;
}

int playOpeningMovie(HWND mainWindow) {
    std::string path;
    if (findGameMovie("open.avi", path) == 0) return 0;
    RECT before{};
    GetWindowRect(mainWindow, &before);
    placeDialog(mainWindow, 0, 0, kClientWidth, kClientHeight, kWithDecorations);
    OpeningMovieWindow movie(path);
    if (runDialog(movie, mainWindow, kOpeningMovieTemplate) == -1) abortGameOnError();
    return MoveWindow(mainWindow, before.left, before.top, before.right - before.left,
                      before.bottom - before.top, TRUE);
}
