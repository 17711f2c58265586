#include "shell/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/sys/cp932.h"
#include "platform/sys/profile.h"
#include "platform/sys/system_info.h"
#include "shell/state_resets.h"
#include "shell/string_table.h"

std::string gIniPath;
std::string gChosenIniPath;

namespace {

std::string gHelpFile;
std::string gGuideFile;
const StateReset kStateReset(ResetStage::Values, [] {
    gIniPath.clear();
    gChosenIniPath.clear();
    gHelpFile.clear();
    gGuideFile.clear();
});

constexpr UINT kEnviromentSection = 1375;
constexpr UINT kGameSpeedKey = 1371;
constexpr UINT kRealFightModeKey = 1369;
constexpr UINT kReportModeKey = 1370;
constexpr UINT kStrMessPauseKey = 1367;
constexpr UINT kTacMessPauseKey = 1373;
constexpr UINT kStrMessSpeedKey = 1368;
constexpr UINT kTacMessSpeedKey = 1374;
constexpr UINT kMusicModeKey = 1361;
constexpr UINT kSEModeKey = 1362;
constexpr UINT kWeatherModeKey = 1366;
constexpr UINT kSupportModeKey = 1364;
constexpr UINT kScoutModeKey = 1365;
constexpr UINT kEnemyFightModeKey = 1363;
constexpr UINT kStrategyTurnKey = 1404;
constexpr UINT kDisplayFightModeKey = 1372;

constexpr std::size_t kNameSize = 80;

// Section and key both come from the one shared string buffer, so each is copied out first.
struct SettingName {
    char section[kNameSize];
    char key[kNameSize];

    explicit SettingName(UINT keyId) {
        copy(section, loadResString(kEnviromentSection));
        copy(key, loadResString(keyId));
    }
    static void copy(char (&out)[kNameSize], const char* text) {
        std::size_t n = cp932CutLength(text, kNameSize - 1);
        std::memcpy(out, text, n);
        out[n] = '\0';
    }
};

// The index of the stored word among the choices (UTF-8 in the code, cp932 in the file), compared
// exactly; a word that is none of them gives the count, the getter's last answer.
int readChoice(UINT keyId, const char* defaultWord, std::initializer_list<const char*> choices) {
    SettingName name(keyId);
    char value[kNameSize];
    readIniString(name.section, name.key, sj(defaultWord), value, sizeof value);
    int index = 0;
    for (const char* choice : choices) {
        if (std::strcmp(value, sj(choice)) == 0) return index;
        ++index;
    }
    return index;
}

// words[value] for the listed values, the last word for any other value.
BOOL writeChoice(UINT keyId, int value, std::initializer_list<const char*> words) {
    std::vector<const char*> list(words);
    const char* word =
        value >= 0 && static_cast<std::size_t>(value) < list.size() ? list[value] : list.back();
    SettingName name(keyId);
    return writeIniString(name.section, name.key, sj(word));
}

int readSwitch(UINT keyId, const char* onWord) {
    return readChoice(keyId, onWord, {onWord}) == 0 ? 1 : 0;
}

BOOL writeSwitch(UINT keyId, int on, const char* onWord, const char* offWord) {
    SettingName name(keyId);
    return writeIniString(name.section, name.key, sj(on ? onWord : offWord));
}

// The configuration folder when the settings can be kept there: made, and writable.
std::string usableConfigFolder() {
    const std::string folder = platform::userConfigFolder();
    return !folder.empty() && platform::isFolderWritable(folder.c_str()) ? folder : std::string();
}

// The ini path for a program, its configuration folder from `configFolder` (empty: none to be had);
// empty when no folder can keep the settings.
std::string iniPathBeside(const std::string& program, std::string (*configFolder)()) {
    std::size_t slash = program.rfind('/');
    std::string folder = slash == std::string::npos ? "" : program.substr(0, slash + 1);
    std::string fileName = slash == std::string::npos ? program : program.substr(slash + 1);
    // Only the file name's own extension is replaced; a dot in a folder name is not one.
    std::size_t dot = fileName.rfind('.');
    std::string stem = dot == std::string::npos || dot == 0 ? fileName : fileName.substr(0, dot);
    std::string iniName = stem + ".ini";
    // An installed game writes nothing under its prefix, whatever becomes of its settings; beside
    // the program means the build tree.
    const bool installed = !platform::installedDataFolder(cp932ToUtf8(program)).empty();
    if (!installed && platform::isFolderWritable(folder.empty() ? "." : folder.c_str()))
        return folder + iniName;
    const std::string config = configFolder();
    return config.empty() ? std::string() : config + iniName;
}

std::string programPath(HINSTANCE instance) {
    std::vector<char> buffer(260);
    for (;;) {
        DWORD n = GetModuleFileNameA(instance, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n < buffer.size()) break;
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

} // namespace

std::string iniPathForProgram(const std::string& program) {
    return iniPathBeside(program, usableConfigFolder);
}

std::string iniPathToShow() {
    if (!gChosenIniPath.empty()) return gChosenIniPath;
    return iniPathBeside(programPath(nullptr), platform::userConfigFolderName);
}

void makeIniPath(HINSTANCE instance) {
    gIniPath = gChosenIniPath.empty() ? iniPathForProgram(programPath(instance)) : gChosenIniPath;
    if (gIniPath.empty()) {
        // No folder keeps them: the settings hold for this run only.
        gIniPath = kUnkeptSettingsName;
        platform::holdProfileInMemory(gIniPath.c_str());
        const std::string line = "the settings are not kept: the settings folder " +
                                 cp932ToUtf8(platform::userConfigFolderName()) +
                                 " cannot be made or written, and the game writes none beside an installed "
                                 "program (--ini FILE names a file to keep them in)";
        std::fprintf(stderr, "qorv: %s\n", line.c_str());
        OutputDebugStringA(utf8ToCp932(line).c_str());
    }
    gHelpFile = "QorvWin.hlp";
    gGuideFile = "HandBook.hlp";
}

std::string chooseIniPath(const std::string& path) {
    if (path.empty()) return "no file named";
    std::error_code ec;
    const std::filesystem::path file = std::filesystem::absolute(path, ec);
    if (ec) return ec.message();
    // The profile calls take cp932 names: a name that does not come back the same would be another file.
    const std::string name = utf8ToCp932(file.string());
    if (cp932ToUtf8(name) != file.string())
        return "the name has characters the game's files cannot be named with";
    // Opened for appending, as a setting's write will: the one answer that holds for every reason
    // (a missing folder, a folder in its place, no right to write, a read-only disk).
    const bool existed = std::filesystem::exists(file, ec);
    // A named pipe or a device would block the probe's open, and could never hold settings.
    if (existed && !std::filesystem::is_regular_file(file, ec) && !std::filesystem::is_directory(file, ec))
        return "not a regular file";
    errno = 0;
    std::FILE* probe = std::fopen(file.c_str(), "ab");
    if (probe == nullptr) return std::strerror(errno);
    std::fclose(probe);
    if (!existed) std::filesystem::remove(file, ec);
    gChosenIniPath = name;
    return {};
}

const char* getHelpFileName() {
    return gHelpFile.c_str();
}
const char* getGuideFileName() {
    return gGuideFile.c_str();
}

DWORD readIniString(const char* section, const char* key, const char* defaultValue, char* buffer,
                    DWORD size) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, gIniPath.c_str());
}

BOOL writeIniString(const char* section, const char* key, const char* value) {
    return WritePrivateProfileStringA(section, key, value, gIniPath.c_str());
}

// The stored whole number; a value that is not one (letters, say, from a damaged or hand-edited
// file) gives the default, which is written in its place so that the file does not keep it.
int readIniInt(const char* section, const char* key, int defaultValue) {
    // A control character no file of ours holds stands for a missing key.
    constexpr const char* kMissing = "\x01";
    char text[kNameSize];
    readIniString(section, key, kMissing, text, sizeof text);
    if (std::strcmp(text, kMissing) == 0) return defaultValue;
    std::string_view digits(text);
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
    const bool number = !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    if (!number) {
        // Should the write fail, the next read finds the same bad text and answers the default again.
        rememberIniInt(section, key, defaultValue);
        return defaultValue;
    }
    return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, gIniPath.c_str()));
}

BOOL writeIniInt(const char* section, const char* key, LONG value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return writeIniString(section, key, text);
}

void rememberIniString(const char* section, const char* key, const char* value) {
    (void)writeIniString(section, key, value);
}

void rememberIniInt(const char* section, const char* key, LONG value) {
    (void)writeIniInt(section, key, value);
}

int getGameSpeed() {
    return readChoice(kGameSpeedKey, "速い", {"速い", "普通"});
}
BOOL setGameSpeed(SHORT speed) {
    return writeChoice(kGameSpeedKey, speed, {"速い", "普通", "遅い"});
}

int getRealFightMode() {
    return readChoice(kRealFightModeKey, "詳細", {"詳細", "標準", "簡易"});
}
BOOL setRealFightMode(int mode) {
    return writeChoice(kRealFightModeKey, mode, {"詳細", "標準", "簡易", "なし"});
}

int getReportMode() {
    return readChoice(kReportModeKey, "全て", {"全て", "少し"});
}
BOOL setReportMode(int mode) {
    return writeChoice(kReportModeKey, mode, {"全て", "少し", "なし"});
}

int getStrMessPause() {
    return readSwitch(kStrMessPauseKey, "ON");
}
BOOL setStrMessPause(int on) {
    return writeSwitch(kStrMessPauseKey, on, "ON", "OFF");
}

int getTacMessPause() {
    return readSwitch(kTacMessPauseKey, "ON");
}
BOOL setTacMessPause(int on) {
    return writeSwitch(kTacMessPauseKey, on, "ON", "OFF");
}

int getStrMessSpeed() {
    return readChoice(kStrMessSpeedKey, "速い", {"速い", "普通"});
}
BOOL setStrMessSpeed(int speed) {
    return writeChoice(kStrMessSpeedKey, speed, {"速い", "普通", "遅い"});
}

int getTacMessSpeed() {
    return readChoice(kTacMessSpeedKey, "速い", {"速い", "普通"});
}
BOOL setTacMessSpeed(int speed) {
    return writeChoice(kTacMessSpeedKey, speed, {"速い", "普通", "遅い"});
}

int getMusicMode() {
    return readSwitch(kMusicModeKey, "ON");
}
BOOL setMusicMode(int on) {
    return writeSwitch(kMusicModeKey, on, "ON", "OFF");
}

int getSEMode() {
    return readSwitch(kSEModeKey, "ON");
}
BOOL setSEMode(int on) {
    return writeSwitch(kSEModeKey, on, "ON", "OFF");
}

int getWeatherMode() {
    SettingName name(kWeatherModeKey);
    return readIniInt(name.section, name.key, 99);
}

BOOL setWeatherMode(SHORT mode) {
    SettingName name(kWeatherModeKey);
    return writeIniInt(name.section, name.key, mode);
}

int getSupportMode() {
    return readSwitch(kSupportModeKey, "ON");
}
BOOL setSupportMode(int on) {
    return writeSwitch(kSupportModeKey, on, "ON", "OFF");
}

int getScoutMode() {
    return readSwitch(kScoutModeKey, "ON");
}
BOOL setScoutMode(int on) {
    return writeSwitch(kScoutModeKey, on, "ON", "OFF");
}

int getEnemyFightMode() {
    return readSwitch(kEnemyFightModeKey, "ON");
}
BOOL setEnemyFightMode(int on) {
    return writeSwitch(kEnemyFightModeKey, on, "ON", "OFF");
}

int getStrategyTurn() {
    return readChoice(kStrategyTurnKey, "フェーズ", {"フェーズ", "１日", "１週間"});
}
BOOL setStrategyTurn(int turn) {
    return writeChoice(kStrategyTurnKey, turn, {"フェーズ", "１日", "１週間", "１月"});
}

int getDisplayFightMode() {
    return readSwitch(kDisplayFightModeKey, "追尾");
}
BOOL setDisplayFightMode(int follow) {
    return writeSwitch(kDisplayFightModeKey, follow, "追尾", "固定");
}

int getMessageWait(int speed) {
    if (speed == 0) return 500;
    if (speed == 1) return 1500;
    return 3000;
}
