/*
 * Lays out the page of JagaPage: a row of check boxes, then a column of three labelled spin
 * buttons with the chk_kvotering box, two season arrows and btn_rensa, and the targets grid beside
 * that column. Every change a person makes goes through the PageWidgets dispatch into the core.
 * The grid reads its cells and which of them can be edited from the window state each time it
 * draws. The chk_stats box has its left clicks taken over, so the core's press handler runs in
 * place of the box toggling itself.
 */
#include "ui/pages/JagaPage.h"

#include "ui/DarkTheme.h"
#include "app/seasons/SeasonStatistics.h"
#include "app/seasons/TargetHandlers.h"
#include "app/state/Workspace.h"
#include "ui/TextGridView.h"
#include "ui/UpDownButtons.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace ravik::ui {

using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

namespace {

// The image of a season button: a filled arrow, light when the button can be pressed and grey
// when it cannot.
QIcon seasonArrow(bool forward)
{
    QIcon icon;
    // Normal and disabled pixmaps, so a disabled season button shows the grey arrow without
    // further code.
    for (auto [mode, colour] : {std::pair{QIcon::Normal, QColor(235, 235, 235)},
                                std::pair{QIcon::Disabled, DisabledArrow}}) {
        QPixmap image(18, 18);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        // The forward arrow points right with its tip at (16, 9); the backward one mirrors it with
        // its tip at (2, 9), both inside the 18 × 18 pixmap.
        const QPolygonF arrow = forward ? QPolygonF{{4, 2}, {16, 9}, {4, 16}} : QPolygonF{{14, 2}, {2, 9}, {14, 16}};
        p.drawPolygon(arrow);
        p.end();
        icon.addPixmap(image, mode);
    }
    return icon;
}

// Takes the left button's presses on a widget and calls `pressed` in their place, before the
// widget changes: a message shown there cannot swallow the click, and the widget changes only
// as the core sets it.
class PressHook : public QObject
{
public:
    // Parented to the widget, so the hook is destroyed with it.
    PressHook(QWidget* widget, std::function<void()> pressed) : QObject(widget), m_pressed(std::move(pressed))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        // Other buttons, and any click on a disabled widget, pass through untouched.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton ||
            !static_cast<QWidget*>(watched)->isEnabled())
            return false;
        // A press and the second press of a double click each call pressed, so two quick clicks
        // call it twice; the release is eaten as well, since a check box toggles on release.
        if (type != QEvent::MouseButtonRelease)
            m_pressed();
        return true;
    }

private:
    std::function<void()> m_pressed;
};

QHBoxLayout* checkBoxes(PageWidgets& widgets)
{
    auto* boxes = new QHBoxLayout;
    for (ControlId id : {ControlId::chk_stats, ControlId::chk_save, ControlId::chk_biodata})
        boxes->addWidget(widgets.makeCheckBox(id));
    boxes->addStretch(1);
    // "Historiska data" warns when the mouse goes down on it, before it changes.
    new PressHook(widgets.control(ControlId::chk_stats), [&widgets] {
        widgets.dispatch()([](ravik::Workspace& ws) { ravik::chk_statsPress(ws); });
    });
    return boxes;
}

QWidget* targetsColumn(PageWidgets& widgets)
{
    auto* targets = new QGridLayout;
    targets->setVerticalSpacing(2);
    // Each entry takes two rows, a bold title above its value label and spin button, so the three
    // fill rows 0 to 5. The check box then takes row 6, the season arrows row 7 and btn_rensa row
    // 8, and row 9 takes the spare height.
    const std::tuple<WidgetId, LabelId, WidgetId> spins[] = {
        {WidgetId::LTilldelning, LabelId::LSpinn_Avskjutning, WidgetId::SpinButton1},
        {WidgetId::LAndelTjur, LabelId::LSpinn_Tjurandel, WidgetId::SpinButton2},
        {WidgetId::LAndelKalv, LabelId::LSpinn_Kalvandel, WidgetId::SpinButton3},
    };
    int row = 0;
    for (auto [title, value, spin] : spins) {
        QLabel* t = widgets.makeStatic(title);
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
        targets->addWidget(t, row++, 0, 1, 2);
        QLabel* l = widgets.makeLabel(value);
        l->setMinimumWidth(50);
        targets->addWidget(l, row, 0);
        targets->addWidget(widgets.makeSpinButton(spin), row++, 1);
    }
    targets->addWidget(widgets.makeCheckBox(ControlId::chk_kvotering), row++, 0, 1, 2);
    auto* seasons = new QHBoxLayout;
    // SpeedButton2 comes first and gets the backward arrow; SpeedButton1 gets the forward one.
    for (WidgetId id : {WidgetId::SpeedButton2, WidgetId::SpeedButton1}) {
        QPushButton* b = widgets.makeButton(id);
        // The text moves to the accessible name before it is cleared, so the button that shows
        // only an icon still has a name.
        b->setAccessibleName(b->text());
        b->setText(QString());
        b->setIcon(seasonArrow(id == WidgetId::SpeedButton1));
        b->setIconSize(QSize(18, 18));
        b->setMinimumWidth(40);
        seasons->addWidget(b);
    }
    targets->addLayout(seasons, row++, 0, 1, 2);
    targets->addWidget(widgets.makeButton(WidgetId::btn_rensa), row++, 0, 1, 2);
    targets->setRowStretch(row, 1);
    targets->setColumnStretch(0, 1);
    auto* column = new QWidget;
    column->setLayout(targets);
    // As wide as its captions at the present text size, and no wider: the grid takes the rest.
    column->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    return column;
}

TextGridView* targetsGrid(const ravik::MainWindowState& state, PageWidgets& widgets)
{
    TextGridView* grid = widgets.makeGrid(WidgetId::StringGrid2, ravik::TargetsGridColumns, ravik::TargetsGridRows);
    // Cells are read from state on each request, so state must outlive the grid.
    grid->setCellSource([&state](int c, int r) { return state.targetsGrid.cell(c, r); });
    grid->setFixedTitles(true, true);
    grid->setEditing(
        [&state](int c, int r) {
            // The editability table is indexed by column first, then by row.
            return state.targetsEditable[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
        },
        [](char32_t key) { return ravik::StringGrid2KeyAllowed(key); });
    const Dispatch& dispatch = widgets.dispatch();
    // Each lambda holds its own copy of dispatch, so it does not rely on the reference from
    // widgets.dispatch() staying valid.
    QObject::connect(grid, &TextGridView::cellChosen, grid, [dispatch](int c, int r) {
        dispatch([&](ravik::Workspace& ws) { ravik::StringGrid2Click(ws, c, r); });
    });
    QObject::connect(grid, &TextGridView::textEdited, grid, [dispatch](int c, int r, const QString& typed) {
        dispatch([&](ravik::Workspace& ws) { ravik::StringGrid2SetEditText(ws, c, r, typed.toStdString()); });
    });
    return grid;
}

} // namespace

JagaPage::JagaPage(const ravik::MainWindowState& state, PageWidgets& widgets)
{
    auto* content = new QWidget;
    auto* layout = pageColumn(content);
    layout->addLayout(checkBoxes(widgets));
    auto* body = new QHBoxLayout;
    body->addWidget(targetsColumn(widgets));
    // Stretch 1 gives the grid all the width the targets column does not take.
    body->addWidget(targetsGrid(state, widgets), 1);
    layout->addLayout(body, 1);
    fillWithScrolled(this, content);
}

} // namespace ravik::ui
