#pragma once

#include <QLocale>
#include <QString>

namespace rules {

// Plain decimal text with the locale's decimal separator: digits 0 to 9, no grouping, no
// exponent, no trailing zeros, and no separator at all for a whole value ("7", "6,5", "0.35").
// Meant for the exercise's points and marks: at most two decimals are kept.
QString number_text(double value, const QLocale &locale = QLocale());

} // namespace rules
