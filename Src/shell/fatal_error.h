// The game's fatal exit: a box that apologises, then the process ends.
#pragma once

// Shows "もうしわけありません。ゲームを強制終了します" (caption "エラー", OK) over the main window and
// ends the process with exit code -1. Never returns. Once the program is ending (a signal, the quit
// posted) it ends the process with 0 and no box instead: what failed was a dialog opened too late.
[[noreturn]] void abortGameOnError();
