#include "flow/deploy_scripts.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/sys/cp932.h"
#include "shell/error_report.h"

namespace {

// The script menu's rows and their files, in menu order.
struct ScriptEntry {
    const char* item;
    const char* file;
};
constexpr ScriptEntry kScripts[kDeployScriptCount] = {
    {"イージー", "easydipl.txt"},
    {"ノーマル", "normdipl.txt"},
    {"ハード", "harddipl.txt"},
    {"スーパー", "supedipl.txt"},
    {"オストレル大和", "オストレル大和.txt"},
    {"オストレルアメリカ", "オストレルアメリカ.txt"},
    {"歪の兆候", "歪の兆候.txt"},
    {"最悪の開戦", "最悪の開戦.txt"},
    {"おまけ", "おまけ.txt"},
    {"演習１", "ensyuu1.txt"},
    {"演習２", "ensyuu2.txt"},
    {"演習３", "ensyuu3.txt"},
    {"演習４", "ensyuu4.txt"},
    {"演習５", "ensyuu5.txt"},
};

} // namespace

const char* deployScriptFileName(int index) {
    if (index < 0 || index >= kDeployScriptCount) return nullptr;
    return sj(kScripts[index].file);
}

ScriptTokenizer::ScriptTokenizer(Source source) : source_(std::move(source)) {}

int ScriptTokenizer::next() {
    if (at_ == size_) {
        if (ended_) return -1;
        size_ = source_ ? std::min(source_(buffer_), buffer_.size()) : 0;
        at_ = 0;
        if (size_ == 0) {
            ended_ = true;
            return -1;
        }
    }
    return buffer_[at_++];
}

int readScriptToken(ScriptTokenizer& in, ScriptField& out) {
    std::size_t length = 0;
    bool started = false;  // a byte of this field (or its comment) was read
    bool comment = false;
    bool reported = false;
    auto keep = [&](std::initializer_list<int> bytes) {
        if (length + bytes.size() > kScriptFieldMax) {
            // Whole characters only: a lead byte without its trail byte would spoil the name.
            if (!reported) showErrorBox(sj("文字列が最大数をこえました"));
            reported = true;
            return;
        }
        for (int b : bytes) out[length++] = static_cast<char>(b);
    };
    for (;;) {
        const int c = in.next();
        if (c < 0) {
            out[length] = '\0';
            return started ? 1 : 0;
        }
        started = true;
        if (c == '\n' || c == ',') {
            if (comment) {
                comment = false;
                continue;
            }
            break;
        }
        if (c == '\r' || c == '"') continue;
        if (isCp932LeadByte(static_cast<unsigned char>(c))) {
            const int trail = in.next();
            if (trail < 0) continue; // a lone lead byte at the end of the file is no character
            if (!comment) keep({c, trail});
            continue;
        }
        if (comment) continue;
        if (length == 0 && (c == ' ' || c == '\t')) continue;
        if (length == 0 && c == ';') {
            comment = true;
            continue;
        }
        keep({c});
    }
    out[length] = '\0';
    return 1;
}

// The grammar comes with the database side of the scripts; until then nothing is applied.
int applyDeployScript(ScriptTokenizer&, int) { return 0; }

int loadDeployScript(const char*) { return 0; }

int runDeployScript(int) { return 0; }

void chooseDeployScript(HWND) {}
