// The event assembler on arbitrary source text, and its listing on arbitrary event files: nothing
// crashes; whatever assembles fits the event table; and a listing assembles back to the very bytes
// it was made from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "flow/event_table.h"
#include "tables/event_assembler.h"

namespace {

// Includes read nothing: the fuzzer's text is the only source.
bool noFile(const std::filesystem::path&, std::string&) {
    return false;
}

void roundTrip(const std::vector<std::uint8_t>& events, const std::vector<std::uint8_t>* texts,
               const evasm::Names& names) {
    std::string listing, error;
    if (!evasm::disassemble(events, texts, names, listing, error)) return;
    evasm::Output again;
    std::vector<std::string> errors;
    const std::vector<std::string> first(2);
    if (!evasm::assembleText(listing, "listing.evs", noFile, names, first, again, errors)) std::abort();
    // The listing holds the body only: bytes after it in the file are not part of the table.
    const std::size_t size = 4 + (events[2] | events[3] << 8);
    if (again.events != std::vector<std::uint8_t>(events.begin(), events.begin() + static_cast<long>(size)))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const evasm::Names names = [] {
        evasm::Names n;
        n.bases = {{"TKY", 0}, {"KRE", 1}};
        n.commanders = {{"山本", 3}};
        n.unitTypes = {{"戦艦", 5}};
        n.speakers = {{"長官", 26}};
        return n;
    }();
    if (size == 0) return 0;
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1) {
        // An event file, listed and assembled back.
        roundTrip(bytes, nullptr, names);
        return 0;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    evasm::Output out;
    std::vector<std::string> errors;
    const std::vector<std::string> first(2);
    if (!evasm::assembleText(text, "fuzz.evs", noFile, names, first, out, errors)) return 0;
    if (out.events.size() < 4 || out.events.size() - 4 > kEventTableSize) std::abort();
    roundTrip(out.events, &out.texts, names);
    return 0;
}
