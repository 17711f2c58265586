// The garrison check's reader of a deployment script's comments on arbitrary text: nothing crashes,
// every reason read names one of the bases and is not empty, and the faults of any garrisons come
// out whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "tables/garrison_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view script(reinterpret_cast<const char*>(data), size);
    std::vector<tables::StartingBase> bases = {
        {"東京", true, 1}, {"ハワイ", true, 0}, {"ハノイ", false, 0}, {"", true, 0}};
    std::vector<tables::EmptyBaseReason> reasons;
    std::string error;
    if (!tables::readEmptyBaseReasons(script, bases, reasons, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const tables::EmptyBaseReason& r : reasons)
        if (r.base < 0 || static_cast<std::size_t>(r.base) >= bases.size() || r.reason.empty() || r.line < 1)
            std::abort();
    for (const std::string& fault : tables::garrisonFaults(bases, reasons))
        if (fault.empty()) std::abort();
    return 0;
}
