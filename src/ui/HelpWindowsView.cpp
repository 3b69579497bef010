/*
 * Builds one tool window with a read-only text for each help window, plus an about window, all
 * parented to the main window. `render` mirrors the core's `HelpWindows` state into them and
 * touches only what differs. A window is centred and raised only when its `shown` counter changes
 * while the state says it is visible, so later renders leave a window the user has moved where it
 * is. Closing a window by the user goes back to the core through the callbacks given to the
 * constructor.
 */
#include "ui/HelpWindowsView.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextDocument>
#include <QVBoxLayout>

namespace ravik::ui {

namespace {

QString qtext(const std::string& s)
{
    return QString::fromStdString(s);
}

// Every help text and the about description start from this: read-only, wrapped at the widget's
// width, frameless, with a 10-pixel margin inside the document.
QPlainTextEdit* readOnlyText()
{
    auto* t = new QPlainTextEdit;
    t->setReadOnly(true);
    t->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    t->setFrameShape(QFrame::NoFrame);
    t->document()->setDocumentMargin(10);
    return t;
}

} // namespace

HelpWindowsView::HelpWindowsView(QWidget* owner, std::function<void(ravik::HelpWindowId)> helpClosed,
                                 std::function<void()> aboutClosed)
    : QObject(owner), m_owner(owner)
{
    for (int i = 0; i < ravik::HelpWindowCount; ++i) {
        auto* w = new ToolWindow(owner);
        w->setObjectName(QStringLiteral("Hjalpfonster%1").arg(i));
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        QPlainTextEdit* t = readOnlyText();
        layout->addWidget(t);
        // The loop index doubles as the window's id, so windows are built in `HelpWindowId` order
        // and `window(id)` and `text(id)` index the same arrays.
        const auto id = static_cast<ravik::HelpWindowId>(i);
        // The id is captured by value, so each window reports its own id when the user closes it.
        connect(w, &ToolWindow::closedByUser, this, [helpClosed, id] { helpClosed(id); });
        m_windows[static_cast<std::size_t>(i)] = w;
        m_texts[static_cast<std::size_t>(i)] = t;
    }

    m_about = new ToolWindow(owner);
    m_about->setObjectName(QStringLiteral("Om"));
    auto* layout = new QVBoxLayout(m_about);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(6);
    m_heading = new QLabel;
    QFont bold = m_heading->font();
    bold.setBold(true);
    bold.setPixelSize(15);
    m_heading->setFont(bold);
    m_systemFolder = new QLabel;
    m_workFolder = new QLabel;
    for (QLabel* l : {m_systemFolder, m_workFolder}) {
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        l->setWordWrap(true);
    }
    m_description = readOnlyText();
    // Disabled, the description takes no focus or selection and is drawn in the palette's disabled
    // colours. With wrapping off, long lines scroll sideways instead.
    m_description->setEnabled(false);
    m_description->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(m_heading);
    layout->addWidget(m_systemFolder);
    layout->addWidget(m_workFolder);
    layout->addSpacing(6);
    // The stretch factor 1 gives all spare height to the description, and the heading and folder
    // lines keep their natural height.
    layout->addWidget(m_description, 1);
    connect(m_about, &ToolWindow::closedByUser, this, [aboutClosed] { aboutClosed(); });
}

void HelpWindowsView::showCentred(QWidget* w, int width, int height)
{
    w->resize(width, height);
    const QRect owner = m_owner->geometry();
    // The window's centre is placed on the owner's centre. For example, an owner centred at (640,
    // 400) puts the 470 × 330 about window at (405, 235).
    w->move(owner.center() - QPoint(width / 2, height / 2));
    w->show();
    w->raise();
    w->activateWindow();
}

void HelpWindowsView::render(const ravik::HelpWindows& state)
{
    for (int i = 0; i < ravik::HelpWindowCount; ++i) {
        const ravik::HelpWindowState& s = state.windows[static_cast<std::size_t>(i)];
        ToolWindow* w = m_windows[static_cast<std::size_t>(i)];
        QPlainTextEdit* t = m_texts[static_cast<std::size_t>(i)];
        // Each setter runs only on a real change, so an unchanged text is not replaced and reset
        // on every render.
        if (w->windowTitle() != qtext(s.caption))
            w->setWindowTitle(qtext(s.caption));
        if (t->toPlainText() != qtext(s.text))
            t->setPlainText(qtext(s.text));
        // A change of `shown` while visible re-centres and raises the window. A visible window
        // whose counter is unchanged is left alone. A counter that starts at 0 shows nothing on
        // the first render.
        if (s.visible && m_shown[static_cast<std::size_t>(i)] != s.shown)
            showCentred(w, s.width, s.height);
        else if (!s.visible && w->isVisible())
            w->hide();
        // The counter is recorded even while the window is hidden, so a later show needs a new
        // counter value.
        m_shown[static_cast<std::size_t>(i)] = s.shown;
    }

    const ravik::AboutWindowState& a = state.about;
    // The about window's title and labels are set on every render. Only the longer description is
    // compared first.
    m_about->setWindowTitle(qtext(a.caption));
    m_heading->setText(qtext(a.heading));
    m_systemFolder->setText(qtext(a.systemFolderLine));
    m_workFolder->setText(qtext(a.workFolderLine));
    if (m_description->toPlainText() != qtext(a.description))
        m_description->setPlainText(qtext(a.description));
    if (a.visible && m_aboutShown != a.shown)
        showCentred(m_about, 470, 330);
    else if (!a.visible && m_about->isVisible())
        m_about->hide();
    m_aboutShown = a.shown;
}

} // namespace ravik::ui
