/*
 * Builds a modal message dialog from the core's content: a plain-text, word-wrapped label above a
 * strip holding a hidden number label, the check box, OK and an optional cancel button. OK accepts
 * the dialog and cancel rejects it. Each toggle of the check box goes straight to the callback
 * when one was given. The window's size is worked out once from the text measured at a fixed
 * width, and the window is centred on the parent's screen, or on its own screen without a parent.
 */
#include "ui/InfoDialog.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace ravik::ui {

namespace {

// The width at which the text is measured, and the window's width around it.
constexpr int TextWidth = 380;
// The text's width plus the 20 pixels of side margins give the window's width of 420.
constexpr int WindowWidth = 400;
constexpr int TextMargin = 10;

// Turns "\r\n" into "\n" before lone "\r"s. In the other order, each "\r\n" would become two line
// breaks and show an empty line.
QString displayText(const std::string& text)
{
    QString s = QString::fromStdString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

} // namespace

InfoDialog::InfoDialog(const ravik::InfoWindowContent& c, std::function<void(bool)> checkBoxClicked, QWidget* parent)
    : QDialog(parent), m_text(new QLabel(this)), m_number(new QLabel(this)), m_check(new QCheckBox(this)),
      m_ok(new QPushButton(this)), m_cancel(new QPushButton(this))
{
    setWindowTitle(QString::fromStdString(c.caption));
    setModal(true);

    m_text->setWordWrap(true);
    // Plain text, so characters that look like markup are shown as written.
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_text->setText(displayText(c.text));

    m_number->setText(QString::number(c.number));
    // The number is set but never shown. It only holds its place at the start of the strip.
    m_number->hide();
    m_check->setText(QStringLiteral("Visa inte igen"));
    m_check->setVisible(c.checkBoxVisible);
    // The box always opens unticked, whatever was chosen last time.
    m_check->setChecked(false);
    m_ok->setText(QString::fromStdString(c.okCaption));
    // As the default button, OK is pressed by Enter.
    m_ok->setDefault(true);
    m_cancel->setText(QString::fromStdString(c.cancelCaption));
    m_cancel->setVisible(c.cancelVisible);

    auto* strip = new QHBoxLayout;
    strip->addWidget(m_number);
    strip->addWidget(m_check);
    strip->addStretch(1);
    strip->addWidget(m_ok);
    strip->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(TextMargin, TextMargin, TextMargin, TextMargin);
    layout->addWidget(m_text, 1);
    layout->addLayout(strip);

    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The callback is moved into the lambda. A null callback makes the toggle report nothing.
    connect(m_check, &QCheckBox::toggled, this, [cb = std::move(checkBoxClicked)](bool on) {
        if (cb)
            cb(on);
    });

    // The text decides the height: measured wrapped at 380 pixels (a question across the whole
    // window), plus the strip and the margins.
    const int width = c.question ? WindowWidth - TextMargin : TextWidth;
    // The rectangle is 100000 pixels high, so the measured height is limited only by the wrapped
    // text.
    const QRect measured =
        QFontMetrics(m_text->font()).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, m_text->text());
    // A question gets one more margin below its text. For example, a measured 60 pixels gives 70
    // for a question and 60 otherwise.
    const int textHeight = measured.height() + (c.question ? TextMargin : 0);
    m_text->setMinimumSize(width, textHeight);
    const int stripHeight = std::max(m_ok->sizeHint().height(), m_check->sizeHint().height());
    // Height is the text, the strip and three margins (top, between, bottom). A plain message
    // measuring 60 pixels with a 24-pixel strip opens at 420 × 114.
    resize(WindowWidth + 2 * TextMargin, textHeight + stripHeight + 3 * TextMargin);
    // Centred on the screen.
    if (QScreen* s = parent ? parent->screen() : screen())
        move(s->availableGeometry().center() - rect().center());
}

} // namespace ravik::ui
