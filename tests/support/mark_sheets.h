// Sheet pictures for the map mark tests: 8-bit picture files over the ramp colour table, written
// into a test's folder, whose pixels say where on the sheet they come from.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace qorv::test {

// Every pixel names its place: cells that differ in source position show different values. Never
// 0, which the masked blits leave transparent.
std::uint8_t markSheetValue(int x, int y);

// A w x h picture file whose pixel (x, y) (top-down) is value(x, y).
void writeSheetFile(const std::filesystem::path& file, int w, int h,
                    const std::function<std::uint8_t(int x, int y)>& value = markSheetValue);

// Every sheet the marks, flags, icons and window backgrounds load, at its size, with
// markSheetValue pixels, in dir.
void writeMarkSheets(const std::filesystem::path& dir);

} // namespace qorv::test
