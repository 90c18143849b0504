// One whole exercise as a pupil does it, from start to close: type the nine answers (with
// Enter), click the arrows, press "J'ai fini", close the window and end the program. And the
// window destroyed while its instructions box is still open. Run under AddressSanitizer and
// LeakSanitizer (asan preset) and valgrind memcheck (test tst_wholeexercise_memcheck) to prove
// that it leaks nothing and touches no invalid memory.
#include "answerbox.h"
#include "exercisetesting.h"
#include "form1.h"
#include "picturebox.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>

#include <QPushButton>
#include <QTest>
#include <utility>

using namespace Qt::StringLiterals;

class TestWholeExercise : public QObject, public ExerciseFixture
{
    Q_OBJECT

private slots:
    void cleanup();
    void typeClickMarkClose();
    void destroyedWhileInstructionsOpen_data();
    void destroyedWhileInstructionsOpen();
};

namespace {

enum class Ending { Deleted, DeletedLater, ClosedAndDeleted };

QList<QWidget *> visibleWindows()
{
    QList<QWidget *> visible;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            visible << window;
    }
    return visible;
}

} // namespace

void TestWholeExercise::cleanup()
{
    closeExercise();
}

void TestWholeExercise::typeClickMarkClose()
{
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    openExercise();
    Form1 *form = std::exchange(m_form, nullptr);
    form->setAttribute(Qt::WA_DeleteOnClose);

    const QStringList answers{u"veine cave"_s,        u"artère pulmonaire"_s,
                              u"oreillette droite"_s, u"ventricule droit"_s,
                              u"myocarde"_s,          u"ventricule gauche"_s,
                              u"oreillette gauche"_s, u"aorte"_s,
                              u"veines pulmonaires"_s};
    for (int index = 0; index < answers.size(); ++index) {
        AnswerBox *box = form->rep(index);
        box->setFocus();
        typeText(box, answers.at(index));
        QTest::keyClick(box, Qt::Key_Return);
    }
    // Image2 and Image4 once to the right way, Image3 and Image5 round and back.
    for (const auto &[name, clicks] : {std::pair{u"Image2"_s, 1}, std::pair{u"Image3"_s, 2},
                                       std::pair{u"Image4"_s, 3}, std::pair{u"Image5"_s, 2}}) {
        auto *arrow = form->findChild<PictureBox *>(name, Qt::FindDirectChildrenOnly);
        for (int click = 0; click < clicks; ++click)
            QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
    }
    QVERIFY(form->pictureStore() != nullptr);

    QTest::mouseClick(form->findChild<QPushButton *>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(form->findChild<QLabel *>(u"Label1"_s)->text(), u"13 points sur 14"_s);
    QCOMPARE(form->findChild<QLabel *>(u"Label3"_s)->text(), u"9,28 / 10"_s);

    QPointer<Form1> alive(form);
    QVERIFY(form->close());
    QTRY_VERIFY(alive.isNull());
}

void TestWholeExercise::destroyedWhileInstructionsOpen_data()
{
    QTest::addColumn<Ending>("ending");

    QTest::newRow("deleted") << Ending::Deleted;
    // Where the box's loop runs deferred deletes, as some Qt versions do.
    QTest::newRow("deleted later") << Ending::DeletedLater;
    QTest::newRow("closed, deleting itself") << Ending::ClosedAndDeleted;
}

// The window destroyed from inside the instructions box's event loop: the box goes with it,
// nothing touches the destroyed window, and the program carries on.
void TestWholeExercise::destroyedWhileInstructionsOpen()
{
    QFETCH(Ending, ending);
    createExercise();
    QPointer<Form1> form = std::exchange(m_form, nullptr);
    form->setAttribute(Qt::WA_DeleteOnClose);
    bool destroyedWhileOpen = false;
    const auto answer = std::exchange(m_instructions.whileOpen, [&](InstructionsBox *box) {
        QVERIFY(box->isVisible());
        switch (ending) {
        case Ending::Deleted:
            delete form.data();
            break;
        case Ending::DeletedLater:
            form->deleteLater();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            break;
        case Ending::ClosedAndDeleted:
            form->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            break;
        }
        destroyedWhileOpen = form.isNull();
    });

    form->show();
    QTRY_COMPARE(m_instructions.shown, 1);
    QVERIFY(destroyedWhileOpen);
    QTRY_COMPARE(m_instructions.closed, 1);
    QTRY_VERIFY(visibleWindows().isEmpty());

    // Events still flow, and a new exercise opens as usual.
    m_instructions.whileOpen = answer;
    openExercise();
    QCOMPARE(m_instructions.title, u"CONSIGNES"_s);
}

QTEST_MAIN(TestWholeExercise)
#include "tst_wholeexercise.moc"
