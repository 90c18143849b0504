#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace rules {

inline constexpr int BoxCount = 9;

enum class Credit { None, Half, Full };

struct AcceptedAnswers {
    QStringList full;
    QStringList half;
};

// The accepted answers of answer box 0 to 8, upper case, exactly as the key lists them.
const AcceptedAnswers &accepted_answers(int box);

// The text without its leading and trailing U+0020 spaces; other blanks stay.
QStringView strip_spaces(QStringView raw);

// Removes leading and trailing U+0020 only (tabs and line breaks stay), then upper-cases
// every letter, accented ones included, without any Unicode normalisation.
QString normalise(const QString &raw);

// Exact, case-sensitive comparison with the box's lists; a box number outside 0 to 8 gives None.
Credit classify(int box, const QString &normalised);

} // namespace rules
