#include "numbertext.h"

namespace rules {

QString number_text(double value, const QLocale &locale)
{
    // Fixed notation never groups digits or uses an exponent; only the separator is the user's.
    QString text = QString::number(value, 'f', 2);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', locale.decimalPoint());
}

} // namespace rules
