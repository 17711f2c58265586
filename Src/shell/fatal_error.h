// The game's fatal exit: a box that apologises, then the process ends.
#pragma once

// Shows "もうしわけありません。ゲームを強制終了します" (caption "エラー", OK) over the main window and
// ends the process with exit code -1. Never returns.
[[noreturn]] void abortGameOnError();
