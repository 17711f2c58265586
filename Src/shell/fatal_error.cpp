#include "shell/fatal_error.h"

#include <cstdlib>

#include "Class/window_handles.h"
#include "platform/backend/backend.h"
#include "platform/sys/cp932.h"
#include "platform/win/message_box.h"

void abortGameOnError() {
    MessageBoxA(mainWindow(), sj("もうしわけありません。ゲームを強制終了します"), sj("エラー"), MB_OK);
    platform::currentBackend().exitProcess(-1);
    std::abort(); // a backend never returns from exitProcess
}
