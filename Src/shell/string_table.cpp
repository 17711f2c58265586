/*
 * Finds a string-table id by scanning a fixed table of UTF-8 texts, converts the text with sj, and
 * cuts it to at most 254 bytes. Each id's result is cached, and each call copies it into one
 * buffer that the next call overwrites.
 */
#include "shell/string_table.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/sys/cp932.h"

namespace {

// One table row: a resource id and its UTF-8 text.
struct Entry {
    UINT id;
    const char* text; // UTF-8 here; handed out as cp932
};

// The ids have gaps (1306, 1339, 1340 and others); an id not listed here yields "".
constexpr Entry kEntries[] = {
    {1300, "Qorv"},
    {1301, "PAL.KTQ"},
    {1302, "HQMARK.KTQ"},
    {1303, "UMARKL.KTQ"},
    {1304, "UMARKS.KTQ"},
    {1305, "OP01.KTQ"},
    {1307, "HLG55.KTW"},
    {1308, "SFLG001.KTQ"},
    {1309, "ICON01.KTQ"},
    {1310, "NTFLAG.KTQ"},
    {1311, "STRMARK.KTQ"},
    {1312, "MAKEMARK.KTQ"},
    {1313, "MAN.KTQ"},
    {1314, "EVGRP01.KTQ"},
    {1315, "STRHQ.KTQ"},
    {1316, "PLAN.KTQ"},
    {1317, "MKBACK1.KTQ"},
    {1318, "IMPROV.KTQ"},
    {1319, "REPAIR.KTQ"},
    {1320, "NEWWPN.KTQ"},
    {1321, "STARTFT.KTQ"},
    {1322, "MPATTL.KTQ"},
    {1323, "MPATTS.KTQ"},
    {1324, "TACMAP.KTQ"},
    {1325, "LAND.KTQ"},
    {1326, "LANDGRAP.KTQ"},
    {1327, "AIRDIR.KTQ"},
    {1328, "GUNHEAD.BMP"},
    {1329, "SSTATUS1.KTQ"},
    {1330, "SSTATUS2.KTQ"},
    {1331, "MUSIC.KTQ"},
    {1332, "WINDOW"},
    {1333, "TRUE"},
    {1334, "FALSE"},
    {1335, "HQ"},
    {1336, "INFO"},
    {1337, "RESULT"},
    {1338, "LIST"},
    {1341, "INFOPOSX"},
    {1342, "INFOPOSY"},
    {1347, "MAINPOSX"},
    {1348, "MAINPOSY"},
    {1349, "MAINSTRCW"},
    {1350, "MAINSTRCH"},
    {1351, "MAINTACCW"},
    {1352, "MAINTACCH"},
    {1353, "s_basic.KTQ"},
    {1354, "h_parts.ktq"},
    {1355, "hlg_ship.ktq"},
    {1356, "hlg_para.ktq"},
    {1357, "bit_pat.ktq"},
    {1358, "s_pts.ktq"},
    {1359, "hlg55.ktq"},
    {1360, "unitgrap.ktq"},
    {1361, "MusicMode"},
    {1362, "SEMode"},
    {1363, "EnemyFightMode"},
    {1364, "SupportMode"},
    {1365, "ScoutMode"},
    {1366, "WeatherMode"},
    {1367, "StrMessPause"},
    {1368, "StrMessSpeed"},
    {1369, "RealFightMode"},
    {1370, "ReportMode"},
    {1371, "GameSpeed"},
    {1372, "DisplayFightMode"},
    {1373, "TacMessPause"},
    {1374, "TacMessSpeed"},
    {1375, "Enviroment"}, // spelled so in every player's ini file
    {1376, "weather.KTQ"},
    {1378, "WORLDMAB.KTQ"},
    {1379, "WORLDMAS.KTQ"},
    {1384, "TroopStatusX"},
    {1385, "TroopStatusY"},
    {1396, "ConfPlanPosX"},
    {1397, "ConfPlanPosY"},
    {1398, "ending.ktq"},
    {1399, "ConfFightPosX"},
    {1400, "ConfFightPosY"},
    {1402, "WORLDMAM.KTQ"},
    {1404, "StrategyTurn"},
    {1414, "HQSIZE.KTQ"},
    {1415, "CALCU.KTQ"},
    {1416, "WINBACK.KTQ"},
};

// Room for 254 bytes and the terminator, with a spare byte so a cut can never reach the end.
std::array<char, 256> gStringBuffer{};

// Each id's text, cut to fit the buffer, as first found: the settings look their names up many
// times a turn.
std::unordered_map<UINT, std::string> gFoundTexts;

} // namespace

const char* loadResString(UINT id) {
    // The table scan and conversion happen only on an id's first lookup. Later calls take the
    // cached string, including the empty one cached for an id with no entry.
    auto found = gFoundTexts.find(id);
    if (found == gFoundTexts.end()) {
        std::string_view text;
        for (const Entry& e : kEntries) {
            if (e.id == id) {
                text = sj(e.text);
                break;
            }
        }
        // The cut keeps at most 254 bytes, so a 300-byte text is stored as no more than 254 bytes.
        found = gFoundTexts.emplace(id, std::string(text.substr(0, cp932CutLength(text, 254)))).first;
    }
    const std::string& text = found->second;
    // Copies the terminator too: at most 254 + 1 bytes into the 256-byte buffer, so the copy
    // cannot overrun.
    std::memcpy(gStringBuffer.data(), text.c_str(), text.size() + 1);
    return gStringBuffer.data();
}
