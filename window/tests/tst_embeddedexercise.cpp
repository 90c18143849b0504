// The exercise compiled into the program: the heart's file as it stands in the sources, loaded
// without a fault; and what the program would say of a faulty one.

#include "embeddedexercise.h"

#include <QFile>
#include <QRegularExpression>
#include <QResource>
#include <QTest>

using namespace Qt::StringLiterals;

class TestEmbeddedExercise : public QObject
{
    Q_OBJECT

private slots:
    void sameBytesAsTheFile();
    void loadsWithoutFault();
    void faultsAreSaidOnePerLine();
};

void TestEmbeddedExercise::sameBytesAsTheFile()
{
    QFile file(QStringLiteral(HEART_EXERCISE_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QResource(u":/exercise/exercise.json"_s).uncompressedData(), file.readAll());
}

void TestEmbeddedExercise::loadsWithoutFault()
{
    const exercise::Loaded &loaded = load_embedded_exercise();
    QCOMPARE(load_errors_text(loaded), QString());
    QVERIFY(loaded.exercise.has_value());
    QCOMPARE(&load_embedded_exercise(), &loaded);
}

void TestEmbeddedExercise::faultsAreSaidOnePerLine()
{
    const exercise::Loaded faulty = exercise::load_exercise(R"({"format": 1, "title": 7})");
    QVERIFY(!faulty.exercise);
    QStringList expected;
    for (const exercise::LoadError &error : faulty.errors)
        expected << QString::fromStdString(error.where) + u" : "_s
                        + QString::fromStdString(error.what);
    QVERIFY(expected.size() > 1);
    QVERIFY(!expected.filter(QRegularExpression(u"^title : "_s)).isEmpty());
    QCOMPARE(load_errors_text(faulty).split(u'\n'), expected);
}

QTEST_MAIN(TestEmbeddedExercise)
#include "tst_embeddedexercise.moc"
