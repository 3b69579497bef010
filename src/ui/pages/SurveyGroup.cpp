#include "ui/pages/SurveyGroup.h"

#include "app/area/SurveyTableEdit.h"
#include "app/state/Workspace.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace ravik::ui {

namespace {

// The methods in the order of the dialog's list.
constexpr ravik::SurveyMethod Methods[] = {ravik::SurveyMethod::Aerial, ravik::SurveyMethod::PelletGroup,
                                           ravik::SurveyMethod::Other};

QLineEdit* entryField(const char* name, const QString& hint)
{
    auto* field = new QLineEdit;
    field->setObjectName(QString::fromLatin1(name));
    field->setPlaceholderText(hint);
    // Wide enough for the whole hint: a cut-off example ("… eller 7–…") tells the user nothing.
    field->setMinimumWidth(field->fontMetrics().horizontalAdvance(hint) + 24);
    return field;
}

// A table that asks for no more height than its minimum, so that the page, whose word-wrapped
// area name makes it lay out height for width, fits a small screen without scrolling; the page's
// stretch gives it the rest.
class SurveyTable : public QTableWidget
{
public:
    SurveyTable() : QTableWidget(0, 5) {}
    QSize sizeHint() const override { return {QTableWidget::sizeHint().width(), minimumHeight()}; }
};

} // namespace

SurveyEntryDialog::SurveyEntryDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("NyInventering"));
    setWindowTitle(QStringLiteral("Ny inventering"));
    m_year = entryField("InventeringAr", QStringLiteral("t.ex. 2020"));
    m_density = entryField("InventeringTathet", QStringLiteral("efter jakt, t.ex. 9,5"));
    m_spread = entryField("InventeringCV", QStringLiteral("t.ex. 20 %, 0,2 eller 7–12"));
    m_method = new QComboBox;
    m_method->setObjectName(QStringLiteral("InventeringMetod"));
    for (ravik::SurveyMethod m : Methods)
        m_method->addItem(QString::fromUtf8(ravik::SurveyMethodName(m)));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("År:"), m_year);
    form->addRow(QStringLiteral("Älgar per 1000 ha:"), m_density);
    form->addRow(QStringLiteral("CV eller 95 %-intervall:"), m_spread);
    form->addRow(QStringLiteral("Metod:"), m_method);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Lägg till"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Avbryt"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

ravik::SurveyEntry SurveyEntryDialog::entry() const
{
    return {m_year->text().toStdString(), m_density->text().toStdString(), m_spread->text().toStdString(),
            Methods[std::max(0, m_method->currentIndex())]};
}

void SurveyEntryDialog::setEntry(const ravik::SurveyEntry& entry)
{
    m_year->setText(QString::fromStdString(entry.year));
    m_density->setText(QString::fromStdString(entry.density));
    m_spread->setText(QString::fromStdString(entry.spread));
    for (int i = 0; i < static_cast<int>(std::size(Methods)); ++i)
        if (Methods[i] == entry.method)
            m_method->setCurrentIndex(i);
}

SurveyGroup::SurveyGroup(Dispatch dispatch) : m_dispatch(std::move(dispatch))
{
    setObjectName(QStringLiteral("GroupInventeringar"));
    m_table = new SurveyTable;
    m_table->setObjectName(QStringLiteral("TabellInventeringar"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("År"), QStringLiteral("Älgar/1000 ha"), QStringLiteral("CV"),
                                        QStringLiteral("Metod"), QStringLiteral("Källa")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    m_table->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);
    m_table->setToolTip(QStringLiteral("Källa \"Dataserver\" (kursiv): länsstyrelsens inventering från dataservern. "
                                       "En egen inventering samma år och med samma metod ersätter den."));

    m_add = new QPushButton(QStringLiteral("Lägg till …"));
    m_add->setObjectName(QStringLiteral("btn_laggtillInventering"));
    m_remove = new QPushButton(QStringLiteral("Ta bort"));
    m_remove->setObjectName(QStringLiteral("btn_tabortInventering"));
    m_remove->setToolTip(QStringLiteral("Tar bort den markerade inventeringen"));
    connect(m_add, &QPushButton::clicked, this, [this] { add(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { remove(); });

    // The table with its caption and its two buttons beside it, so that neither takes height of
    // its own from the statistics above on a small screen.
    auto* caption = new QLabel(QStringLiteral("Inventeringar"));
    caption->setObjectName(QStringLiteral("LInventeringar"));
    caption->setStyleSheet(QStringLiteral("font-weight: bold;"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    grid->addWidget(m_table, 0, 0, 3, 1);
    grid->addWidget(caption, 0, 1, 1, 2);
    grid->addWidget(m_add, 1, 1);
    grid->addWidget(m_remove, 1, 2);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    render({});
}

bool SurveyGroup::submit(const ravik::SurveyEntry& entry)
{
    bool taken = false;
    m_dispatch([&](ravik::Workspace& ws) { taken = ravik::AddSurvey(ws, entry); });
    return taken;
}

void SurveyGroup::add()
{
    SurveyEntryDialog dialog(window());
    // A refused entry leaves the dialog open with what was typed, to be put right.
    while (dialog.exec() == QDialog::Accepted)
        if (submit(dialog.entry()))
            return;
}

void SurveyGroup::remove()
{
    const int row = m_table->currentRow();
    if (row >= 0)
        m_dispatch([row](ravik::Workspace& ws) { ravik::RemoveSurvey(ws, row); });
}

void SurveyGroup::render(const ravik::AreaPageState& page)
{
    m_add->setEnabled(page.surveysEnabled);
    m_remove->setEnabled(page.surveysEnabled && !page.surveys.empty());
    // Room for the header and one row at least (more scroll), so that the statistics above keep
    // whole lines on a small screen with large text; the page's stretch gives it more.
    const int row = m_table->fontMetrics().height() + 4;
    m_table->verticalHeader()->setDefaultSectionSize(row);
    m_table->setMinimumHeight(2 * row + 4);
    if (m_shown == page.surveys && m_table->rowCount() == static_cast<int>(page.surveys.size()))
        return;
    m_shown = page.surveys;
    m_table->setRowCount(static_cast<int>(page.surveys.size()));
    for (int r = 0; r < static_cast<int>(page.surveys.size()); ++r) {
        const ravik::SurveyRowText& text = page.surveys[static_cast<std::size_t>(r)];
        int c = 0;
        for (const std::string* cell : {&text.year, &text.density, &text.cv, &text.method, &text.source}) {
            auto* item = new QTableWidgetItem(QString::fromStdString(*cell));
            // The whole text where a narrow window cuts it.
            item->setToolTip(item->text());
            if (c != 3 && c != 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            QFont font = item->font();
            font.setItalic(text.fromServer);
            item->setFont(font);
            m_table->setItem(r, c++, item);
        }
    }
}

} // namespace ravik::ui
