#include "answerkey.h"

#include "uppercase.h"

#include <algorithm>
#include <array>

namespace rules {

namespace {

// 0: vena cava
constexpr std::u16string_view Full0[] = {u"VEINE CAVE", u"VEINES CAVES", u"VEINES CAVE",
                                         u"VEINE CAVES"};
constexpr std::u16string_view Half0[] = {u"VEINES", u"VEINE"};
// 1: pulmonary artery
constexpr std::u16string_view Full1[] = {u"ARTERE PULMONAIRE", u"PULMONERE", u"ARTÈRE PULMONAIRE",
                                         u"PULMONÈRE"};
constexpr std::u16string_view Half1[] = {u"ARTÈRE", u"ARTERE", u"PULMONAIRE"};
// 2: right atrium
constexpr std::u16string_view Full2[] = {u"OREILLETTE DROITE", u"OREILETTE DROITE",
                                         u"OREILLETTE DROIT", u"OREILLETE DROITE"};
constexpr std::u16string_view Half2[] = {u"OREILLETTE", u"OREILETE", u"OREILLETTE GAUCHE"};
// 3: right ventricle
constexpr std::u16string_view Full3[] = {u"VENTRICULE DROIT", u"VENTRICULE DROITE",
                                         u"VANTRICULE DROIT"};
constexpr std::u16string_view Half3[] = {u"VENTRICULE", u"VANTRICULE", u"VENTRICULE GAUCHE"};
// 4: myocardium
constexpr std::u16string_view Full4[] = {u"MYOCARDE", u"MUSCLE CARDIAQUE", u"MUSCLE DU COEUR",
                                         u"MUSCLE CARDIAC", u"MIOCARDE"};
constexpr std::u16string_view Half4[] = {u"MUSCLE"};
// 5: left ventricle
constexpr std::u16string_view Full5[] = {u"VENTRICULE GAUCHE", u"VANTRICULE GAUCHE"};
constexpr std::u16string_view Half5[] = {u"VENTRICULE", u"VANTRICULE", u"VENTRICULE DROIT",
                                         u"VENTRICULE DROITE"};
// 6: left atrium
constexpr std::u16string_view Full6[] = {u"OREILLETTE GAUCHE", u"OREILETTE GAUCHE",
                                         u"OREILLETE GAUCHE"};
constexpr std::u16string_view Half6[] = {u"OREILLETTE", u"OREILETE", u"OREILLETTE DROIT",
                                         u"OREILLETTE DROITE"};
// 7: aorta
constexpr std::u16string_view Full7[] = {u"ARTÈRE AORTE", u"ARTERE AORTE", u"AORTE"};
constexpr std::u16string_view Half7[] = {u"ARTÈRE", u"ARTERE"};
// 8: pulmonary veins
constexpr std::u16string_view Full8[] = {u"VEINES PULMONAIRES", u"VEINE PULMONAIRE",
                                         u"VEINES PULMONERES", u"VEINE PULMONERE"};
constexpr std::u16string_view Half8[] = {u"VEINES", u"VEINE", u"PULMONAIRE"};

constexpr std::array<AcceptedAnswers, BoxCount> AnswerKey{{
    {Full0, Half0},
    {Full1, Half1},
    {Full2, Half2},
    {Full3, Half3},
    {Full4, Half4},
    {Full5, Half5},
    {Full6, Half6},
    {Full7, Half7},
    {Full8, Half8},
}};

bool contains(std::span<const std::u16string_view> list, std::u16string_view answer)
{
    return std::find(list.begin(), list.end(), answer) != list.end();
}

} // namespace

AcceptedAnswers accepted_answers(int box)
{
    return box >= 0 && box < BoxCount ? AnswerKey[static_cast<std::size_t>(box)]
                                      : AcceptedAnswers{};
}

std::u16string_view strip_spaces(std::u16string_view raw)
{
    const std::size_t first = raw.find_first_not_of(u' ');
    if (first == std::u16string_view::npos)
        return {};
    return raw.substr(first, raw.find_last_not_of(u' ') - first + 1);
}

std::u16string normalise(std::u16string_view raw)
{
    return to_upper(strip_spaces(raw));
}

Credit classify(int box, std::u16string_view normalised)
{
    const AcceptedAnswers answers = accepted_answers(box);
    if (contains(answers.full, normalised))
        return Credit::Full;
    if (contains(answers.half, normalised))
        return Credit::Half;
    return Credit::None;
}

} // namespace rules
