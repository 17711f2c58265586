/*
 * Keeps one open MCI cdaudio device, the current game track and two flags in file-scope state
 * shared by every function here. playCDTrack closes any open device, opens a fresh one, sets TMSF
 * time and plays one CD track span; stopCDAudio stops and closes it and clears the current track.
 * The music window's timer calls pollCDAudio, which sets the stopped flag and, while repeat is 1,
 * calls restartCDTrack with force 0.
 */
#include "shell/cd_music.h"

#include "platform/sys/cp932.h"
#include "platform/win/message_queue.h"
#include "shell/settings.h"
#include "shell/state_resets.h"

namespace {

MCIDEVICEID gCDDevice = 0;
int gCurrentTrack = kNoCDTrack;
int gBGMStopped = 0;
int gBGMRepeat = 1;
// Runs resetCDMusicState at the Values reset stage.
const StateReset kStateReset(ResetStage::Values, [] { resetCDMusicState(); });

MCIERROR sendToCD(UINT command, DWORD flags, void* parameters) {
    return mciSendCommandA(gCDDevice, command, flags, reinterpret_cast<DWORD_PTR>(parameters));
}

// One poll of the music window.
void pollCDAudio() {
    MCI_STATUS_PARMS status{};
    status.dwItem = MCI_STATUS_MODE;
    // A failed status query counts as stopped, as does any mode but play or pause; only
    // playCDTrack clears the flag.
    if (gCDDevice == 0 || sendToCD(MCI_STATUS, MCI_STATUS_ITEM | MCI_WAIT, &status) != 0 ||
        (status.dwReturn != MCI_MODE_PLAY && status.dwReturn != MCI_MODE_PAUSE))
        gBGMStopped = 1;
    // With force 0 the restart still needs the music setting on; otherwise nothing plays, the flag
    // stays 1 and each poll tries again.
    if (gCDDevice != 0 && gBGMRepeat == 1 && gBGMStopped == 1) restartCDTrack(gCurrentTrack, 0);
}

} // namespace

void playCDTrack(int n, int force) {
    if (n == gCurrentTrack) return;
    if (getMusicMode() == 0 && force != 1) return;
    if (gCDDevice != 0) stopCDAudio();
    gBGMStopped = 0;
    gCurrentTrack = n;

    MCI_OPEN_PARMSA open{};
    open.lpstrDeviceType = "cdaudio";
    if (mciSendCommandA(0, MCI_OPEN, MCI_OPEN_TYPE, reinterpret_cast<DWORD_PTR>(&open)) != 0) return;
    gCDDevice = open.wDeviceID;

    MCI_SET_PARMS set{};
    set.dwTimeFormat = MCI_FORMAT_TMSF;
    if (sendToCD(MCI_SET, MCI_SET_TIME_FORMAT, &set) != 0) {
        stopCDAudio();
        return;
    }
    MCI_PLAY_PARMS play{};
    // For n = 0 this plays from the start of CD track 2 up to the start of track 3.
    play.dwFrom = MCI_MAKE_TMSF(static_cast<BYTE>(n + 2), 0, 0, 0);
    play.dwTo = MCI_MAKE_TMSF(static_cast<BYTE>(n + 3), 0, 0, 0);
    if (sendToCD(MCI_PLAY, MCI_FROM | MCI_TO, &play) != 0) stopCDAudio();
}

void restartCDTrack(int n, int force) {
    // Clearing the current track lets playCDTrack get past its same-track check.
    gCurrentTrack = kNoCDTrack;
    playCDTrack(n, force);
}

void stopCDAudio() {
    if (gCDDevice == 0) return;
    MCI_GENERIC_PARMS generic{};
    sendToCD(MCI_STOP, 0, &generic);
    sendToCD(MCI_CLOSE, 0, &generic);
    gCDDevice = 0;
    gCurrentTrack = kNoCDTrack;
}

void stopBGM() {
    stopCDAudio();
}

int setBGMRepeat(int value) {
    int previous = gBGMRepeat;
    gBGMRepeat = value;
    return previous;
}

int isBGMStopped() {
    return gBGMStopped;
}

LRESULT soundWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // Only forgets any device id; nothing is closed here.
        gCDDevice = 0;
        SetTimer(window, kMusicTimerId, kMusicPollMs, nullptr);
        return 0;
    case WM_TIMER:
        if (wParam == kMusicTimerId) pollCDAudio();
        return 0;
    case WM_DESTROY:
        if (gCDDevice != 0) stopCDAudio();
        KillTimer(window, kMusicTimerId);
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

const char* bgmTrackName(int n) {
    static const char* const kNames[kBGMTrackNameCount] = {
        sj("新たなる決意"),
        sj("恒久平和"),
        sj("平和へ向けて"),
        sj("現実"),
        sj("歪"),
        sj("前世の記憶"),
        sj("オストレル世界構築"),
        sj("生まれ来る鋼の力"),
        sj("砲煙弾雨"),
        sj("決戦"),
        sj("泥沼"),
        sj("進撃"),
        sj("新たなる決意２"),
    };
    if (n < 0 || n >= kBGMTrackNameCount) return nullptr;
    return kNames[n];
}

MCIDEVICEID getCDDeviceId() {
    return gCDDevice;
}
int getCurrentCDTrack() {
    return gCurrentTrack;
}

void resetCDMusicState() {
    gCDDevice = 0;
    gCurrentTrack = kNoCDTrack;
    gBGMStopped = 0;
    gBGMRepeat = 1;
}
