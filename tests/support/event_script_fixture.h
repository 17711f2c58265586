// Event scripts under test: the regular game's scenario (scen002.scn of the build's data tree) read
// into the tables, the date set to the first day events run (1 December 1941), and scripts written
// in the event assembler's source syntax, assembled and loaded as the game's event and text tables.
// What the scripts show and ask goes to a log instead of a dialog; questions take scripted answers.
#pragma once

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/game_date.h"
#include "platform/win/types.h"
#include "tables/event_assembler.h"

namespace qorv::test {

class EventScriptTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The names of content/ (bases, commanders, unit types, speakers), read once.
    static const evasm::Names& names();

    // Assembles the source into the scenario's tables: the event table loaded, the text table
    // loaded (title and introduction empty). False, with the errors added to the test's failures,
    // when it does not assemble.
    bool load(const std::string& source);
    // Loads the source and runs entry 0's script; its result (1 done, 0 stopped).
    int run(const std::string& source);

    // Sets today (the hour 6:00).
    static void setToday(int year, int month, int day);

  public:
    // What the scripts showed, one line each: "message TEXT", "portrait SPEAKER TEXT",
    // "titled HEADING / TEXT", "ask TEXT", "picture N", "close picture", "plan", "design", "design
    // mode" (UTF-8).
    std::vector<std::string> shown;
    // Answers of the questions, in order (1 yes); none left answers no.
    std::deque<int> answers;
    // The answers of the operation-plan and design-request steps.
    int planRenewed = 0;
    int designTaken = 1;
    // The design request step asks the game's own request instead of designTaken.
    bool realDesignRequest = false;

    bool haveData = false;
    std::filesystem::path dir;
};

} // namespace qorv::test
