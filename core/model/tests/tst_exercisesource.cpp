// The compiled-in exercise's writer: every field of a file, and every text a C++ literal must
// escape (quotes, backslashes, accents, characters beyond the first plane, digits after an
// escape), comes back from the compiled source exactly as the loader reads the file.
#include "model/exerciseloader.h"
#include "qtext.h"

#include <QFile>
#include <QTest>

const exercise::Exercise &every_field_exercise();

class TestExerciseSource : public QObject
{
    Q_OBJECT

private slots:
    void sameAsTheFile();
};

namespace {

exercise::Exercise loaded_file(const char *path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", path);
    const QByteArray text = file.readAll();
    exercise::Loaded loaded =
        exercise::load_exercise(std::string_view(text.constData(), std::size_t(text.size())));
    if (!loaded.exercise)
        qFatal("%s does not load", path);
    return std::move(*loaded.exercise);
}

} // namespace

void TestExerciseSource::sameAsTheFile()
{
    const exercise::Exercise file = loaded_file(EVERY_FIELD_FILE);
    const exercise::Exercise &compiled = every_field_exercise();
    // Part by part first, so that a difference is named.
    QCOMPARE(qs(compiled.title), qs(file.title));
    QVERIFY(compiled.title.find(u"\U0001F338") != std::u16string::npos);
    QCOMPARE(compiled.fontSize, file.fontSize);
    QCOMPARE(compiled.pictureFiles.size(), std::size_t(1));
    QVERIFY(compiled.pictureFiles == file.pictureFiles);
    QCOMPARE(compiled.elements.size(), file.elements.size());
    for (std::size_t at = 0; at < file.elements.size(); ++at)
        QVERIFY2(compiled.elements[at] == file.elements[at],
                 qPrintable(qs(file.elements[at].name)));
    QVERIFY(compiled.scoring == file.scoring);
    QVERIFY(compiled.tips == file.tips);
    QVERIFY(compiled.afterMarking == file.afterMarking);
    QVERIFY(compiled == file);
}

QTEST_APPLESS_MAIN(TestExerciseSource)
#include "tst_exercisesource.moc"
