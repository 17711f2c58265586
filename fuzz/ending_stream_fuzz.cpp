// The ending stream reader on arbitrary bytes: walking a stream, reading any command or text at any
// offset, a container name and a staff roll either succeed inside the bytes or report a fault,
// never reading past them; a command read whole is exactly its length and starts at its code.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "data/ending_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> bytes(data, data + size);
    const std::span<const std::uint8_t> stream(bytes);
    (void)checkEndingStream(stream);
    for (std::size_t at = 0; at <= size && at < 64; ++at) {
        EndingCommand command;
        if (readEndingCommand(stream, at, command) == EndingStreamError::None) {
            if (command.bytes.size() != endingCommandLength(command.code) || command.bytes[0] != bytes[at])
                std::abort();
            if (command.code == kEndContainer) {
                std::string name;
                if (readEndingFileName(command, name) == EndingStreamError::None &&
                    !isPlainDataFileName(name))
                    std::abort();
            }
        }
        std::string text;
        if (readEndingText(stream, at, text) == EndingStreamError::None && at + text.size() >= size)
            std::abort();
    }
    std::vector<std::string> lines;
    if (readStaffRoll(stream, lines) == EndingStreamError::None && lines.size() * 3 >= size + 1) std::abort();
    return 0;
}
