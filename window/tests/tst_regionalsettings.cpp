// The points and the mark are written with the decimal separator of the user's regional
// settings: a comma on a French system, a point on an English one. Run once per system locale;
// the test's environment names the separator that locale must give.
#include "answerbox.h"
#include "exercisetesting.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

class TestRegionalSettings : public QObject, private ExerciseFixture
{
    Q_OBJECT

private slots:
    void captionsUseTheSystemSeparator();
};

void TestRegionalSettings::captionsUseTheSystemSeparator()
{
    const QString separator = qEnvironmentVariable("EXPECTED_DECIMAL_SEPARATOR");
    if (separator.isEmpty())
        QSKIP("EXPECTED_DECIMAL_SEPARATOR names the separator of the system's locale");
    QCOMPARE(QLocale::system().decimalPoint(), separator);

    openExercise();
    // Half a point and the two arrows that start the right way: 2.5 out of 14, 1.78 out of 10.
    m_form->rep(0)->setFocus();
    typeText(m_form->rep(0), u"veine"_s);
    QTest::mouseClick(control<QPushButton>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(control<QLabel>(u"Label1"_s)->text(), u"2"_s + separator + u"5 points sur 14"_s);
    QCOMPARE(control<QLabel>(u"Label3"_s)->text(), u"1"_s + separator + u"78 / 10"_s);
    closeExercise();
}

QTEST_MAIN(TestRegionalSettings)
#include "tst_regionalsettings.moc"
