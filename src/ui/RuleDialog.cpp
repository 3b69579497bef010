/*
 * Builds the rule dialog's two value lists and its save button, and forwards each action a person
 * takes to the core through m_dispatch. render() then brings the widgets in line with the core's
 * state. The lists hold the values 1 up to their maximum from index 0, so value v sits at index
 * v-1, and an activated index i is sent as i+1. Closing is only requested from the core; the
 * dialog hides once render() sees the state closed.
 */
#include "ui/RuleDialog.h"

#include "app/seasons/RuleHandlers.h"
#include "app/state/Workspace.h"
#include "hunt/HuntRules.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace ravik::ui {

namespace {

// Fills the list with 1 through last; a last below 1 leaves it empty.
QComboBox* valueList(int last)
{
    auto* list = new QComboBox;
    for (int v = 1; v <= last; ++v)
        list->addItem(QString::number(v));
    list->setMinimumWidth(70);
    return list;
}

// The list's signals are blocked while it follows the core. The value is clamped into the list, so
// 0 selects the first entry and a value past the end selects the last.
void showValue(QComboBox* list, int value)
{
    const QSignalBlocker block(list);
    const int index = std::clamp(value - 1, 0, list->count() - 1);
    if (list->currentIndex() != index)
        list->setCurrentIndex(index);
}

} // namespace

RuleDialog::RuleDialog(const ravik::RuleDialogState& state, Dispatch dispatch, QWidget* parent)
    : QDialog(parent), m_state(state), m_dispatch(std::move(dispatch)), m_from(valueList(ravik::RuleDialogFromMax)),
      m_to(valueList(ravik::RuleDialogToMax)), m_save(new QPushButton(QString::fromUtf8(ravik::RuleDialogSaveButton)))
{
    setObjectName(QStringLiteral("Regelform"));
    setWindowTitle(QString::fromUtf8(ravik::RuleDialogCaption));
    setModal(true);
    m_from->setObjectName(QStringLiteral("Fran"));
    m_to->setObjectName(QStringLiteral("Till"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    layout->addWidget(new QLabel(QString::fromUtf8(ravik::RuleDialogPrompt)));
    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(16);
    lists->addWidget(new QLabel(QString::fromUtf8(ravik::RuleDialogFromLabel)), 0, 0);
    lists->addWidget(m_from, 1, 0);
    lists->addWidget(new QLabel(QString::fromUtf8(ravik::RuleDialogToLabel)), 0, 1);
    lists->addWidget(m_to, 1, 1);
    lists->setColumnStretch(2, 1);
    layout->addLayout(lists);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_save->setDefault(true);
    buttons->addWidget(m_save);
    layout->addLayout(buttons);

    // Only a person's choice is forwarded (activated), never the lists following the core.
    connect(m_from, &QComboBox::activated, this,
            [this](int index) {
        m_dispatch([index](ravik::Workspace& ws) { ravik::RegelformFromChange(ws, index + 1); });
    });
    connect(m_to, &QComboBox::activated, this,
            [this](int index) {
        m_dispatch([index](ravik::Workspace& ws) { ravik::RegelformToChange(ws, index + 1); });
    });
    connect(m_save, &QPushButton::clicked, this, [this] {
        m_dispatch([](ravik::Workspace& ws) { ravik::RegelformSave(ws); });
    });
}

void RuleDialog::render()
{
    const ravik::RuleDialogState& d = m_state;
    // A closed state hides a visible dialog and leaves its lists as they were.
    if (!d.Open) {
        if (isVisible())
            hide();
        return;
    }
    showValue(m_from, d.From);
    showValue(m_to, d.To);
    // Size and position are set only when the dialog appears, so later renders leave a dialog the
    // person has moved where it is.
    if (!isVisible()) {
        adjustSize();
        // Centred on the screen.
        if (QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - rect().center());
        QDialog::show();
    }
}

void RuleDialog::reject()
{
    m_dispatch([](ravik::Workspace& ws) { ravik::RegelformClose(ws); });
    // The core closes it; render() hides it. Should the core keep it open, it stays.
}

} // namespace ravik::ui
