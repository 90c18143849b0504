/*
 * Checks the heart exercise's answer key and the two steps that judge a typed answer. The text
 * first goes through rules::normalise, and rules::classify then looks for the result in the full
 * and half lists of one box. The tests run from tables: each `_data` slot fills the rows, and the
 * slot of the same name without the suffix runs once per row. All of them read the same key, which
 * heart_key() loads on first use and keeps until the program ends.
 */
#include "heartkey.h"
#include "qtext.h"
#include "rules/scoring.h"

#include <QSet>
#include <QTest>

using rules::Credit;
using namespace Qt::StringLiterals;

// Lets a Credit be a column type in a test table, so that rows can store it and QFETCH can read it
// back.
Q_DECLARE_METATYPE(rules::Credit)

class TestAnswerKey : public QObject
{
    Q_OBJECT

private slots:
    void keyMatchesTheTeachersLists_data();
    void keyMatchesTheTeachersLists();
    void normalise_data();
    void normalise();
    void classifyTypedAnswer_data();
    void classifyTypedAnswer();
    void boxOutsideTheKeyEarnsNothing();
};

// A second, independent transcription of the key: a typo in the file or here shows.
void TestAnswerKey::keyMatchesTheTeachersLists_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QStringList>("full");
    QTest::addColumn<QStringList>("half");

    QTest::newRow("0 vena cava") << 0
                                 << QStringList{u"VEINE CAVE"_s, u"VEINES CAVES"_s,
                                                u"VEINES CAVE"_s, u"VEINE CAVES"_s}
                                 << QStringList{u"VEINES"_s, u"VEINE"_s};
    QTest::newRow("1 pulmonary artery")
        << 1
        << QStringList{u"ARTERE PULMONAIRE"_s, u"PULMONERE"_s, u"ART\u00C8RE PULMONAIRE"_s,
                       u"PULMON\u00C8RE"_s}
        << QStringList{u"ART\u00C8RE"_s, u"ARTERE"_s, u"PULMONAIRE"_s};
    // The right name with the wrong side earns half, but only in the spelling listed here:
    // OREILLETTE GAUCHE is in the half list, OREILETTE GAUCHE is not. Box 6 mirrors this with
    // DROIT and DROITE.
    QTest::newRow("2 right atrium")
        << 2
        << QStringList{u"OREILLETTE DROITE"_s, u"OREILETTE DROITE"_s, u"OREILLETTE DROIT"_s,
                       u"OREILLETE DROITE"_s}
        << QStringList{u"OREILLETTE"_s, u"OREILETE"_s, u"OREILLETTE GAUCHE"_s};
    QTest::newRow("3 right ventricle")
        << 3 << QStringList{u"VENTRICULE DROIT"_s, u"VENTRICULE DROITE"_s, u"VANTRICULE DROIT"_s}
        << QStringList{u"VENTRICULE"_s, u"VANTRICULE"_s, u"VENTRICULE GAUCHE"_s};
    QTest::newRow("4 myocardium") << 4
                                  << QStringList{u"MYOCARDE"_s, u"MUSCLE CARDIAQUE"_s,
                                                 u"MUSCLE DU COEUR"_s, u"MUSCLE CARDIAC"_s,
                                                 u"MIOCARDE"_s}
                                  << QStringList{u"MUSCLE"_s};
    QTest::newRow("5 left ventricle")
        << 5 << QStringList{u"VENTRICULE GAUCHE"_s, u"VANTRICULE GAUCHE"_s}
        << QStringList{u"VENTRICULE"_s, u"VANTRICULE"_s, u"VENTRICULE DROIT"_s,
                       u"VENTRICULE DROITE"_s};
    QTest::newRow("6 left atrium")
        << 6 << QStringList{u"OREILLETTE GAUCHE"_s, u"OREILETTE GAUCHE"_s, u"OREILLETE GAUCHE"_s}
        << QStringList{u"OREILLETTE"_s, u"OREILETE"_s, u"OREILLETTE DROIT"_s,
                       u"OREILLETTE DROITE"_s};
    QTest::newRow("7 aorta") << 7
                             << QStringList{u"ART\u00C8RE AORTE"_s, u"ARTERE AORTE"_s, u"AORTE"_s}
                             << QStringList{u"ART\u00C8RE"_s, u"ARTERE"_s};
    QTest::newRow("8 pulmonary veins")
        << 8
        << QStringList{u"VEINES PULMONAIRES"_s, u"VEINE PULMONAIRE"_s, u"VEINES PULMONERES"_s,
                       u"VEINE PULMONERE"_s}
        << QStringList{u"VEINES"_s, u"VEINE"_s, u"PULMONAIRE"_s};
}

void TestAnswerKey::keyMatchesTheTeachersLists()
{
    QFETCH(int, box);
    QFETCH(QStringList, full);
    QFETCH(QStringList, half);

    const rules::BoxKey &key = heart_key().boxes.at(std::size_t(box));
    const QStringList keyFull = qs(key.full);
    const QStringList keyHalf = qs(key.half);
    // Sets, because the order of the entries in the exercise file carries no meaning for this
    // test. A missing or extra entry on either side makes the comparison fail.
    QCOMPARE(QSet<QString>(keyFull.begin(), keyFull.end()),
             QSet<QString>(full.begin(), full.end()));
    QCOMPARE(QSet<QString>(keyHalf.begin(), keyHalf.end()),
             QSet<QString>(half.begin(), half.end()));
    // The sets hide repeats, so the counts are compared as well. If the file gave VEINE twice for
    // box 0, the sets would still be equal, but the sizes would be 3 and 2.
    QCOMPARE(keyFull.size(), full.size());
    QCOMPARE(keyHalf.size(), half.size());
    // No text may be in both lists of a box, or its credit would depend on which list is searched
    // first. Checking the transcription is enough, since the lines above have shown it equal to
    // the key.
    for (const QString &entry : full)
        QVERIFY2(!half.contains(entry), qPrintable(entry));
}

void TestAnswerKey::normalise_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("normalised");

    // Only the ordinary space is trimmed, and only at the ends. Line breaks, tabs and no-break
    // spaces stay, so an answer carrying one can't match a key entry.
    QTest::newRow("empty") << u""_s << u""_s;
    QTest::newRow("only spaces") << u"     "_s << u""_s;
    QTest::newRow("spaces around") << u"  aorte  "_s << u"AORTE"_s;
    QTest::newRow("inner spaces kept") << u" veine  cave "_s << u"VEINE  CAVE"_s;
    QTest::newRow("grave accent") << u"art\u00E8re"_s << u"ART\u00C8RE"_s;
    QTest::newRow("acute accent") << u"\u00E9"_s << u"\u00C9"_s;
    QTest::newRow("line break kept") << u"aorte\n"_s << u"AORTE\n"_s;
    QTest::newRow("tab kept") << u"\taorte"_s << u"\tAORTE"_s;
    QTest::newRow("no-break space kept") << u"\u00A0aorte"_s << u"\u00A0AORTE"_s;
    QTest::newRow("ligature kept") << u"c\u0153ur"_s << u"C\u0152UR"_s;
    // E followed by U+0300 stays two units and so differs from the single È (U+00C8) of the key,
    // though both look the same on screen.
    QTest::newRow("combining accent not composed") << u"arte\u0300re"_s << u"ARTE\u0300RE"_s;

    // Long pastes: characters that become two, and surrogate pairs throughout.
    const QString deseretSmall = u"\U00010428"_s, deseretCapital = u"\U00010400"_s;
    // Upper case can be longer than its source: 29000 units go in and 58000 come out, so a result
    // buffer sized by the input would be too short.
    QTest::newRow("long: letters becoming two")
        << u"\u0149"_s.repeated(20000) + u"\u00DF"_s.repeated(9000)
        << u"\u02BCN"_s.repeated(20000) + u"SS"_s.repeated(9000);
    // The 4095 letters put the two halves of the surrogate pair at indexes 4095 and 4096. A
    // conversion working in pieces of 4096 units would cut between them, and neither half can be
    // upper-cased alone.
    QTest::newRow("long: pair astride a piece's edge")
        << u"a"_s.repeated(4095) + deseretSmall + u"\u0149"_s.repeated(5000)
        << u"A"_s.repeated(4095) + deseretCapital + u"\u02BCN"_s.repeated(5000);
    // The leading space shifts every pair to an odd index before trimming, so even-sized cuts of
    // the raw text would fall inside a pair. Both outer spaces must be gone from the result.
    QTest::newRow("long: pairs throughout")
        << u" "_s + deseretSmall.repeated(9001) + u" "_s << deseretCapital.repeated(9001);
}

void TestAnswerKey::normalise()
{
    QFETCH(QString, raw);
    QFETCH(QString, normalised);
    QCOMPARE(qs(rules::normalise(view(raw))), normalised);
}

void TestAnswerKey::classifyTypedAnswer_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Credit>("credit");

    QTest::newRow("empty") << 0 << u""_s << Credit::None;
    QTest::newRow("only spaces") << 7 << u"   "_s << Credit::None;
    QTest::newRow("aorte with spaces") << 7 << u"  aorte  "_s << Credit::Full;
    QTest::newRow("Aorte") << 7 << u"Aorte"_s << Credit::Full;
    // The whole text has to equal an entry. An article in front or a full stop behind is enough to
    // lose the credit.
    QTest::newRow("l'aorte") << 7 << u"l'aorte"_s << Credit::None;
    QTest::newRow("AORTE.") << 7 << u"AORTE."_s << Credit::None;
    QTest::newRow("aorte + line break") << 7 << u"aorte\n"_s << Credit::None;
    QTest::newRow("aorte + CR LF") << 7 << u"aorte\r\n"_s << Credit::None;
    QTest::newRow("artère in 7") << 7 << u"art\u00E8re"_s << Credit::Half;
    QTest::newRow("artere in 7") << 7 << u"artere"_s << Credit::Half;
    // Accents count: the key lists ARTÈRE and ARTERE, but not the form with an acute accent.
    QTest::newRow("artére in 7") << 7 << u"art\u00E9re"_s << Credit::None;
    QTest::newRow("decomposed artère") << 7 << u"arte\u0300re"_s << Credit::None;
    QTest::newRow("veine  cave, two spaces") << 0 << u"veine  cave"_s << Credit::None;
    QTest::newRow("veines cave in 0") << 0 << u"veines cave"_s << Credit::Full;
    QTest::newRow("veine cave in 8") << 8 << u"veine cave"_s << Credit::None;
    QTest::newRow("veine in 8") << 8 << u"veine"_s << Credit::Half;
    // A spelling accepted in one box isn't carried to another: PULMONÈRE is a full answer in box
    // 1, while box 8 lists VEINE PULMONERE without the accent only.
    QTest::newRow("veine pulmonère in 8") << 8 << u"veine pulmon\u00E8re"_s << Credit::None;
    QTest::newRow("veines pulmonaire in 8") << 8 << u"veines pulmonaire"_s << Credit::None;
    QTest::newRow("veine pulmonere in 8") << 8 << u"veine pulmonere"_s << Credit::Full;
    QTest::newRow("oreillette gauche in 6") << 6 << u"oreillette gauche"_s << Credit::Full;
    QTest::newRow("oreillette gauche in 2") << 2 << u"oreillette gauche"_s << Credit::Half;
    QTest::newRow("oreilette gauche in 6") << 6 << u"oreilette gauche"_s << Credit::Full;
    QTest::newRow("oreilette gauche in 2") << 2 << u"oreilette gauche"_s << Credit::None;
    QTest::newRow("oreillete gauche in 2") << 2 << u"oreillete gauche"_s << Credit::None;
    QTest::newRow("ventricule droit in 3") << 3 << u"ventricule droit"_s << Credit::Full;
    QTest::newRow("ventricule droit in 5") << 5 << u"ventricule droit"_s << Credit::Half;
    // Tolerated slips don't combine. Box 3 lists VANTRICULE DROIT and VENTRICULE DROITE, but not a
    // text with both slips.
    QTest::newRow("vantricule droite in 3") << 3 << u"vantricule droite"_s << Credit::None;
    QTest::newRow("pulmonère in 1") << 1 << u"pulmon\u00E8re"_s << Credit::Full;
    QTest::newRow("pulmonaire in 1") << 1 << u"pulmonaire"_s << Credit::Half;
    QTest::newRow("pulmonaire in 8") << 8 << u"pulmonaire"_s << Credit::Half;
    QTest::newRow("muscle du coeur") << 4 << u"muscle du coeur"_s << Credit::Full;
    // The ligature becomes the single letter Œ, never OE, so it doesn't match MUSCLE DU COEUR.
    QTest::newRow("muscle du cœur") << 4 << u"muscle du c\u0153ur"_s << Credit::None;
    QTest::newRow("muscle") << 4 << u"MuScLe"_s << Credit::Half;
}

void TestAnswerKey::classifyTypedAnswer()
{
    QFETCH(int, box);
    QFETCH(QString, typed);
    QFETCH(Credit, credit);
    QCOMPARE(rules::classify(heart_key().boxes.at(std::size_t(box)), rules::normalise(view(typed))),
             credit);
}

// Nine boxes, no more: an answer beyond them earns nothing.
void TestAnswerKey::boxOutsideTheKeyEarnsNothing()
{
    // The size check makes index 9 the first one past the key. AORTE would be a full answer in box
    // 7, so only its position can cost it the point; the other nine answers are empty and no arrow
    // keyword is passed, which leaves 0.
    QCOMPARE(heart_key().boxes.size(), 9u);
    std::array<std::u16string_view, 10> answers{};
    answers[9] = u"AORTE";
    QCOMPARE(rules::mark_exercise(heart_key(), answers, {}, u",").points, 0.0);
}

QTEST_APPLESS_MAIN(TestAnswerKey)
#include "tst_answerkey.moc"
