// The dark look: a menu's tick boxes stand out from the menu, ticked or not, and so do the
// choices of a group.
#include <QAction>
#include <QActionGroup>
#include <QImage>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The relative luminance of WCAG 2.
double luminance(QColor c)
{
    const auto channel = [](double v) {
        v /= 255;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double contrast(QColor a, QColor b)
{
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

} // namespace

TEST(DarkTheme, AMenusTickBoxesStandOutFromTheMenu)
{
    // The test program runs in the dark look, as the program does.
    QMenu menu;
    QAction* ticked = menu.addAction("Demografi");
    ticked->setCheckable(true);
    ticked->setChecked(true);
    QAction* unticked = menu.addAction("Medelålder");
    unticked->setCheckable(true);
    // A choice of a group, as the menu "Visa" has them.
    QActionGroup group(&menu);
    QAction* chosen = group.addAction("Älgtäthet och Avskjutning");
    QAction* other = group.addAction("Dödlighet");
    for (QAction* a : {chosen, other}) {
        a->setCheckable(true);
        menu.addAction(a);
    }
    chosen->setChecked(true);
    menu.adjustSize();
    const QImage image = menu.grab().toImage();
    const QColor background = menu.palette().color(QPalette::Window);
    for (QAction* action : {ticked, unticked, chosen, other}) {
        // The box stands left of the text, within the row's first 24 pixels.
        const QRect row = menu.actionGeometry(action);
        double most = 0;
        for (int y = row.top(); y <= row.bottom(); ++y)
            for (int x = row.left(); x < row.left() + 24; ++x)
                most = std::max(most, contrast(image.pixelColor(x, y), background));
        EXPECT_GE(most, 2.5) << action->text().toStdString();
    }
}
