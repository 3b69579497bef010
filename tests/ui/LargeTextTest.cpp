// "Stor text" at the window's designed size, in whatever font this machine draws with: the
// texts of every grid show whole (the area's statistics and the goals among them), and the window
// "Prognos med osäkerhet" follows the text height.
#include "WindowFixture.h"

#include "app/area/AreaImport.h"
#include "app/state/Workspace.h"
#include "support/AreaSession.h"
#include "ui/OutlookWindow.h"
#include "ui/TextGridView.h"

#include <QAction>
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <string>
#include <vector>

using namespace ravik;
using ravik::ui::OutlookWindow;
using ravik::ui::TextGridView;
using ravik::ui::test::waitFor;
using ravik::ui::test::WindowFixture;

namespace {

// The texts of a grid that its cells do not show whole, each with the room it needs and has. A
// grid that wraps its texts may take more lines, as many as its row's height holds.
std::vector<std::string> cutTexts(const TextGridView& grid)
{
    std::vector<std::string> cut;
    for (int r = 0; r < grid.rowCount(); ++r)
        for (int c = 0; c < grid.columnCount(); ++c) {
            const QTableWidgetItem* it = grid.item(r, c);
            if (!it || it->text().isEmpty())
                continue;
            const QFont font = it->data(Qt::FontRole).isValid() ? it->font().resolve(grid.font()) : grid.font();
            const QFontMetrics metrics(font);
            const int needed = grid.sizeHintForIndex(grid.model()->index(r, c)).width();
            const int width = grid.columnWidth(c);
            bool whole = needed <= width;
            if (!whole && grid.wordWrap()) {
                // The cell's margins are what its size takes beyond the text.
                const int margins = needed - metrics.horizontalAdvance(it->text());
                const QRect lines =
                    metrics.boundingRect(QRect(0, 0, width - margins, 10000), Qt::TextWordWrap, it->text());
                whole = lines.width() <= width - margins && lines.height() <= grid.rowHeight(r);
            }
            if (!whole)
                cut.push_back(it->text().toStdString() + " (" + std::to_string(needed) + " px, has " +
                              std::to_string(width) + ")");
        }
    return cut;
}

} // namespace

TEST_F(WindowFixture, EveryGridTextShowsWholeWithAndWithoutLargeText)
{
    // An area, so that its statistics show on the page "Område" (the import alone, without the
    // estimations it starts).
    test::FakeServer server;
    t.ws.infoFlags.fill(0);
    t.ws.serverGet = server.source();
    ASSERT_TRUE(LoadAreaNames(t.ws));
    for (WidgetId id : {WidgetId::btn_nykalib, WidgetId::btn_berakna})
        t.ws.view.hooks.buttonActions[static_cast<std::size_t>(id)] = nullptr;
    NyttOmrade(t.ws, 1, 0);
    t.ws.timers.advanceTo(t.ws.timers.now() + 3000);
    ASSERT_TRUE(settle());
    QTest::keyClick(window.get(), Qt::Key_F8); // every page

    for (bool large : {false, true}) {
        SCOPED_TRACE(large ? "Stor text" : "normal text");
        if (view().LargeText != large)
            QTest::keyClick(window.get(), Qt::Key_F2);
        ASSERT_EQ(view().LargeText, large);
        for (QTabWidget* tabs : {window->secondPages(), window->modelPages()})
            for (int i = 0; i < tabs->count(); ++i) {
                if (!tabs->isTabVisible(i))
                    continue;
                tabs->setCurrentIndex(i);
                waitFor([] { return false; }, 50);
                for (const TextGridView* grid : tabs->widget(i)->findChildren<TextGridView*>()) {
                    if (!grid->isVisible())
                        continue;
                    EXPECT_EQ(cutTexts(*grid), std::vector<std::string>{})
                        << tabs->tabText(i).toStdString() << ", " << grid->objectName().toStdString();
                }
            }
    }
}

// Checked before the window opens, unchecked and checked again while it is open.
TEST_F(WindowFixture, TheOutlookWindowFollowsLargeText)
{
    const int own = QFontInfo(QApplication::font()).pixelSize();
    QTest::keyClick(window.get(), Qt::Key_F2);
    window->outlookAction()->trigger();
    OutlookWindow* w = window->outlookWindow();
    ASSERT_TRUE(w);
    const auto pixels = [w] { return QFontInfo(w->areaLabel()->font()).pixelSize(); };
    for (const int expected : {15, own, 15}) {
        EXPECT_TRUE(waitFor([&] { return pixels() == expected; })) << pixels() << ", not " << expected;
        EXPECT_EQ(QFontInfo(w->startButton()->font()).pixelSize(), expected);
        QTest::keyClick(window.get(), Qt::Key_F2);
    }
    w->close();
}
