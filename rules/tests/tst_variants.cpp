#include "answers.h"
#include "qtext.h"
#include "variants.h"

#include <QTest>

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

void TestVariants::suggests_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QStringList>("among");
    QTest::addColumn<QStringList>("notAmong");

    QTest::newRow("accents") << u"artère pulmonaire"_qs << QStringList{u"artere pulmonaire"_qs}
                             << QStringList{u"artère pulmonaire"_qs};
    QTest::newRow("plural") << u"veine cave"_qs << QStringList{u"veines caves"_qs} << QStringList{};
    QTest::newRow("singular") << u"valvules"_qs << QStringList{u"valvule"_qs} << QStringList{};
    QTest::newRow("plural of -al") << u"canal"_qs << QStringList{u"canaux"_qs} << QStringList{};
    QTest::newRow("singular of -aux") << u"canaux"_qs << QStringList{u"canal"_qs} << QStringList{};
    QTest::newRow("short words stay")
        << u"tronc de l'artère"_qs << QStringList{u"troncs de l'artères"_qs}
        << QStringList{u"troncs des l'artères"_qs};
    QTest::newRow("doubled consonants")
        << u"OREILLETTE"_qs << QStringList{u"OREILETTE"_qs, u"OREILLETE"_qs} << QStringList{};
    QTest::newRow("single consonant doubled")
        << u"artère"_qs << QStringList{u"artèrre"_qs} << QStringList{u"arttère"_qs};
    QTest::newRow("oe written out") << u"cœur"_qs << QStringList{u"coeur"_qs} << QStringList{};
    QTest::newRow("oe joined") << u"coeur"_qs << QStringList{u"cœur"_qs} << QStringList{};
    QTest::newRow("hyphen as a space")
        << u"sous-clavière"_qs << QStringList{u"sous clavière"_qs} << QStringList{};
    QTest::newRow("space as a hyphen")
        << u"veine cave"_qs << QStringList{u"veine-cave"_qs} << QStringList{};
    QTest::newRow("apostrophes") << u"l’aorte"_qs << QStringList{u"l'aorte"_qs} << QStringList{};
    QTest::newRow("straight apostrophe")
        << u"l'aorte"_qs << QStringList{u"l’aorte"_qs} << QStringList{};
    QTest::newRow("nothing for an empty answer")
        << u"   "_qs << QStringList{} << QStringList{u""_qs};
}

void TestVariants::suggests()
{
    QFETCH(QString, answer);
    QFETCH(QStringList, among);
    QFETCH(QStringList, notAmong);
    const QStringList variants = qs(rules::suggest_variants(view(answer)));
    for (const QString &expected : among)
        QVERIFY2(variants.contains(expected), qPrintable(expected + " in " + variants.join('|')));
    for (const QString &unexpected : notAmong)
        QVERIFY2(!variants.contains(unexpected),
                 qPrintable(unexpected + " in " + variants.join('|')));
}

void TestVariants::neverWhatTheMarkingAlreadyAccepts_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("lower case") << u"oreillette droite"_qs;
    QTest::newRow("upper case") << u"OREILLETTE DROITE"_qs;
    QTest::newRow("spaces around") << u"  ventricule gauche "_qs;
    QTest::newRow("ligature") << u"Cœur"_qs;
    QTest::newRow("hyphen and apostrophe") << u"l’artère sous-clavière"_qs;
}

void TestVariants::neverWhatTheMarkingAlreadyAccepts()
{
    QFETCH(QString, answer);
    const std::vector<std::u16string> variants = rules::suggest_variants(view(answer));
    QVERIFY(!variants.empty());
    std::vector<std::u16string> keys{rules::normalise(view(answer))};
    for (const std::u16string &variant : variants) {
        const std::u16string key = rules::normalise(variant);
        QVERIFY2(std::find(keys.begin(), keys.end(), key) == keys.end(),
                 qPrintable(qs(variant) + " is accepted already"));
        keys.push_back(key);
    }
}

QTEST_APPLESS_MAIN(TestVariants)
#include "tst_variants.moc"
