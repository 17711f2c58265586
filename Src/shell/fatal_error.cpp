#include "shell/fatal_error.h"

#include <cstdlib>

#include "Class/window_handles.h"
#include "platform/backend/backend.h"
#include "platform/sys/cp932.h"
#include "platform/sys/system_info.h"
#include "platform/win/message_box.h"
#include "platform/win/termination.h"

void abortGameOnError() {
    // A dialog that could not run because the game is already ending (a signal, the quit posted,
    // the main window gone) is no failure: the game ends as its quit command ends it.
    if (platform::programEnding()) {
        OutputDebugStringA("ending: a dialog could not open once the game was ending");
        platform::currentBackend().exitProcess(0);
    }
    MessageBoxA(mainWindow(), sj("もうしわけありません。ゲームを強制終了します"), sj("エラー"), MB_OK);
    platform::currentBackend().exitProcess(-1);
    std::abort(); // a backend never returns from exitProcess
}
