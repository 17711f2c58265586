// The organisation and embark/disembark dialogs as a player meets them, played through the game's
// executable from the logistics save (the regular game's first day; the home base holds one
// division ashore, a free transport squadron with divisions aboard two of its three ships, a second
// free transport squadron of two ships, and two fleets). A click on the base opens its supply dialog. Its
// 乗船／下船 opens the embark dialog: the transport squadron is chosen in the combo, the division ashore
// embarked with →, another ship's division put ashore with ←, and 決定; opened again, the dialog shows the
// garrison the moves left. Its 隻 lists the base's fleets (from the second opening with the new-fleet line):
// 新規艦隊 and 編成 open the organisation dialog, where a fleet is founded from the combo's 新規艦隊 (the
// proposed name is taken, so the name is asked again and another typed), the transports moved into it, the
// 戦隊 tab shown, and 決定; the list opened again holds the new fleet. Another run moves both free
// squadrons into the founded fleet, swaps them by a drag, shows one's members with 情報, and on the
// 戦隊 page moves a ship from one squadron into the other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/save_file.h"
#include "game/startup_chain.h"
#include "organisation_lines.h"
#include "shell/data_files.h"
#include "support/env_guard.h"
#include "support/game_script.h"
#include "support/golden_pictures.h"
#include "support/test_env.h"
#include "tool_runner.h"

namespace {

namespace fs = std::filesystem;
using qorv::test::ArgbPicture;
using namespace qorv::test::organisation;

std::vector<std::uint32_t> area(const ArgbPicture& p, int x, int y, int w, int h) {
    return qorv::test::pictureArea(p, x, y, w, h);
}

// Desktop places of the embark dialog's parts the shots are compared on: the garrison rows under the
// base's heading, the heading itself, the ship rows of the chosen squadron and the 決定／取消 pair.
std::vector<std::uint32_t> garrisonRows(const ArgbPicture& p) {
    return area(p, 164, 276, 174, 104);
}
std::vector<std::uint32_t> garrisonHeading(const ArgbPicture& p) {
    return area(p, 164, 252, 170, 18);
}
std::vector<std::uint32_t> shipRows(const ArgbPicture& p) {
    return area(p, 405, 276, 204, 104);
}
std::vector<std::uint32_t> closingButtons(const ArgbPicture& p) {
    return area(p, 500, 386, 110, 22);
}

// Copies the logistics save into slot 1 of the test's own saves folder and points the game there;
// the folder's shots are left for a person to look at.
fs::path prepareLogisticsRun(const std::string& name, std::optional<qorv::test::EnvGuard>& dstPath) {
    const char* data = std::getenv("QORV_SRCPATH");
    const fs::path dir = qorv::test::testOutputDir() / name;
    fs::remove_all(dir);
    EXPECT_EQ(qorv::test::putInSlotOne(fs::path(data) / "game/logistics.ktq", dir / "dst"), "");
    dstPath.emplace("QORV_DSTPATH", (dir / "dst/").c_str());
    qorv::test::writeFileBytes(qorv::test::ownIniPath(dir), "");
    return dir;
}

bool logisticsRunPossible() {
    const char* data = std::getenv("QORV_SRCPATH");
    return fs::exists(fs::path(QORV_BIN_DIR) / "qorv") && data != nullptr &&
           fs::exists(fs::path(data) / "game/logistics.ktq");
}

// The organisation dialog's parts on the desktop: the free squadrons' rows, the chosen fleet's rows,
// the fleet combo, the tab strip, the 決定／取消 pair; the name entry's field; the base's fleet list.
std::vector<std::uint32_t> freeSquadronRows(const ArgbPicture& p) {
    return area(p, 380, 292, 198, 106);
}
std::vector<std::uint32_t> fleetRows(const ArgbPicture& p) {
    return area(p, 646, 292, 196, 106);
}
std::vector<std::uint32_t> fleetCombo(const ArgbPicture& p) {
    return area(p, 645, 270, 180, 16);
}
std::vector<std::uint32_t> tabStrip(const ArgbPicture& p) {
    return area(p, 371, 236, 99, 21);
}
std::vector<std::uint32_t> organisationButtons(const ArgbPicture& p) {
    return area(p, 740, 402, 108, 19);
}
std::vector<std::uint32_t> nameField(const ArgbPicture& p) {
    return area(p, 483, 321, 256, 19);
}
std::vector<std::uint32_t> baseFleetRows(const ArgbPicture& p) {
    return area(p, 164, 251, 144, 73);
}

TEST(OrganisationScript, OrganisationDialogFoundsANamedFleetFromTheBasesFleetList) {
    if (!logisticsRunPossible()) QORV_MISSING("the game executable or the build's data tree is not made");
    std::optional<qorv::test::EnvGuard> dstPath;
    const fs::path dir = prepareLogisticsRun("organisation_script_fleet", dstPath);
    ASSERT_FALSE(HasFailure());

    const auto run = qorv::test::runOwnGame(
        dir, qorv::test::kLoadSlotOneLines + kOrganisationOpened + kFleetFounded + "quit\n", 1);
    const std::string& log = run.log;
    ASSERT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;
    EXPECT_NE(log.find("trace notice: すでに艦隊名が使用されています"), std::string::npos) << log;

    const std::vector<ArgbPicture> shots =
        qorv::test::readDesktopShots(dir, {"list_before.png", "organisation.png", "name.png", "named.png",
                                           "founded.png", "moved.png", "squadrons.png", "list_after.png"});
    ASSERT_FALSE(HasFailure());
    const ArgbPicture& listBefore = shots[0];
    const ArgbPicture& opened = shots[1];
    const ArgbPicture& name = shots[2];
    const ArgbPicture& named = shots[3];
    const ArgbPicture& founded = shots[4];
    const ArgbPicture& moved = shots[5];
    const ArgbPicture& squadrons = shots[6];
    const ArgbPicture& listAfter = shots[7];

    EXPECT_NE(nameField(named), nameField(name)) << "the typed name replaced the proposed one";
    // The founded fleet is chosen, empty; the free squadrons stay.
    EXPECT_NE(fleetCombo(founded), fleetCombo(opened));
    EXPECT_NE(fleetRows(founded), fleetRows(opened));
    EXPECT_EQ(freeSquadronRows(founded), freeSquadronRows(opened));
    EXPECT_EQ(organisationButtons(founded), organisationButtons(opened));
    // → moves the transports from the free rows into the fleet's rows, and nothing else changes.
    EXPECT_NE(freeSquadronRows(moved), freeSquadronRows(founded));
    EXPECT_NE(fleetRows(moved), fleetRows(founded));
    EXPECT_EQ(fleetCombo(moved), fleetCombo(founded));
    EXPECT_EQ(tabStrip(moved), tabStrip(founded));
    EXPECT_EQ(organisationButtons(moved), organisationButtons(founded));
    // 戦隊 shows the other page under the same dialog.
    EXPECT_NE(tabStrip(squadrons), tabStrip(moved));
    EXPECT_NE(fleetRows(squadrons), fleetRows(moved));
    EXPECT_EQ(organisationButtons(squadrons), organisationButtons(moved));
    // 決定 kept the fleet: the base's list names it where the transports stood.
    EXPECT_NE(baseFleetRows(listAfter), baseFleetRows(listBefore));
}

// The member dialog 情報 opens over the organisation dialog's left side; the whole organisation
// dialog; the squadron page's left combo (its right one is where the fleet combo is, its ship rows
// where the fleet page's two lists are).
std::vector<std::uint32_t> memberDialog(const ArgbPicture& p) {
    return area(p, 366, 214, 177, 256);
}
std::vector<std::uint32_t> organisationDialog(const ArgbPicture& p) {
    return area(p, 366, 214, 509, 222);
}
std::vector<std::uint32_t> leftSquadronCombo(const ArgbPicture& p) {
    return area(p, 380, 270, 180, 16);
}

// A move in a dialog: the shots before and after it.
struct Move {
    const char* name;
    const ArgbPicture& before;
    const ArgbPicture& after;
};

TEST(OrganisationScript, TwoSquadronsMovedInReorderedShownAndAShipMovedBetweenThem) {
    if (!logisticsRunPossible()) QORV_MISSING("the game executable or the build's data tree is not made");
    std::optional<qorv::test::EnvGuard> dstPath;
    const fs::path dir = prepareLogisticsRun("organisation_script_squadrons", dstPath);
    ASSERT_FALSE(HasFailure());

    const auto run = qorv::test::runOwnGame(dir,
                                            qorv::test::kLoadSlotOneLines + kOrganisationOpened +
                                                kFleetFoundedOnly + kSquadronMoves + "quit\n",
                                            1);
    ASSERT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_EQ(run.log.find("message box"), std::string::npos) << run.log;

    const std::vector<ArgbPicture> shots = qorv::test::readDesktopShots(
        dir, {"founded.png", "moved_one.png", "moved_two.png", "dragged.png", "members.png",
              "members_closed.png", "squadrons.png", "other_squadron.png", "ship_moved.png"});
    ASSERT_FALSE(HasFailure());
    const ArgbPicture& founded = shots[0];
    const ArgbPicture& dragged = shots[3];
    const ArgbPicture& members = shots[4];
    const ArgbPicture& membersClosed = shots[5];
    const ArgbPicture& squadrons = shots[6];
    const ArgbPicture& other = shots[7];
    const ArgbPicture& shipMoved = shots[8];

    // Each → takes the first free row into the fleet: both lists change, nothing else.
    for (const Move& move : {Move{"first →", founded, shots[1]}, Move{"second →", shots[1], shots[2]}}) {
        SCOPED_TRACE(move.name);
        EXPECT_NE(freeSquadronRows(move.after), freeSquadronRows(move.before));
        EXPECT_NE(fleetRows(move.after), fleetRows(move.before));
        EXPECT_EQ(fleetCombo(move.after), fleetCombo(move.before));
        EXPECT_EQ(organisationButtons(move.after), organisationButtons(move.before));
    }
    // The drag reorders the fleet's rows only.
    EXPECT_NE(fleetRows(dragged), fleetRows(shots[2]));
    EXPECT_EQ(freeSquadronRows(dragged), freeSquadronRows(shots[2]));
    EXPECT_EQ(fleetCombo(dragged), fleetCombo(shots[2]));
    // 情報 shows the member dialog over the dialog's left; closed, the dialog is as before it.
    EXPECT_NE(memberDialog(members), memberDialog(dragged));
    EXPECT_EQ(organisationDialog(membersClosed), organisationDialog(dragged));
    // The right combo's squadron fills the right ship rows; the left squadron stays.
    EXPECT_NE(fleetCombo(other), fleetCombo(squadrons));
    EXPECT_NE(fleetRows(other), fleetRows(squadrons));
    EXPECT_EQ(freeSquadronRows(other), freeSquadronRows(squadrons));
    // → moves the ship: both ship lists change, the left combo and the buttons stay (the right
    // combo loses the focus it had from the choice, and with it its highlight).
    EXPECT_NE(freeSquadronRows(shipMoved), freeSquadronRows(other));
    EXPECT_NE(fleetRows(shipMoved), fleetRows(other));
    EXPECT_EQ(leftSquadronCombo(shipMoved), leftSquadronCombo(other));
    EXPECT_EQ(organisationButtons(shipMoved), organisationButtons(other));
}

TEST(OrganisationScript, EmbarkDialogMovesDivisionsAboardAndAshoreAndKeepsThemOnDecide) {
    if (!logisticsRunPossible()) QORV_MISSING("the game executable or the build's data tree is not made");
    std::optional<qorv::test::EnvGuard> dstPath;
    const fs::path dir = prepareLogisticsRun("organisation_script_embark", dstPath);
    ASSERT_FALSE(HasFailure());

    const auto run = qorv::test::runOwnGame(
        dir, qorv::test::kLoadSlotOneLines + kEmbarkOpened + kEmbarkMoves + "quit\n", 1);
    const std::string& log = run.log;
    ASSERT_EQ(run.exitCode, 0) << run.out << log;
    EXPECT_EQ(log.find("message box"), std::string::npos) << log;

    const std::vector<ArgbPicture> shots = qorv::test::readDesktopShots(
        dir, {"supply.png", "embark.png", "chosen.png", "aboard.png", "ashore.png", "reopened.png"});
    ASSERT_FALSE(HasFailure());
    const ArgbPicture& supply = shots[0];
    const ArgbPicture& opened = shots[1];
    const ArgbPicture& chosen = shots[2];
    const ArgbPicture& aboard = shots[3];
    const ArgbPicture& ashore = shots[4];
    const ArgbPicture& reopened = shots[5];
    EXPECT_NE(garrisonHeading(opened), garrisonHeading(supply)) << "the dialog opened over the supply dialog";
    EXPECT_NE(shipRows(chosen), shipRows(opened)) << "the chosen squadron's ships are listed";
    EXPECT_EQ(garrisonRows(chosen), garrisonRows(opened)) << "choosing a squadron leaves the garrison";

    // Each move redraws the garrison and the ship rows and nothing else of the dialog.
    for (const Move& move : {Move{"→", chosen, aboard}, Move{"←", aboard, ashore}}) {
        SCOPED_TRACE(move.name);
        EXPECT_NE(garrisonRows(move.after), garrisonRows(move.before));
        EXPECT_NE(shipRows(move.after), shipRows(move.before));
        EXPECT_EQ(garrisonHeading(move.after), garrisonHeading(move.before));
        EXPECT_EQ(closingButtons(move.after), closingButtons(move.before));
    }
    // 決定 kept the moves: the garrison opened again is the one the moves left, not the first one.
    EXPECT_EQ(garrisonRows(reopened), garrisonRows(ashore)) << "決定 keeps the division put ashore";
    EXPECT_NE(garrisonRows(reopened), garrisonRows(opened));
    EXPECT_EQ(shipRows(reopened), shipRows(opened)) << "no squadron is chosen on opening";
}

// The founding and the move of the run above up to the dialog's closing button (取消 or 決定), then
// the supply dialog closed.
std::string foundedFleetClosedWith(const std::string& closingClick) {
    const std::string founding = kFleetFounded.substr(0, kFleetFounded.find("click 441 246"));
    return kOrganisationOpened + founding + closingClick + "wait 800\nclick 329 188\nwait 500\n";
}

// The logistics save loaded, the script's lines played, the game saved into slot 2; the slot's bytes
// with the header's time of saving blanked (runs minutes apart save the same game alike).
std::string savedAfter(const std::string& name, const std::string& lines) {
    std::optional<qorv::test::EnvGuard> dstPath;
    const fs::path dir = prepareLogisticsRun(name, dstPath);
    const auto run = qorv::test::runOwnGame(
        dir, qorv::test::kLoadSlotOneLines + lines + qorv::test::kSaveSlotTwoLines + "quit\n", 1);
    EXPECT_EQ(run.exitCode, 0) << run.out << run.log;
    EXPECT_NE(run.log.find("trace notice: セーブを完了しました"), std::string::npos) << run.log;
    std::string bytes = qorv::test::readFileBytes(dir / "dst/USER02.KTQ");
    if (bytes.size() >= kUserHeaderSize)
        std::fill(bytes.begin() + kUserHeaderStampOffset, bytes.begin() + kUserHeaderSize, ' ');
    return bytes;
}

TEST(OrganisationScript, CancellingTheOrganisationDialogLeavesTheSaveAsBefore) {
    if (!logisticsRunPossible()) QORV_MISSING("the game executable or the build's data tree is not made");
    const std::string before = savedAfter("organisation_script_before", "wait 2000\n");
    const std::string cancelled =
        savedAfter("organisation_script_cancelled", foundedFleetClosedWith("click 820 412\n"));
    const std::string decided =
        savedAfter("organisation_script_decided", foundedFleetClosedWith("click 765 412\n"));
    ASSERT_FALSE(HasFailure());
    ASSERT_FALSE(before.empty());
    EXPECT_TRUE(cancelled == before) << "取消 leaves every table as it was";
    EXPECT_FALSE(decided == before) << "決定 keeps the founded fleet, which the save shows";
    // The save made after 決定 loads back: the dialog dropped only the squadrons its moves
    // emptied, none whose members are aircraft.
    readInstallPaths();
    ASSERT_EQ(initModules(), 1);
    EXPECT_EQ(
        loadAllData(
            (qorv::test::testOutputDir() / "organisation_script_decided/dst/USER02.KTQ").string().c_str()),
        1);
    exitModules();
}

} // namespace
