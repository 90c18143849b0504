/*
 * Checks the list of alternative spellings that authoring::suggest_variants builds for an answer.
 * One table-driven test names spellings that must or must not be in the list, while the other
 * holds the list against rules::normalise, which turns a text into the key used for comparison.
 * Answers go in as QString rows through view(). The tests share no state, so rows can be added or
 * reordered freely.
 */
#include "authoring/variants.h"
#include "qtext.h"
#include "rules/answers.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The spellings the teacher's editor offers beside an answer.
class TestVariants : public QObject
{
    Q_OBJECT

private slots:
    void suggests_data();
    void suggests();
    void neverWhatTheMarkingAlreadyAccepts_data();
    void neverWhatTheMarkingAlreadyAccepts();
};

// A row need not give the full list: a variant named in neither column is let through, so a new
// kind of suggestion breaks a row only if it yields a spelling under notAmong.
void TestVariants::suggests_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("among");
    QTest::addColumn<QStringList>("notAmong");

    QTest::newRow("accents") << u"artère pulmonaire"_s << QStringList{u"artere pulmonaire"_s}
                             << QStringList{u"artère pulmonaire"_s};
    QTest::newRow("plural") << u"veine cave"_s << QStringList{u"veines caves"_s} << QStringList{};
    QTest::newRow("singular") << u"valvules"_s << QStringList{u"valvule"_s} << QStringList{};
    QTest::newRow("plural of -al") << u"canal"_s << QStringList{u"canaux"_s} << QStringList{};
    QTest::newRow("singular of -aux") << u"canaux"_s << QStringList{u"canal"_s} << QStringList{};
    // The plural goes on the longer words together, while "de" keeps its form.
    QTest::newRow("short words stay")
        << u"tronc de l'artère"_s << QStringList{u"troncs de l'artères"_s}
        << QStringList{u"troncs des l'artères"_s};
    // One pair is reduced at a time: LL gives OREILETTE, TT gives OREILLETE. The capitals stay, as
    // the comparison is case-sensitive.
    QTest::newRow("doubled consonants")
        << u"OREILLETTE"_s << QStringList{u"OREILETTE"_s, u"OREILLETE"_s} << QStringList{};
    // The r between two vowels is doubled, but not the t, which follows another consonant.
    QTest::newRow("single consonant doubled")
        << u"artère"_s << QStringList{u"artèrre"_s} << QStringList{u"arttère"_s};
    QTest::newRow("oe written out") << u"cœur"_s << QStringList{u"coeur"_s} << QStringList{};
    QTest::newRow("oe joined") << u"coeur"_s << QStringList{u"cœur"_s} << QStringList{};
    QTest::newRow("hyphen as a space")
        << u"sous-clavière"_s << QStringList{u"sous clavière"_s} << QStringList{};
    QTest::newRow("space as a hyphen")
        << u"veine cave"_s << QStringList{u"veine-cave"_s} << QStringList{};
    QTest::newRow("apostrophes") << u"l’aorte"_s << QStringList{u"l'aorte"_s} << QStringList{};
    QTest::newRow("straight apostrophe")
        << u"l'aorte"_s << QStringList{u"l’aorte"_s} << QStringList{};
    QTest::newRow("nothing for an empty answer") << u"   "_s << QStringList{} << QStringList{u""_s};
}

void TestVariants::suggests()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, among);
    QFETCH(QStringList, notAmong);
    const QStringList variants = qs(authoring::suggest_variants(view(answer)));
    for (const QString &expected : among)
        QVERIFY2(variants.contains(expected), qPrintable(expected + " in " + variants.join('|')));
    for (const QString &unexpected : notAmong)
        QVERIFY2(!variants.contains(unexpected),
                 qPrintable(unexpected + " in " + variants.join('|')));
}

void TestVariants::neverWhatTheMarkingAlreadyAccepts_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("lower case") << u"oreillette droite"_s;
    QTest::newRow("upper case") << u"OREILLETTE DROITE"_s;
    QTest::newRow("spaces around") << u"  ventricule gauche "_s;
    QTest::newRow("ligature") << u"Cœur"_s;
    QTest::newRow("hyphen and apostrophe") << u"l’artère sous-clavière"_s;
}

void TestVariants::neverWhatTheMarkingAlreadyAccepts()
{
    QFETCH(QString, answer);
    const std::vector<std::u16string> variants = authoring::suggest_variants(view(answer));
    // Without this, an empty list would skip the loop and pass.
    QVERIFY(!variants.empty());
    // Starts with the answer's own key, so the first variant already has something to differ from.
    std::vector<std::u16string> keys{rules::normalise(view(answer))};
    for (const std::u16string &variant : variants) {
        const std::u16string key = rules::normalise(variant);
        QVERIFY2(std::find(keys.begin(), keys.end(), key) == keys.end(),
                 qPrintable(qs(variant) + " is accepted already"));
        // Later variants must differ from this one too: two spellings with the same key fail at
        // the second.
        keys.push_back(key);
    }
}

QTEST_APPLESS_MAIN(TestVariants)
#include "tst_variants.moc"
