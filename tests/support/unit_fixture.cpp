/*
 * Builds the unit-type, gun and second armament files of a small fixture in the game's byte
 * layouts, and loads them through the game's loaders. UnitRecord fills one zeroed record through
 * chained setters. makeTinyUnitFile joins seventeen records in the order of the tiny_unit numbers,
 * and the gun file derives its warhead values from the table indices so that tests can predict
 * them. setUpTinyUnits writes the three files into a folder, loads each one, checks the byte count
 * each loader reports, and then clears the user unit types.
 */
#include "support/unit_fixture.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "data/data_module.h"
#include "data/unit_types.h"
#include "platform/sys/cp932.h"
#include "support/data_fixture.h"

namespace qorv::test {

namespace {

// The name is converted to CP932 and at most width bytes are copied: a longer name is cut short,
// and a shorter one leaves the bytes after it as they were, which is zero in a fresh record.
void putName(std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t width, const char* utf8) {
    const std::string text = utf8ToCp932(utf8);
    std::copy_n(text.begin(), std::min(width, text.size()), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

struct GunSpec {
    BYTE type, length;
    WORD calibre;
    BYTE range, charge;
};
// Warhead k of gun g has attack 100 g + 10 k + 1 and hit powers 10 k + class.
constexpr GunSpec kGuns[] = {
    {1, 45, 356, 30, 2}, {2, 40, 127, 12, 6}, {1, 50, 127, 14, 5}, {1, 50, 150, 18, 4},
    {2, 60, 76, 8, 9},   {1, 50, 130, 13, 5}, {1, 45, 900, 40, 1},
};

} // namespace

// The record starts zeroed, so any field that no setter touches reads 0.
UnitRecord::UnitRecord(BYTE kind, BYTE country, const char* utf8Name) : bytes_(kUnitRecordSize, 0) {
    bytes_[unit_field::kKind] = kind;
    bytes_[unit_field::kCountry] = country;
    putName(bytes_, unit_field::kName, kUnitNameSize, utf8Name);
}

// Every setter returns the record itself, so calls chain in one expression as in makeTinyUnitFile.
UnitRecord& UnitRecord::u8(std::uint32_t offset, BYTE value) {
    bytes_[offset] = value;
    return *this;
}

UnitRecord& UnitRecord::u16(std::uint32_t offset, WORD value) {
    storeLe16(bytes_.data() + offset, value);
    return *this;
}

UnitRecord& UnitRecord::weapon(int slot, WORD armament, BYTE guns, BYTE count, BYTE ahead, BYTE astern,
                               BYTE side) {
    // Slot n begins at kWeapons + n × kWeaponSlotSize; after the armament word come guns, count,
    // ahead, astern and side, one byte each.
    const std::size_t at = unit_field::kWeapons + static_cast<std::size_t>(slot) * kWeaponSlotSize;
    // The number is stored plus one, so gun k356 (0) is written as 1.
    storeLe16(bytes_.data() + at, static_cast<WORD>(armament + 1));
    bytes_[at + 2] = guns;
    bytes_[at + 3] = count;
    bytes_[at + 4] = ahead;
    bytes_[at + 5] = astern;
    bytes_[at + 6] = side;
    return *this;
}

std::vector<std::uint8_t> makeTinyUnitFile() {
    using namespace unit_field;
    // Position in this array is the tiny_unit number, so inserting or reordering a record shifts
    // every type after it.
    const UnitRecord records[tiny_unit::kCount] = {
        UnitRecord(0x80, 0, "扶桑").u16(kEndurance, 900).weapon(0, tiny_gun::k356, 2, 6, 4, 2, 6),
        UnitRecord(0x87, 0, "吹雪").weapon(0, tiny_gun::k127L40, 2, 3).weapon(1, tiny_gun::k127L50, 1, 1),
        UnitRecord(144, 0, "第一号輸送艦"),
        UnitRecord(1, 0, "歩兵師団"),
        UnitRecord(144, 1, "LST-7"),
        UnitRecord(0x45, 0, "キ-90隼風").u16(kCeiling, 4000),
        UnitRecord(0x4B, 0, "２式飛行艇").u16(kCeiling, 50),
        UnitRecord(0x20, 0, "伊１６").u16(kCeiling, 150),
        UnitRecord(0x21, 0, "伊６０１").u16(kCeiling, 151).u8(kElect, 0x20),
        UnitRecord(0x21, 0, "伊６０１改").u16(kCeiling, 151).u8(kElect, 0xE0),
        UnitRecord(1, 2, "Rifle Division"),
        UnitRecord(1, 2, "Armoured Div").u16(kEnter, 300),
        UnitRecord(1, 2, "Mech Division").u16(kEnter, 500),
        UnitRecord(0x86, 0, "阿賀野").u8(kEvolution, 1),
        UnitRecord(0x86, 0, "大淀").u8(kEvolution, 2),
        UnitRecord(0x86, 0, "仁淀").u8(kEvolution, 3),
        UnitRecord(0x86, 1, "Atlanta").u8(kEvolution, 3),
    };
    std::vector<std::uint8_t> file;
    for (const auto& r : records)
        file.insert(file.end(), r.bytes().begin(), r.bytes().end());
    return file;
}

std::vector<std::uint8_t> makeTinyGunFile() {
    // The file is sized to the whole table, so gun numbers not listed in kGuns stay all zero.
    std::vector<std::uint8_t> file(kGunTableSize, 0);
    for (std::size_t g = 0; g < std::size(kGuns); ++g) {
        const std::size_t at = g * kGunRecordSize;
        file[at] = kGuns[g].type;
        file[at + 1] = kGuns[g].length;
        storeLe16(file.data() + at + 2, kGuns[g].calibre);
        file[at + 4] = kGuns[g].range;
        file[at + 5] = kGuns[g].charge;
        for (int k = 0; k < kWarheadKinds; ++k) {
            // Each warhead takes 8 bytes starting at offset 6 of the gun record: an attack word,
            // then one hit-power byte per target class.
            const std::size_t w = at + 6 + static_cast<std::size_t>(k) * 8;
            // For example, gun 2 with warhead 1 gets attack 100 × 2 + 10 × 1 + 1 = 211, and hit
            // power 10 + c for class c.
            storeLe16(file.data() + w, static_cast<WORD>(100 * g + 10 * k + 1));
            for (int c = 0; c < kHitTargetClasses; ++c)
                file[w + 2 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(10 * k + c);
        }
    }
    return file;
}

std::vector<std::uint8_t> makeTinyArmamentFile2() {
    std::vector<std::uint8_t> file(kOtherArmamentTableSize, 0);
    struct Other {
        BYTE type, charge;
        const char* name;
        BYTE range;
        WORD attack;
    };
    const Other others[] = {{8, 3, "怪力線", 20, 900}, {3, 1, "45cm魚雷", 25, 300}};
    for (std::size_t i = 0; i < std::size(others); ++i) {
        // Record layout: type, charge, a name from byte 2, range at byte 18, an attack word at
        // byte 20, and hit powers from byte 22.
        const std::size_t at = i * kOtherArmamentRecordSize;
        file[at] = others[i].type;
        file[at + 1] = others[i].charge;
        putName(file, at + 2, kArmamentNameSize, others[i].name);
        file[at + 18] = others[i].range;
        storeLe16(file.data() + at + 20, others[i].attack);
        for (int c = 0; c < kHitTargetClasses; ++c)
            file[at + 22 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(50 + c);
    }
    return file;
}

void setUpTinyUnits(const std::filesystem::path& dir) {
    ASSERT_EQ(allocUnitTables(), 1);
    writeBytes(dir / "tiny.unt", makeTinyUnitFile());
    writeBytes(dir / "tiny.arm", makeTinyGunFile());
    writeBytes(dir / "tiny2.arm", makeTinyArmamentFile2());
    // Each loader's return value is checked against the bytes written, for example 17 ×
    // kUnitRecordSize for the unit file.
    ASSERT_EQ(loadUnitTypeFile((dir / "tiny.unt").c_str()), tiny_unit::kCount * kUnitRecordSize);
    ASSERT_EQ(loadArmamentFile((dir / "tiny.arm").c_str()), kGunTableSize);
    ASSERT_EQ(loadArmamentFile2((dir / "tiny2.arm").c_str()), kOtherArmamentTableSize);
    // Runs only after all three files have loaded, because a failed assertion above returns first.
    clearUserUnitTypes();
}

void tearDownTinyUnits() {
    freeUnitTables();
}

} // namespace qorv::test
