/*
 * Paints a QCheckBox with the style's push-button control, from an option built out of its own
 * state. It is sized as a push button from the same option, and its whole rectangle takes the
 * click.
 */
#include "screenkit/ButtonCheckBox.h"

#include <QStyleOptionButton>
#include <QStylePainter>

ButtonCheckBox::ButtonCheckBox(const QString &text, QWidget *parent)
    : QCheckBox(text, parent)
{
}

void ButtonCheckBox::initButtonOption(QStyleOptionButton *option) const
{
    option->initFrom(this);
    option->text = text();
    option->icon = icon();
    option->iconSize = iconSize();
    // As a checkable push button: pressed while held, "on" while ticked.
    option->features = QStyleOptionButton::None;
    if (isDown())
        option->state |= QStyle::State_Sunken;
    else
        option->state |= QStyle::State_Raised;
    if (isChecked())
        option->state |= QStyle::State_On;
}

void ButtonCheckBox::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initButtonOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}

bool ButtonCheckBox::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

QSize ButtonCheckBox::sizeHint() const
{
    // Polishes first, so the style and font used for measuring are the ones the widget will paint
    // with.
    ensurePolished();
    QStyleOptionButton option;
    initButtonOption(&option);
    // The text is measured with mnemonics shown, as a push button draws it, and the style then
    // adds the button frame.
    const QSize text = fontMetrics().size(Qt::TextShowMnemonic, option.text);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, text, this);
}

QSize ButtonCheckBox::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout never shrinks the button below its text.
    return sizeHint();
}
