#include "graphicalbutton.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <qdrawutil.h>

void GraphicalButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool sunken = isDown() || isChecked();
    const QBrush face = palette().button();
    qDrawWinButton(&painter, rect(), palette(), sunken, &face);

    QStyleOptionButton option;
    initStyleOption(&option);
    // The caption only: the style's bevel and focus frame would cover the flat face.
    option.state &= ~(QStyle::State_HasFocus | QStyle::State_Sunken | QStyle::State_On);
    if (sunken)
        option.rect.translate(1, 1);
    style()->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, this);

    if (hasFocus()) {
        painter.setPen(QPen(palette().buttonText().color(), 1, Qt::DotLine));
        painter.drawRect(rect().adjusted(4, 4, -5, -5));
    }
}
