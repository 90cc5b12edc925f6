/*
 * Runs the conflicts and merge-conflicts commands on a folder holding one cookbook, and checks
 * what they print and what they write. conflicts lists the conflict copies left beside the
 * cookbook and the settings. merge-conflicts appends the recipes a copy adds to the cookbook and
 * sets settings copies aside, printing what they hold. Once merged, no copy is listed any more.
 */
#include <gtest/gtest.h>

#include "support/clirun.h"
#include "support/records.h"

using namespace pottiva;

namespace {

struct SyncCli : test::CliTest {
    void SetUp() override
    {
        dir.write("bocker.txt", "Standard\r\nSTANDARD.TXT\r\n");
        dir.write("STANDARD.TXT", soup);
    }
    const std::string soup = test::Rec("Soup", "30", "Hot dish");
    const std::string cake = test::Rec("Cake", "60", "Desserts");
};

}  // namespace

TEST_F(SyncCli, ListsAndMergesTheConflictCopies)
{
    EXPECT_EQ(run({"conflicts"}), 0) << err;
    EXPECT_EQ(out, "");

    // Both naming patterns of conflict copies are recognised: one on the cookbook and one on the
    // settings file.
    const std::string copy = "STANDARD.sync-conflict-20240312-084501-ABCDEF7.TXT";
    dir.write(copy, cake);
    dir.write("settings (conflicted copy 2024-03-12 084501).ini", "[Backup]\r\n");
    EXPECT_EQ(run({"conflicts"}), 0) << err;
    EXPECT_EQ(out, copy + "\nsettings (conflicted copy 2024-03-12 084501).ini\n");

    EXPECT_EQ(run({"merge-conflicts"}), 0) << err;
    EXPECT_EQ(out, "\"STANDARD.TXT\": 1 recipe added from \"" + copy
                       + "\".\nThe settings \"settings (conflicted copy 2024-03-12 084501).ini\" of the other machine "
                         "were set aside; \"settings.ini\" stays as it is. They read:\n[Backup]\n");
    EXPECT_EQ(dir.read("STANDARD.TXT"), soup + cake);
    EXPECT_EQ(run({"conflicts"}), 0);
    EXPECT_EQ(out, "");
    EXPECT_EQ(run({"merge-conflicts"}), 0);
    EXPECT_EQ(out, "");
}

TEST_F(SyncCli, RefusedMergeWritesNothing)
{
    // The cookbook ends in a record cut short after its name, so the merge refuses with status 2
    // and neither the cookbook nor the copy changes.
    const std::string torn = soup + "[NAMN]\r\nStew\r\n[NAMN]\r\n";
    dir.write("STANDARD.TXT", torn);
    const std::string copy = "STANDARD (conflicted copy 2024-03-12 084501).TXT";
    dir.write(copy, cake);
    EXPECT_EQ(run({"merge-conflicts"}), 2);
    EXPECT_NE(err.find("\"STANDARD.TXT\" ends with the recipe \"Stew\""), std::string::npos) << err;
    EXPECT_EQ(dir.read("STANDARD.TXT"), torn);
    EXPECT_EQ(dir.read(copy), cake);
}
