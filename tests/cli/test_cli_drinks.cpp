#include <gtest/gtest.h>

#include <sstream>

#include "cli/cli.h"
#include "support/tempfolder.h"

using namespace pottiva;

namespace {

const std::string kDrinks = "[NAMN]\r\nL\xE4sk\r\nsoda\r\n[G\xD6RA]\r\nPour.\r\n[GLAS]\r\nBeer\r\n"
                            "[NAMN]\r\nRed\r\nwine\r\n[G\xD6RA]\r\n\r\n[GLAS]\r\nWine\r\n"
                            "[NAMN]\r\nEspresso\r\ncoffee\r\n[G\xD6RA]\r\nBrew.\r\n[GLAS]\r\nCoffeecup\r\n"
                            "[NAMN]\r\n";

struct DrinksCli : testing::Test {
    test::TempFolder dir;
    std::string out, err;

    void SetUp() override { dir.write("drinkar.txt", kDrinks); }

    int run(std::vector<std::string> args)
    {
        args.insert(args.begin(), {"--folder", dir.path().string()});
        std::istringstream in;
        std::ostringstream o, e;
        const int status = RunCli(args, in, o, e);
        out = o.str();
        err = e.str();
        return status;
    }
};

}  // namespace

TEST_F(DrinksCli, ListsThroughTheGlassFilter)
{
    struct Case {
        std::vector<std::string> args;
        const char* listed;
    };
    const Case cases[] = {
        {{"drinks"}, "L\xC3\xA4sk\nRed\nEspresso\n"},
        {{"drinks", "--glass", "Beer", "--glass", "Wine"}, "L\xC3\xA4sk\nRed\n"},
        // The filter's spelling: "Coffeecup" drinks are listed by no glass.
        {{"drinks", "--glass", "Coffecup"}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 0) << err;
        EXPECT_EQ(out, c.listed);
    }
    EXPECT_EQ(run({"drinks", "--glass", "Coffeecup"}), 2);
    EXPECT_NE(err.find("Coffecup"), std::string::npos);
    EXPECT_EQ(run({"drinks", "--glass"}), 2);
    EXPECT_EQ(run({"drinks", "Beer"}), 2);
}

TEST_F(DrinksCli, PrintsOneRecordAsTheFileHoldsIt)
{
    EXPECT_EQ(run({"drink", "Red"}), 0) << err;
    EXPECT_EQ(out, "[NAMN]\nRed\nwine\n[G\xC3\x96RA]\n\n[GLAS]\nWine\n");
    EXPECT_EQ(run({"drink", "L\xC3\xA4sk"}), 0);
    EXPECT_EQ(out.substr(0, 13), "[NAMN]\nL\xC3\xA4sk\n");
    EXPECT_EQ(run({"drink", "Mojito"}), 1);
    EXPECT_NE(err.find("Mojito"), std::string::npos);
    EXPECT_EQ(run({"drink", "\xFF"}), 2);

    std::filesystem::remove(dir / "drinkar.txt");
    EXPECT_EQ(run({"drinks"}), 3);
    EXPECT_NE(err.find("drinkar.txt"), std::string::npos);
    EXPECT_EQ(run({"drink", "Red"}), 3);
    EXPECT_FALSE(dir.exists("drinkar.txt"));
}
