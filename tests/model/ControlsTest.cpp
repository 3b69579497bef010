/*
 * Controls holds a position per ControlId. set and userSet return whether the position changed,
 * and handlers fire per control kind. Positions are clamped to the control's range, again when the
 * range narrows, and every control's name finds its own id.
 */
#include "model/Controls.h"

#include <gtest/gtest.h>

using namespace ravik;

TEST(Controls, FiringRulesPerKind)
{
    Controls c;
    int trackFired = 0, upDownFired = 0;
    // Trk_density behaves as a track bar and trk_kododlighet as an up-down in these asserts.
    c.setHandler(ControlId::Trk_density, [&](int) { ++trackFired; });
    c.setHandler(ControlId::trk_kododlighet, [&](int) { ++upDownFired; });

    // A track bar fires for code and user changes, never for a position it already has.
    EXPECT_TRUE(c.set(ControlId::Trk_density, 100));
    EXPECT_FALSE(c.set(ControlId::Trk_density, 100));
    EXPECT_TRUE(c.userSet(ControlId::Trk_density, 90));
    EXPECT_EQ(trackFired, 2);

    // An up-down fires only for a user's change.
    EXPECT_TRUE(c.set(ControlId::trk_kododlighet, 4));
    EXPECT_EQ(upDownFired, 0);
    EXPECT_TRUE(c.userSet(ControlId::trk_kododlighet, 5));
    EXPECT_FALSE(c.userSet(ControlId::trk_kododlighet, 5));
    EXPECT_EQ(upDownFired, 1);
}

TEST(Controls, PositionsAreClampedToTheirRange)
{
    Controls c;
    c.set(ControlId::trk_kododlighet, 50);
    // Out-of-range positions are clamped: 50 becomes 6 for trk_kododlighet, and -3 becomes 1 for
    // Trk_density.
    EXPECT_EQ(c[ControlId::trk_kododlighet], 6);
    c.set(ControlId::Trk_density, -3);
    EXPECT_EQ(c[ControlId::Trk_density], 1);
    c.setRange(ControlId::Combo_Startyear, -1, 5);
    c.set(ControlId::Combo_Startyear, 3);
    // Narrowing the range pulls the stored 3 down to the new maximum of 1.
    c.setRange(ControlId::Combo_Startyear, -1, 1);
    EXPECT_EQ(c[ControlId::Combo_Startyear], 1);
}

TEST(Controls, FormDefaultsAndNames)
{
    Controls c;
    EXPECT_EQ(c[ControlId::trk_ungskog], 50);
    EXPECT_EQ(c[ControlId::trk_impediment], 0);
    EXPECT_EQ(c[ControlId::Trk_Slaktviktko], 165);
    EXPECT_EQ(c[ControlId::trk_slaktvikttjur], 185);
    EXPECT_EQ(Controls::find("Trk_vargmortalitet"), ControlId::Trk_vargmortalitet);
    EXPECT_FALSE(Controls::find("trk_nothing").has_value());
    // Looking up each control's name must return that same control, so no two controls may share a
    // name.
    for (int i = 0; i < ControlCount; ++i)
        EXPECT_EQ(Controls::find(Controls::info(static_cast<ControlId>(i)).name), static_cast<ControlId>(i));
}
