// The widgets of the main window: the upper diagram area, the two page controls and their
// pages. Every caption and hint comes from the core; every widget whose state the core keeps
// is registered so that render() can mirror it.

#include "ui/MainWindow.h"

#include "app/BarEditors.h"
#include "app/TargetHandlers.h"
#include "app/RuleHandlers.h"
#include "app/PredatorChart.h"
#include "app/SeasonStatistics.h"
#include "app/WindowHandlers.h"
#include "app/YearCharts.h"
#include "hunt/GoalsTable.h"
#include "ui/ChartView.h"
#include "ui/RuleDialog.h"
#include "ui/TextGridView.h"
#include "ui/UpDownButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ravik::ui {

using ravik::ChartId;
using ravik::ControlId;
using ravik::LabelId;
using ravik::WidgetId;

namespace {

// Converts a UTF-8 view to a QString using its explicit length, so the view need not end in a null
// character; every caption, hint and object name in this file passes through here.
QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<int>(s.size()));
}

// A page's content in a frameless scroll area: a page never clips what it holds, at any
// window size or text size.
QWidget* scrolled(QWidget* content)
{
    // The scroll area takes ownership of the content. With a resizable widget, the content
    // stretches to fill the viewport, and scroll bars appear only when the viewport is smaller
    // than the content's minimum size.
    auto* area = new QScrollArea;
    area->setWidget(content);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

// Installs a vertical layout on `w` with the same margin on all four sides and 3 pixels between
// items. The margin is 4 by default and 0 where a page sits flush.
QVBoxLayout* vbox(QWidget* w, int margin = 4)
{
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(margin, margin, margin, margin);
    l->setSpacing(3);
    return l;
}

// The image of a season button: a filled arrow, light when the button can be pressed and grey
// when it cannot.
QIcon seasonArrow(bool forward)
{
    // One 18 by 18 pixmap is drawn for each icon mode, so the button's enabled state alone picks
    // the light or the grey arrow. The forward arrow's tip is at x 16 and the backward arrow's tip
    // at x 2; both span y 2 to 16.
    QIcon icon;
    for (auto [mode, colour] : {std::pair{QIcon::Normal, QColor(235, 235, 235)},
                                std::pair{QIcon::Disabled, QColor(115, 115, 118)}}) {
        QPixmap image(18, 18);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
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
    // The hook is parented to the watched widget, so it is deleted together with that widget and
    // needs no other owner.
    PressHook(QWidget* widget, std::function<void()> pressed) : QObject(widget), m_pressed(std::move(pressed))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only left-button presses, double clicks and releases are taken. Every other event,
        // including keys and hover, goes on to the widget unchanged.
        const auto type = event->type();
        if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick &&
            type != QEvent::MouseButtonRelease)
            return false;
        // Another mouse button, or any press on a disabled widget, is passed through as usual, so
        // a disabled box neither calls `pressed` nor swallows anything.
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton ||
            !static_cast<QWidget*>(watched)->isEnabled())
            return false;
        // A press and a double click each call `pressed`, so the second click of a double click
        // counts as one more press; the release only ends the gesture.
        if (type != QEvent::MouseButtonRelease)
            m_pressed();
        // Returning true keeps every taken event from the widget, so it never toggles itself; only
        // a render of the core's value changes it.
        return true;
    }

private:
    std::function<void()> m_pressed;
};

} // namespace

// --- makers --------------------------------------------------------------------------------

QLabel* MainWindow::makeLabel(LabelId id)
{
    // The label starts empty and is stored under its id, so render() can write the core's text
    // into it. The object name also comes from the core.
    auto* l = new QLabel;
    l->setObjectName(text(ravik::labelName(id)));
    m_labels[static_cast<std::size_t>(id)] = l;
    return l;
}

QLabel* MainWindow::makeStatic(WidgetId id)
{
    // Caption and hint are read once here and never change afterwards. The label is kept under its
    // widget id, not among the value labels.
    auto* l = new QLabel(text(ravik::widgetText(id).caption));
    l->setObjectName(text(ravik::widgetName(id)));
    l->setToolTip(text(ravik::widgetText(id).hint));
    m_widgets[static_cast<std::size_t>(id)] = l;
    return l;
}

QLabel* MainWindow::captionOf(ControlId id)
{
    // A control without a caption gets no label: the function returns null and stores nothing.
    const ravik::FixedText& t = ravik::controlText(id);
    if (t.caption.empty())
        return nullptr;
    auto* l = new QLabel(text(t.caption));
    l->setToolTip(text(t.hint));
    m_captions[static_cast<std::size_t>(id)] = l;
    return l;
}

QSlider* MainWindow::makeSlider(ControlId id)
{
    auto* s = new QSlider(Qt::Horizontal);
    s->setObjectName(text(ravik::Controls::info(id).name));
    // Range and initial value come from the core's controls at build time. Every later value the
    // slider sends goes through dispatch to `userSet`, which decides what the control really
    // holds.
    s->setRange(m_ws.controls.min(id), m_ws.controls.max(id));
    s->setValue(m_ws.controls[id]);
    s->setToolTip(text(ravik::controlText(id).hint));
    // Keeps short sliders usable when a narrow page squeezes their grid column.
    s->setMinimumWidth(90);
    connect(s, &QSlider::valueChanged, this,
            [this, id](int v) { dispatch([&] { m_ws.controls.userSet(id, v); }); });
    m_controls[static_cast<std::size_t>(id)] = s;
    return s;
}

UpDownButtons* MainWindow::makeUpDown(ControlId id)
{
    auto* u = new UpDownButtons;
    u->setObjectName(text(ravik::Controls::info(id).name));
    u->setRange(m_ws.controls.min(id), m_ws.controls.max(id));
    // Unlike a slider, the up-down gets a step from the core, and only its `userChanged` signal is
    // forwarded to the core.
    u->setStep(ravik::controlStep(id));
    u->setValue(m_ws.controls[id]);
    u->setToolTip(text(ravik::controlText(id).hint));
    connect(u, &UpDownButtons::userChanged, this,
            [this, id](int v) { dispatch([&] { m_ws.controls.userSet(id, v); }); });
    m_controls[static_cast<std::size_t>(id)] = u;
    return u;
}

UpDownButtons* MainWindow::makeSpinButton(WidgetId id)
{
    // A spin button holds no value or range of its own. Each `stepped` direction goes to the
    // core's `SpinButtonClick`, and the id is also recorded in `m_buttons` beside the push
    // buttons.
    auto* u = new UpDownButtons;
    u->setObjectName(text(ravik::widgetName(id)));
    u->setToolTip(text(ravik::widgetText(id).hint));
    connect(u, &UpDownButtons::stepped, this,
            [this, id](int direction) { dispatch([&] { ravik::SpinButtonClick(m_ws, id, direction); }); });
    m_widgets[static_cast<std::size_t>(id)] = u;
    m_buttons.push_back(id);
    return u;
}

QCheckBox* MainWindow::makeCheckBox(ControlId id)
{
    // The box is created without a state; render() sets it from the core. A toggle is sent to the
    // core as 1 when on and 0 when off.
    auto* c = new QCheckBox(text(ravik::controlText(id).caption));
    c->setObjectName(text(ravik::Controls::info(id).name));
    c->setToolTip(text(ravik::controlText(id).hint));
    connect(c, &QCheckBox::toggled, this,
            [this, id](bool on) { dispatch([&] { m_ws.controls.userSet(id, on ? 1 : 0); }); });
    m_controls[static_cast<std::size_t>(id)] = c;
    return c;
}

QPushButton* MainWindow::makeButton(WidgetId id)
{
    auto* b = new QPushButton(text(ravik::widgetText(id).caption));
    b->setObjectName(text(ravik::widgetName(id)));
    b->setToolTip(text(ravik::widgetText(id).hint));
    // A caption of just "?" marks a help button. It is held at 26 pixels wide so it stays a small
    // square beside the control it belongs to.
    if (ravik::widgetText(id).caption == "?")
        b->setFixedWidth(26);
    // The id is captured by value, so each button's click reaches `ButtonClick` with its own id.
    connect(b, &QPushButton::clicked, this, [this, id] { dispatch([&] { ravik::ButtonClick(m_ws, id); }); });
    m_widgets[static_cast<std::size_t>(id)] = b;
    m_buttons.push_back(id);
    return b;
}

QGroupBox* MainWindow::makeGroup(WidgetId id)
{
    // Only the title is set here; the page that made the group lays out its content.
    auto* g = new QGroupBox(text(ravik::widgetText(id).caption));
    g->setObjectName(text(ravik::widgetName(id)));
    m_widgets[static_cast<std::size_t>(id)] = g;
    return g;
}

QWidget* MainWindow::makePanel(WidgetId id)
{
    // A plain widget registered under its id, so render() can reach the whole panel through one
    // entry.
    auto* p = new QWidget;
    p->setObjectName(text(ravik::widgetName(id)));
    m_widgets[static_cast<std::size_t>(id)] = p;
    return p;
}

ChartView* MainWindow::makeChart(ChartId id)
{
    auto* c = new ChartView;
    // The object name numbers the chart by its enum value plus one, so a value of 0 gives "Chart1"
    // and a value of 9 gives "Chart10".
    c->setObjectName(QStringLiteral("Chart%1").arg(static_cast<int>(id) + 1));
    m_charts[static_cast<std::size_t>(id)] = c;
    return c;
}

TextGridView* MainWindow::makeGrid(WidgetId id, int columns, int rows)
{
    // The grid gets its column and row counts at construction. Its column widths are asked of the
    // core each time, given the width on offer. The grid is listed both among the widgets and in
    // `m_grids`.
    auto* g = new TextGridView(columns, rows);
    g->setObjectName(text(ravik::widgetName(id)));
    g->setColumnWidths([id](int width) { return ravik::gridColumnWidths(id, width); });
    m_widgets[static_cast<std::size_t>(id)] = g;
    m_grids.emplace_back(id, g);
    return g;
}

// --- areas ---------------------------------------------------------------------------------

void MainWindow::buildUpperArea()
{
    // These charts and the progress panel are parented without any layout, so Qt does not place
    // them and their geometry has to be set by hand.
    m_leftPanel = new QWidget(m_client);
    for (ChartId id : {ChartId::Chart1, ChartId::Chart2, ChartId::Chart8, ChartId::Chart9})
        makeChart(id)->setParent(m_leftPanel);
    makeChart(ChartId::Chart5)->setParent(m_client);
    // A click on a series in Chart8's legend passes the core the series index and whether that
    // series is now shown.
    connect(chart(ChartId::Chart8), &ChartView::legendToggled, this, [this](int series, bool shown) {
        dispatch([&] { ravik::YearChartLegendClick(m_ws, series, shown); });
    });
    QWidget* progress = makePanel(WidgetId::ProgressPanel);
    progress->setParent(m_client);
    // The panel paints its own background, so whatever lies beneath it in the client area does not
    // show through.
    progress->setAutoFillBackground(true);
}

void MainWindow::buildPageControls()
{
    // Both page controls are sibling children of the client area. The model tabs are made later,
    // so they are stacked above the second page control wherever the two overlap.
    m_secondTabs = new QTabWidget(m_client);
    m_modelTabs = new QTabWidget(m_client);
    for (QTabWidget* t : {m_secondTabs, m_modelTabs}) {
        // Tabs keep their natural width and full text. When they do not fit, scroll buttons
        // appear, and fitTabs() may shrink the text a little.
        t->setDocumentMode(true);
        t->tabBar()->setExpanding(false);
        t->tabBar()->setDrawBase(false);
        t->tabBar()->setUsesScrollButtons(true);
        t->tabBar()->setElideMode(Qt::ElideNone);
    }
    const ravik::MainWindowState& v = m_ws.view;
    // Tab captions are taken from the core's page state at build time, in the core's page order.
    auto caption = [](const ravik::PageState& p) { return QString::fromStdString(p.caption); };

    // The order of each array must match the core's page enums, because the currentChanged
    // handlers below cast the tab index straight to SecondPage or ModelPage. The loops assume the
    // arrays hold SecondPageCount and ModelPageCount entries. Building this array also creates
    // `m_ruleDialog`, inside buildMalOchRegler.
    QWidget* second[] = {buildOmrade(), buildTeori(), buildMalOchRegler(), buildResultat()};
    for (int i = 0; i < ravik::SecondPageCount; ++i)
        m_secondTabs->addTab(second[i], caption(v.secondPages[static_cast<std::size_t>(i)]));
    QWidget* model[] = {buildJaga(),     buildMarkanvandning(), buildReproduktion(),
                        buildSlaktvikt(), buildDodlighet(),     buildRovdjur()};
    for (int i = 0; i < ravik::ModelPageCount; ++i)
        m_modelTabs->addTab(model[i], caption(v.modelPages[static_cast<std::size_t>(i)]));

    // Connected only after every tab is added, so the currentChanged signal that adding the first
    // tab emits never reaches the core during the build.
    connect(m_modelTabs, &QTabWidget::currentChanged, this, [this](int i) {
        dispatch([&] { ravik::SelectModelPage(m_ws, static_cast<ravik::ModelPage>(i)); });
    });
    connect(m_secondTabs, &QTabWidget::currentChanged, this, [this](int i) {
        dispatch([&] { ravik::SelectSecondPage(m_ws, static_cast<ravik::SecondPage>(i)); });
    });
}

// --- model pages ---------------------------------------------------------------------------

QWidget* MainWindow::buildJaga()
{
    auto* page = new QWidget;
    auto* layout = vbox(page);

    auto* boxes = new QHBoxLayout;
    for (ControlId id : {ControlId::chk_stats, ControlId::chk_save, ControlId::chk_biodata})
        boxes->addWidget(makeCheckBox(id));
    boxes->addStretch(1);
    // "Historiska data" warns when the mouse goes down on it, before it changes.
    new PressHook(checkBox(ControlId::chk_stats), [this] {
        dispatch([this] {
            ravik::chk_statsMouseDown(m_ws);
            // The new value is the inverse of what the core holds, not of the box's state: 1
            // becomes 0, and 0 becomes 1.
            m_ws.controls.userSet(ControlId::chk_stats, m_ws.controls[ControlId::chk_stats] != 0 ? 0 : 1);
        });
    });
    layout->addLayout(boxes);

    auto* body = new QHBoxLayout;
    auto* targets = new QGridLayout;
    targets->setVerticalSpacing(2);
    // Each entry is a title, the label showing the target's value, and the spin button that steps
    // it. Each entry takes two grid rows.
    const std::tuple<WidgetId, LabelId, WidgetId> spins[] = {
        {WidgetId::LTilldelning, LabelId::LSpinn_Avskjutning, WidgetId::SpinButton1},
        {WidgetId::LAndelTjur, LabelId::LSpinn_Tjurandel, WidgetId::SpinButton2},
        {WidgetId::LAndelKalv, LabelId::LSpinn_Kalvandel, WidgetId::SpinButton3},
    };
    // With three entries, the titles land on rows 0, 2 and 4 and the value rows on 1, 3 and 5. The
    // quota box then takes row 6, the season buttons row 7 and the clear button row 8, and row 9
    // takes the spare height.
    int row = 0;
    for (auto [title, value, spin] : spins) {
        QLabel* t = makeStatic(title);
        t->setStyleSheet(QStringLiteral("font-weight: bold;"));
        targets->addWidget(t, row++, 0, 1, 2);
        QLabel* l = makeLabel(value);
        l->setMinimumWidth(50);
        targets->addWidget(l, row, 0);
        targets->addWidget(makeSpinButton(spin), row++, 1);
    }
    targets->addWidget(makeCheckBox(ControlId::chk_kvotering), row++, 0, 1, 2);
    auto* seasons = new QHBoxLayout;
    // SpeedButton2 goes on the left with the backward arrow and SpeedButton1 on the right with the
    // forward arrow. The core's caption moves to the accessible name, so only the icon shows but
    // assistive tools still have a name.
    for (WidgetId id : {WidgetId::SpeedButton2, WidgetId::SpeedButton1}) {
        QPushButton* b = makeButton(id);
        b->setAccessibleName(b->text());
        b->setText(QString());
        b->setIcon(seasonArrow(id == WidgetId::SpeedButton1));
        b->setIconSize(QSize(18, 18));
        b->setMinimumWidth(40);
        seasons->addWidget(b);
    }
    targets->addLayout(seasons, row++, 0, 1, 2);
    targets->addWidget(makeButton(WidgetId::btn_rensa), row++, 0, 1, 2);
    targets->setRowStretch(row, 1);
    targets->setColumnStretch(0, 1);
    auto* column = new QWidget;
    column->setLayout(targets);
    // Caps the column at 125 pixels, so the targets grid beside it takes the rest of the row.
    column->setMaximumWidth(125);
    body->addWidget(column);

    TextGridView* grid = makeGrid(WidgetId::StringGrid2, ravik::TargetsGridColumns, ravik::TargetsGridRows);
    // Cells are read straight from the core's table whenever the grid asks, indexed column first,
    // then row.
    grid->setCellSource([this](int c, int r) {
        return m_ws.targets.TargetsGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    });
    // The first row and the first column stay as titles. Which other cells may be edited, and
    // which typed keys are let through, are both asked of the core.
    grid->setFixedTitles(true, true);
    grid->setEditing([this](int c, int r) { return ravik::StringGrid2CellEditable(m_ws, c, r); },
                     [](char32_t key) { return ravik::StringGrid2KeyAllowed(key); });
    connect(grid, &TextGridView::cellChosen, this,
            [this](int c, int r) { dispatch([&] { ravik::StringGrid2Click(m_ws, c, r); }); });
    // Each edit goes to the core as UTF-8 text, together with the cell's column and row.
    connect(grid, &TextGridView::textEdited, this, [this](int c, int r, const QString& typed) {
        dispatch([&] { ravik::StringGrid2SetEditText(m_ws, c, r, typed.toStdString()); });
    });
    body->addWidget(grid, 1);
    layout->addLayout(body, 1);
    return scrolled(page);
}

QWidget* MainWindow::buildMarkanvandning()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    // Chart and control panel share the row in a 3 to 2 ratio. The pages built by buildDodlighet
    // and buildRovdjur use the same split.
    layout->addWidget(makeChart(ChartId::Chart3), 3);

    QWidget* panel = makePanel(WidgetId::PanelMarkanvandning);
    auto* panelLayout = vbox(panel, 0);
    QGroupBox* areas = makeGroup(WidgetId::GroupArealer);
    auto* areasLayout = new QGridLayout(areas);
    int row = 0;
    // Each slider's caption goes in column 0 and the slider in column 1. The loop leaves `row` at
    // 3 for the constant's label, and the help button takes column 2 of the first row.
    for (ControlId id : {ControlId::trk_ungskog, ControlId::trk_impediment, ControlId::Trk_ungskogskonstant}) {
        areasLayout->addWidget(captionOf(id), row, 0);
        areasLayout->addWidget(makeSlider(id), row++, 1);
    }
    areasLayout->addWidget(makeLabel(LabelId::LUnskogskonstant), row++, 0, 1, 2);
    areasLayout->addWidget(makeButton(WidgetId::btn_helpArealer), 0, 2);
    panelLayout->addWidget(areas);

    QGroupBox* quality = makeGroup(WidgetId::GroupKvalitet);
    auto* qualityLayout = new QGridLayout(quality);
    // Unlike the sliders above, this one gets no caption label; its help button sits beside it on
    // the same row.
    qualityLayout->addWidget(makeSlider(ControlId::Trk_barkraftovrig), 0, 0);
    qualityLayout->addWidget(makeButton(WidgetId::btn_helpKvalitet), 0, 1);
    qualityLayout->addWidget(makeLabel(LabelId::LBarkraftovrigmark), 1, 0, 1, 2);
    QLabel* change = makeLabel(LabelId::LAlgbonitetChange);
    qualityLayout->addWidget(change, 2, 0, 1, 2);
    panelLayout->addWidget(quality);
    panelLayout->addStretch(1);
    layout->addWidget(panel, 2);
    return page;
}

QWidget* MainWindow::buildReproduktion()
{
    auto* page = new QWidget;
    auto* layout = vbox(page);
    ChartView* fecundity = makeChart(ChartId::Chart6);
    // Only the bar position and the button are used; the chart's second value is ignored.
    connect(fecundity, &ChartView::pressed, this, [this](double position, double, bool left) {
        dispatch([&] {
            // The position is truncated toward zero to a bar index, so a press at 2.7 goes to bar
            // 2.
            ravik::FecundityBarClick(m_ws, static_cast<int>(position),
                                     left ? ravik::MouseButton::Left : ravik::MouseButton::Right);
        });
    });
    layout->addWidget(fecundity, 1);

    QWidget* panel = makePanel(WidgetId::PanelReproduktion);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeStatic(WidgetId::LCaptionSexratio));
    row->addWidget(makeSlider(ControlId::trk_sexratio), 1);
    row->addWidget(makeLabel(LabelId::LSexratio));
    row->addSpacing(12);
    row->addWidget(makeCheckBox(ControlId::chk_fekunditet));
    layout->addWidget(panel);
    return page;
}

QWidget* MainWindow::buildSlaktvikt()
{
    auto* page = new QWidget;
    auto* layout = vbox(page);
    ChartView* weights = makeChart(ChartId::Chart4);
    connect(weights, &ChartView::pressed, this, [this](double position, double offset, bool left) {
        // Two bars share each age: the females' on the left half, the males' on the right.
        const int series = offset < 0 ? 0 : 1;
        dispatch([&] {
            // The age is the truncated position, so a press at position 4.6 with offset -0.2
            // reaches WeightBarClick as series 0, age 4.
            ravik::WeightBarClick(m_ws, series, static_cast<int>(position),
                                  left ? ravik::MouseButton::Left : ravik::MouseButton::Right);
        });
    });
    layout->addWidget(weights, 1);

    QWidget* panel = makePanel(WidgetId::PanelSlaktvikt);
    // Two matching columns, each stacking a caption, a slider and its value label from top to
    // bottom.
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(makeStatic(WidgetId::LCaptionSlaktviktko), 0, 0);
    grid->addWidget(makeSlider(ControlId::Trk_Slaktviktko), 1, 0);
    grid->addWidget(makeLabel(LabelId::LSlaktviktkonstko), 2, 0);
    grid->addWidget(makeStatic(WidgetId::LCaptionSlaktvikttjur), 0, 1);
    grid->addWidget(makeSlider(ControlId::trk_slaktvikttjur), 1, 1);
    grid->addWidget(makeLabel(LabelId::LSlaktviktkonsttjur), 2, 1);
    layout->addWidget(panel);
    return page;
}

QWidget* MainWindow::buildDodlighet()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(makeChart(ChartId::Chart7), 3);

    QWidget* panel = makePanel(WidgetId::PanelDodlighet);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(6);
    // The up-downs take column 1 and their value labels column 2, leaving column 0 empty on these
    // rows. The help button shares row 0 in column 3.
    int row = 0;
    // The labels beside the bull and female up-downs are their captions too ("Tjur", then the rate).
    for (auto [id, value] : {std::pair{ControlId::trk_tjurdodlighet, LabelId::LTjurdodlighet},
                             std::pair{ControlId::trk_kododlighet, LabelId::LKododlighet}}) {
        grid->addWidget(makeUpDown(id), row, 1);
        grid->addWidget(makeLabel(value), row++, 2);
    }
    grid->addWidget(makeButton(WidgetId::btn_helpDodlighet), 0, 3);

    // The calves' group spans all four columns on row 2, with two captioned up-downs side by side
    // and one label under both.
    QGroupBox* calves = makeGroup(WidgetId::GroupKalvdodlighet);
    auto* calvesLayout = new QGridLayout(calves);
    calvesLayout->addWidget(captionOf(ControlId::Trk_kalvdodlighetsommar), 0, 0);
    calvesLayout->addWidget(makeUpDown(ControlId::Trk_kalvdodlighetsommar), 1, 0);
    calvesLayout->addWidget(captionOf(ControlId::Trk_Kalvdodlighetvinter), 0, 1);
    calvesLayout->addWidget(makeUpDown(ControlId::Trk_Kalvdodlighetvinter), 1, 1);
    calvesLayout->addWidget(makeLabel(LabelId::LKalvdodlighet), 2, 0, 1, 2);
    grid->addWidget(calves, row++, 0, 1, 4);

    // The last up-down and its label take row 3 and the help button row 4. Row 5 takes the spare
    // height, and column 2 takes the spare width.
    grid->addWidget(makeUpDown(ControlId::trk_korisk), row, 1);
    grid->addWidget(makeLabel(LabelId::LKorisk), row++, 2);
    grid->addWidget(makeButton(WidgetId::btn_helpHalsa), row++, 3);
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(2, 1);
    // Only the control panel scrolls; the chart beside it keeps its share of the width.
    layout->addWidget(scrolled(panel), 2);
    return page;
}

QWidget* MainWindow::buildRovdjur()
{
    auto* page = new QWidget;
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    // Wolves are drawn with the left button, bears with the right.
    ChartView* predators = makeChart(ChartId::Chart10);
    // Drawing mode makes the chart emit the three draw signals connected below.
    predators->setDrawing(true);
    // Shared by the press and release handlers, so both map the button the same way.
    auto button = [](bool left) { return left ? ravik::MouseButton::Left : ravik::MouseButton::Right; };
    // The core gets the x position with both the wolf and the bear values at every press and move,
    // plus the button on press.
    connect(predators, &ChartView::drawPressed, this, [this, button](bool left, double x, double wolves, double bears) {
        dispatch([&] { ravik::PredatorChartMouseDown(m_ws, button(left), x, wolves, bears); });
    });
    connect(predators, &ChartView::drawMoved, this, [this](double x, double wolves, double bears) {
        dispatch([&] { ravik::PredatorChartMouseMove(m_ws, x, wolves, bears); });
    });
    // The release carries only the button.
    connect(predators, &ChartView::drawReleased, this,
            [this, button](bool left) { dispatch([&] { ravik::PredatorChartMouseUp(m_ws, button(left)); }); });
    layout->addWidget(predators, 3);

    QWidget* panel = makePanel(WidgetId::PanelRovdjur);
    auto* column = vbox(panel, 0);
    for (auto [id, value] : {std::pair{ControlId::Trk_vargmortalitet, LabelId::LVargmortalitet},
                             std::pair{ControlId::Trk_bjornmortalitet, LabelId::LBjornmortalitet}}) {
        // Captions wrap, so the long ones fit the narrow panel.
        QLabel* caption = captionOf(id);
        caption->setWordWrap(true);
        column->addWidget(caption);
        auto* row = new QHBoxLayout;
        row->addWidget(makeUpDown(id));
        row->addWidget(makeLabel(value), 1);
        column->addLayout(row);
    }
    column->addWidget(makeButton(WidgetId::btn_helpRovdjur));
    column->addStretch(1);
    layout->addWidget(scrolled(panel), 2);
    return page;
}

// --- second page control -------------------------------------------------------------------

QWidget* MainWindow::buildOmrade()
{
    // The panel itself is registered as PanelOmrade; the scroll area around it is not, so render()
    // reaches the panel and not its frame.
    QWidget* panel = makePanel(WidgetId::PanelOmrade);
    auto* layout = vbox(panel);
    QLabel* area = makeLabel(LabelId::LOmrade);
    area->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(area);

    auto* start = new QHBoxLayout;
    start->addWidget(makeStatic(WidgetId::LStartar));
    // The start-year box is made without a maker and registered by hand under Combo_Startyear. No
    // entries are added here, and the core receives the selected index, not the entry's text.
    auto* years = new QComboBox;
    years->setObjectName(QStringLiteral("Combo_Startyear"));
    years->setMinimumWidth(70);
    connect(years, &QComboBox::currentIndexChanged, this, [this](int i) {
        dispatch([&] { m_ws.controls.userSet(ControlId::Combo_Startyear, i); });
    });
    m_controls[static_cast<std::size_t>(ControlId::Combo_Startyear)] = years;
    start->addWidget(years);
    start->addWidget(makeButton(WidgetId::btn_nykalib));
    start->addWidget(makeButton(WidgetId::btn_helpOmrade));
    start->addStretch(1);
    layout->addLayout(start);

    // Four columns and six rows, all read from the core's area grid. The grid takes the page's
    // spare height.
    TextGridView* grid = makeGrid(WidgetId::StringGrid6, 4, 6);
    grid->setCellSource([this](int c, int r) { return m_ws.view.areaGrid.cell(c, r); });
    layout->addWidget(grid, 1);

    auto* adjust = new QGridLayout;
    // Six cells in one row, holding a title, a spin button and a value label twice. Column 6
    // stretches, so these cells stay packed to the left.
    adjust->addWidget(makeStatic(WidgetId::LJusteraReproduktion), 0, 0);
    adjust->addWidget(makeSpinButton(WidgetId::Spin_density), 0, 1);
    adjust->addWidget(makeLabel(LabelId::Lwinterdensity), 0, 2);
    adjust->addWidget(makeStatic(WidgetId::LJusteraSommarstam), 0, 3);
    adjust->addWidget(makeSpinButton(WidgetId::Spin_algbonitet), 0, 4);
    adjust->addWidget(makeLabel(LabelId::LAlgbonitet), 0, 5);
    adjust->setColumnStretch(6, 1);
    layout->addLayout(adjust);

    auto* expert = new QHBoxLayout;
    expert->addWidget(makeCheckBox(ControlId::chk_simbonitet));
    expert->addWidget(makeCheckBox(ControlId::chk_trimming));
    expert->addStretch(1);
    layout->addLayout(expert);
    return scrolled(panel);
}

QWidget* MainWindow::buildTeori()
{
    auto* page = new QWidget;
    auto* layout = vbox(page);

    QWidget* upper = makePanel(WidgetId::PanelTeoriUpper);
    auto* groups = new QHBoxLayout(upper);
    groups->setContentsMargins(0, 0, 0, 0);

    QGroupBox* compute = makeGroup(WidgetId::GroupBerakna);
    auto* computeLayout = new QVBoxLayout(compute);
    computeLayout->setSpacing(2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(makeButton(WidgetId::btn_berakna));
    buttons->addWidget(makeButton(WidgetId::btn_jaktareal));
    computeLayout->addLayout(buttons);
    // In both groups, each value label sits above the slider it belongs to.
    for (auto [id, value] :
         {std::pair{ControlId::trk_harvest, LabelId::LHarvest}, std::pair{ControlId::trk_reprod, LabelId::Lreprod}}) {
        computeLayout->addWidget(makeLabel(value));
        computeLayout->addWidget(makeSlider(id));
    }
    computeLayout->addStretch(1);
    groups->addWidget(compute, 1);

    QGroupBox* set = makeGroup(WidgetId::GroupStallIn);
    auto* setLayout = new QVBoxLayout(set);
    setLayout->setSpacing(2);
    for (auto [id, value] : {std::pair{ControlId::Trk_density, LabelId::LDensityset},
                             std::pair{ControlId::Trk_tjurandel, LabelId::LTjurandel},
                             std::pair{ControlId::Trk_Kalvskytte, LabelId::LKalvandel}}) {
        setLayout->addWidget(makeLabel(value));
        setLayout->addWidget(makeSlider(id));
    }
    // These two sliders have a fixed caption above them instead of a value label.
    setLayout->addWidget(makeStatic(WidgetId::LEtiskKalvjakt));
    setLayout->addWidget(makeSlider(ControlId::trk_kviga));
    setLayout->addWidget(makeStatic(WidgetId::LTaggbegransning));
    setLayout->addWidget(makeSlider(ControlId::trk_taggar));
    setLayout->addWidget(makeLabel(LabelId::LDensityreal));
    setLayout->addStretch(1);
    groups->addWidget(set, 1);
    layout->addWidget(upper);

    QLabel* title = makeStatic(WidgetId::LSummaryTitle);
    title->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(title);
    TextGridView* grid = makeGrid(WidgetId::StringGrid1, 4, 8);
    grid->setCellSource([this](int c, int r) { return m_ws.view.summaryGrid.cell(c, r); });
    grid->setShowGrid(false);
    // Eight rows at 17 pixels each give a floor of 136 pixels, so the summary keeps all its rows
    // even on a short page; the scroll area supplies the rest.
    grid->setMinimumHeight(8 * 17);
    layout->addWidget(grid, 1);
    return scrolled(page);
}

QWidget* MainWindow::buildMalOchRegler()
{
    auto* page = new QWidget;
    auto* layout = vbox(page, 0);
    layout->setSpacing(4);
    TextGridView* goals = makeGrid(WidgetId::Stringgrid5, 4, 8);
    goals->setCellSource([this](int c, int r) {
        return m_ws.goals.GoalsGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    });
    goals->setFixedTitles(true, true);
    // Which cells can be selected comes from the core. Typed keys are checked against the core's
    // current decimal separator, so the allowed separator follows that setting.
    goals->setEditing([](int c, int r) { return ravik::Stringgrid5CanSelect(c, r); }, [this](char32_t key) {
        return ravik::Stringgrid5KeyAllowed(key, m_ws.view.decimalSeparator);
    });
    // The "Nuläge" cell of a goal that is not met.
    goals->setMarked([this](int c, int r) {
        // Only column 2 is ever marked, and only on rows the core finds unmet, judged with the
        // same decimal separator.
        return c == 2 && ravik::goalUnmet(m_ws.goals, r, m_ws.view.decimalSeparator);
    });
    connect(goals, &TextGridView::cellChosen, this,
            [this](int c, int r) { dispatch([&] { ravik::Stringgrid5Click(m_ws, c, r); }); });
    connect(goals, &TextGridView::textEdited, this, [this](int c, int r, const QString& typed) {
        // Edits go to the workspace's goals alone, not to the whole workspace as the click
        // handler's do.
        dispatch([&] { ravik::Stringgrid5SetEditText(m_ws.goals, c, r, typed.toStdString()); });
    });
    // Enter reaches the core with no cell position, only the workspace; the grid's column and row
    // are dropped.
    connect(goals, &TextGridView::enterPressed, this,
            [this](int, int) { dispatch([&] { ravik::Stringgrid5KeyEnter(m_ws); }); });
    layout->addWidget(goals);
    TextGridView* rules = makeGrid(WidgetId::StringGrid3, 3, 5);
    rules->setCellSource([this](int c, int r) {
        return m_ws.rules.RulesGrid[static_cast<std::size_t>(c)][static_cast<std::size_t>(r)];
    });
    rules->setFixedTitles(true, true);
    // QTableWidget's cellPressed reports the row first, but the core takes the column first, so
    // the arguments are swapped. A press on row 2, column 1 reaches StringGrid3SelectCell as (1,
    // 2).
    connect(rules, &QTableWidget::cellPressed, this,
            [this](int row, int column) { dispatch([&] { ravik::StringGrid3SelectCell(m_ws, column, row); }); });
    layout->addWidget(rules, 1);
    // The dialog gets a callback that routes its core calls through dispatch, so they share the
    // window's guard, redraw and timer handling. The window owns the dialog as its parent.
    m_ruleDialog = new RuleDialog(m_ws, [this](const std::function<void()>& call) { dispatch(call); }, this);
    return page;
}

QWidget* MainWindow::buildResultat()
{
    auto* page = new QWidget;
    auto* layout = vbox(page, 0);
    TextGridView* table = makeGrid(WidgetId::Tabell_utv, 5, 11);
    // Five columns and eleven rows from the core's evaluation grid, with a title row and a title
    // column.
    table->setCellSource([this](int c, int r) { return m_ws.view.evaluationGrid.cell(c, r); });
    table->setFixedTitles(true, true);
    // The longest row titles take two lines rather than being cut.
    table->setWordWrap(true);
    layout->addWidget(table);
    return page;
}

} // namespace ravik::ui
