/*
 * Checks that CenterInParent halves the size difference, turning (19200-9135)/2 = 5032.5 into
 * 5032, and that CenterForm puts the same point 400 twips higher; an inner size one larger gives
 * 0.
 */
#include <gtest/gtest.h>

#include "data/placement.h"

using namespace pottiva;

TEST(Placement, CenterFormAndCenterInParent)
{
    struct Case {
        int outerW, outerH, innerW, innerH;
        TwipPoint form, control;
    };
    const Case cases[] = {
        {19200, 14400, 9135, 6350, {5032, 3625}, {5032, 4025}},
        {15360, 11520, 15360, 11520, {0, -400}, {0, 0}},
        {1000, 1000, 1001, 1001, {0, -400}, {0, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CenterForm(c.outerW, c.outerH, c.innerW, c.innerH), c.form);
        EXPECT_EQ(CenterInParent(c.outerW, c.outerH, c.innerW, c.innerH), c.control);
    }
}
