#include "instructionsbox.h"

#include <QAccessible>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

InstructionsBox::InstructionsBox(const QString &title, const QString &text, QWidget *parent)
    : QDialog(parent), m_label(new QLabel(text, this))
{
    setWindowTitle(title);
    setModal(true);
    m_label->setObjectName(QStringLiteral("text"));
    m_label->setTextFormat(Qt::PlainText);
    m_label->setTextInteractionFlags(Qt::TextInteractionFlags(
        style()->styleHint(QStyle::SH_MessageBox_TextInteractionFlags, nullptr, this)));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->setCenterButtons(
        style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    buttons->button(QDialogButtonBox::Ok)->setIcon(QIcon());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_label);
    layout->addWidget(buttons);

    // Wider than the screen, less room for the box's frame, the text wraps between words.
    constexpr int FrameRoom = 40;
    const QScreen *screen = parent != nullptr ? parent->screen() : this->screen();
    const QMargins margins = layout->contentsMargins();
    const int room =
        screen->availableGeometry().width() - margins.left() - margins.right() - FrameRoom;
    if (m_label->sizeHint().width() > room) {
        m_label->setWordWrap(true);
        m_label->setFixedWidth(room);
    }
}

QString InstructionsBox::text() const
{
    return m_label->text();
}

void InstructionsBox::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // As a message box does: screen readers read the box out as soon as it comes up.
    QAccessibleEvent alert(this, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
