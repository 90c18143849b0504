// The exercise compiled into the program: the heart's file as it stands in the sources, as the
// loader reads it.

#include "embeddedexercise.h"
#include "model/exerciseloader.h"

#include <QFile>
#include <QTest>

class TestEmbeddedExercise : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheFile();
};

void TestEmbeddedExercise::sameAsTheFile()
{
    QFile file(QStringLiteral(HEART_EXERCISE_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const exercise::Loaded loaded =
        exercise::load_exercise(std::string_view(text.constData(), std::size_t(text.size())));
    QVERIFY(loaded.exercise);
    const exercise::Exercise &compiled = embedded_exercise();
    QCOMPARE(compiled.elements.size(), loaded.exercise->elements.size());
    QVERIFY(compiled.scoring == loaded.exercise->scoring);
    QVERIFY(compiled == *loaded.exercise);
    QCOMPARE(&embedded_exercise(), &compiled);
}

QTEST_MAIN(TestEmbeddedExercise)
#include "tst_embeddedexercise.moc"
