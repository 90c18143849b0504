#include "answerkey.h"

#include <algorithm>
#include <array>

namespace rules {

namespace {

using namespace Qt::StringLiterals;

const std::array<AcceptedAnswers, BoxCount> &answer_key()
{
    static const std::array<AcceptedAnswers, BoxCount> key{{
        // 0: vena cava
        {{u"VEINE CAVE"_s, u"VEINES CAVES"_s, u"VEINES CAVE"_s, u"VEINE CAVES"_s},
         {u"VEINES"_s, u"VEINE"_s}},
        // 1: pulmonary artery
        {{u"ARTERE PULMONAIRE"_s, u"PULMONERE"_s, u"ARTÈRE PULMONAIRE"_s, u"PULMONÈRE"_s},
         {u"ARTÈRE"_s, u"ARTERE"_s, u"PULMONAIRE"_s}},
        // 2: right atrium
        {{u"OREILLETTE DROITE"_s, u"OREILETTE DROITE"_s, u"OREILLETTE DROIT"_s,
          u"OREILLETE DROITE"_s},
         {u"OREILLETTE"_s, u"OREILETE"_s, u"OREILLETTE GAUCHE"_s}},
        // 3: right ventricle
        {{u"VENTRICULE DROIT"_s, u"VENTRICULE DROITE"_s, u"VANTRICULE DROIT"_s},
         {u"VENTRICULE"_s, u"VANTRICULE"_s, u"VENTRICULE GAUCHE"_s}},
        // 4: myocardium
        {{u"MYOCARDE"_s, u"MUSCLE CARDIAQUE"_s, u"MUSCLE DU COEUR"_s, u"MUSCLE CARDIAC"_s,
          u"MIOCARDE"_s},
         {u"MUSCLE"_s}},
        // 5: left ventricle
        {{u"VENTRICULE GAUCHE"_s, u"VANTRICULE GAUCHE"_s},
         {u"VENTRICULE"_s, u"VANTRICULE"_s, u"VENTRICULE DROIT"_s, u"VENTRICULE DROITE"_s}},
        // 6: left atrium
        {{u"OREILLETTE GAUCHE"_s, u"OREILETTE GAUCHE"_s, u"OREILLETE GAUCHE"_s},
         {u"OREILLETTE"_s, u"OREILETE"_s, u"OREILLETTE DROIT"_s, u"OREILLETTE DROITE"_s}},
        // 7: aorta
        {{u"ARTÈRE AORTE"_s, u"ARTERE AORTE"_s, u"AORTE"_s}, {u"ARTÈRE"_s, u"ARTERE"_s}},
        // 8: pulmonary veins
        {{u"VEINES PULMONAIRES"_s, u"VEINE PULMONAIRE"_s, u"VEINES PULMONERES"_s,
          u"VEINE PULMONERE"_s},
         {u"VEINES"_s, u"VEINE"_s, u"PULMONAIRE"_s}},
    }};
    return key;
}

bool is_valid_box(int box)
{
    return box >= 0 && box < BoxCount;
}

} // namespace

const AcceptedAnswers &accepted_answers(int box)
{
    static const AcceptedAnswers none;
    return is_valid_box(box) ? answer_key()[static_cast<std::size_t>(box)] : none;
}

QStringView strip_spaces(QStringView raw)
{
    qsizetype first = 0;
    qsizetype last = raw.size();
    while (first < last && raw.at(first) == u' ')
        ++first;
    while (last > first && raw.at(last - 1) == u' ')
        --last;
    return raw.sliced(first, last - first);
}

QString normalise(const QString &raw)
{
    const QStringView text = strip_spaces(raw);
    // Qt 6.4 upper-cases a character that becomes two ("ŉ" becomes "ʼN", "ß" "SS") by
    // inserting into the whole text, so a long paste of them took quadratic time: a line of a
    // million of them held the marking for minutes. Upper-casing pieces of a bounded length
    // keeps it linear, and gives the same text, since each character maps on its own.
    constexpr qsizetype piece = 4096;
    if (text.size() <= piece)
        return text.toString().toUpper();
    QString upper;
    upper.reserve(text.size());
    for (qsizetype start = 0; start < text.size();) {
        qsizetype end = std::min(start + piece, text.size());
        // A surrogate pair stays in one piece.
        if (end < text.size() && text.at(end - 1).isHighSurrogate())
            --end;
        upper += text.sliced(start, end - start).toString().toUpper();
        start = end;
    }
    return upper;
}

Credit classify(int box, const QString &normalised)
{
    const AcceptedAnswers &answers = accepted_answers(box);
    if (answers.full.contains(normalised))
        return Credit::Full;
    if (answers.half.contains(normalised))
        return Credit::Half;
    return Credit::None;
}

} // namespace rules
