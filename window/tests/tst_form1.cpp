#include "answerbox.h"
#include "exercisetesting.h"
#include "form1.h"
#include "form2.h"
#include "leaderline.h"
#include "picturebox.h"
#include "pictures.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

const QColor White(255, 255, 255);
const QColor LightGreen(192, 255, 192);

QImage grabOf(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The bounding rectangle of the pixels inside an area that differ from its background.
QRect inkBounds(const QImage &image, const QRect &area, const QColor &background = White)
{
    QRect bounds;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (image.pixelColor(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

// The darkest pixel inside an area: a text's own colour, where a stroke covers whole pixels.
QColor darkestInk(const QImage &image, const QRect &area)
{
    QColor darkest = White;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            if (colour.red() + colour.green() + colour.blue()
                < darkest.red() + darkest.green() + darkest.blue())
                darkest = colour;
        }
    }
    return darkest;
}

bool nearly(const QColor &seen, const QColor &expected)
{
    constexpr int Tolerance = 8;
    return std::abs(seen.red() - expected.red()) <= Tolerance
           && std::abs(seen.green() - expected.green()) <= Tolerance
           && std::abs(seen.blue() - expected.blue()) <= Tolerance;
}

// A point inside a box, clear of its frame and of a first line of text.
QPoint insideCorner(const QWidget *box)
{
    return box->geometry().bottomRight() - QPoint(6, 4);
}

} // namespace

class TestForm1 : public QObject, public ExerciseFixture
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layout_data();
    void layout();
    void stackingOrder();
    void lineDrawnOverArrowCorner();
    void captionsAndFonts();
    void labelsAsShown();
    void clickThroughLine();
    void windowFrame();
    void placedBeforeFirstPaint();
    void instructionsShownOnce();
    void instructionsOneLineEach();
    void tabWalk_data();
    void tabWalk();
    void enterPressesFocusedButton_data();
    void enterPressesFocusedButton();
    void buttonFace_data();
    void buttonFace();
    void leaderLineEnds_data();
    void leaderLineEnds();
    void enterTypesASpace_data();
    void enterTypesASpace();
    void pasteKeepsLineBreaks();
    void longAnswerWraps();
    void longPasteEditsAsOneText_data();
    void longPasteEditsAsOneText();
    void arrowTurns_data();
    void arrowTurns();
    void arrowFocusFrame_data();
    void arrowFocusFrame();
    void pictureStoreCreatedByFirstClick();
    void wholeExercise_data();
    void wholeExercise();
    void markedExerciseIsLocked_data();
    void markedExerciseIsLocked();
    void closingEndsTheProgram();

private:
    void clickArrow(const QString &name, int times = 1);
    void tabTo(const QString &name);
};

void TestForm1::initTestCase()
{
    QApplication::setStyle(u"Fusion"_s);
    // The layout table also runs on scaled screens (see CMakeLists.txt): the scale took effect.
    if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR"))
        QCOMPARE(qApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
}

void TestForm1::init()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    openExercise();
}

void TestForm1::cleanup()
{
    closeExercise();
}

void TestForm1::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QLine>("line");

    for (const DesignedElement &element : designedLayout())
        QTest::newRow(element.name)
            << QString::fromLatin1(element.name) << QString::fromLatin1(element.kind)
            << element.rect << element.line;
}

void TestForm1::layout()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QRect, rect);
    QFETCH(QLine, line);

    auto *widget = control(name);
    QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), kind);
    const auto checkPlace = [&] {
        if (auto *leader = qobject_cast<LeaderLine *>(widget)) {
            QCOMPARE(leader->line(), line);
        } else if (rect.width() == 0) {
            // Self-sizing: one line high, as wide as its text.
            QCOMPARE(widget->pos(), rect.topLeft());
            QCOMPARE(widget->height(), rect.height());
            auto *label = qobject_cast<QLabel *>(widget);
            QVERIFY(label != nullptr);
            QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
        } else {
            QCOMPARE(widget->geometry(), rect);
        }
    };
    checkPlace();

    // A larger window moves and resizes nothing.
    m_form->resize(1000, 700);
    QTRY_COMPARE(m_form->size(), QSize(1000, 700));
    checkPlace();
}

void TestForm1::stackingOrder()
{
    // Front to back: the boxes and the button above all, the diagram beneath all.
    QStringList frontToBack;
    for (const DesignedElement &element : designedLayout())
        frontToBack << QString::fromLatin1(element.name);
    QStringList backToFront;
    for (QObject *child : m_form->children()) {
        if (child->isWidgetType() && frontToBack.contains(child->objectName()))
            backToFront.prepend(child->objectName());
    }
    QCOMPARE(backToFront, frontToBack);
}

void TestForm1::lineDrawnOverArrowCorner()
{
    // Line8 crosses the transparent top-left corner of Image4 and is drawn over it;
    // elsewhere the diagram shows through the arrows' transparent parts.
    const QImage window = grabOf(m_form);
    const QColor onLine = window.pixelColor(355, 96);
    QVERIFY2(onLine.lightness() < 80, qPrintable(onLine.name()));
    QCOMPARE(window.pixelColor(500, 480), White); // the window's white background
}

void TestForm1::captionsAndFonts()
{
    QCOMPARE(m_form->windowTitle(), u"Légender un schéma"_s);
    QCOMPARE(control<QPushButton>(u"Command1"_s)->text(), u"J'ai fini"_s);
    QCOMPARE(control<QLabel>(u"Label1"_s)->text(), u"score maxi : 14 points"_s);
    QCOMPARE(control<QLabel>(u"Label2"_s)->text(), u"Coupe schématique d'un coeur de Mammifère"_s);
    QCOMPARE(control<QLabel>(u"Label3"_s)->text(), QString());
    QCOMPARE(control<QLabel>(u"Label4"_s)->text(), u"quorlix"_s);
    QCOMPARE(control<QLabel>(u"Label5"_s)->text(), u"1. Légender le schéma"_s);
    QCOMPARE(control<QLabel>(u"Label6"_s)->text(),
             u"2. Cliquer sur les flèches jusqu'à ce qu'elles indiquent toutes le sens du sang "
             "dans les vaisseaux"_s);

    // The self-sizing labels are one line of a 13 px font, and the longest one stays clear
    // of the signature and inside the window.
    for (const QString &name : {u"Label4"_s, u"Label5"_s, u"Label6"_s}) {
        auto *label = control<QLabel>(name);
        QCOMPARE(label->height(), 13);
        QCOMPARE(label->fontMetrics().lineSpacing(), 13);
    }
    QVERIFY(control<QLabel>(u"Label6"_s)->geometry().right()
            < control<QLabel>(u"Label4"_s)->geometry().left());

    // Every text is in the compiled-in face, whatever faces the system has and whatever it
    // calls them: the labels' layout is made for it. A face's header table is its own.
    QFile embedded(u":/fonts/exercise.ttf"_s);
    QVERIFY(embedded.open(QIODevice::ReadOnly));
    const QByteArray embeddedHeader = QRawFont(embedded.readAll(), 12).fontTable("head");
    QVERIFY(!embeddedHeader.isEmpty());
    for (const QString &name : {u"rep0"_s, u"Label1"_s, u"Label2"_s, u"Label3"_s, u"Label4"_s,
                                u"Label5"_s, u"Label6"_s, u"Command1"_s})
        QVERIFY2(QRawFont::fromFont(control(name)->font()).fontTable("head") == embeddedHeader,
                 qPrintable(name + u": "_s + QFontInfo(control(name)->font()).family()));

    // 13.5 pt and 12 pt are 18 px and 16 px at 96 dpi.
    for (const QString &name : {u"Label1"_s, u"Label2"_s, u"Label3"_s})
        QCOMPARE(QFontInfo(control<QLabel>(name)->font()).pixelSize(), 18);
    QCOMPARE(QFontInfo(control<QPushButton>(u"Command1"_s)->font()).pixelSize(), 16);
    auto *label1 = control<QLabel>(u"Label1"_s);
    QVERIFY(label1->fontMetrics().horizontalAdvance(u"score maxi : 14 points"_s)
            <= label1->width());
}

// How the labels' texts look on the window: wrapped, centred and coloured as designed.
void TestForm1::labelsAsShown()
{
    // The title wraps on word boundaries inside its box: three lines of its 18 px font.
    auto *label2 = control<QLabel>(u"Label2"_s);
    const QRect title = inkBounds(grabOf(m_form), label2->geometry());
    const int line = label2->fontMetrics().lineSpacing();
    QVERIFY2(title.height() > 2 * line && title.height() <= 3 * line,
             qPrintable(u"ink %1 px high, lines of %2 px"_s.arg(title.height()).arg(line)));
    QVERIFY(title.right() <= label2->geometry().right());

    // The signature in light blue: its darkest ink is its colour, give or take the smoothing
    // of a thin stroke.
    const QImage window = grabOf(m_form);
    const QRect signature = control<QLabel>(u"Label4"_s)->geometry();
    QVERIFY(!inkBounds(window, signature).isEmpty());
    QVERIFY2(nearly(darkestInk(window, signature), QColor(192, 192, 255)),
             qPrintable(darkestInk(window, signature).name()));

    // The mark in light red, centred over the button.
    QTest::mouseClick(control<QPushButton>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(control<QLabel>(u"Label3"_s)->text(), u"1.42 / 10"_s);
    const QImage marked = grabOf(m_form);
    const QRect area = control<QLabel>(u"Label3"_s)->geometry();
    const QRect mark = inkBounds(marked, area);
    QVERIFY(!mark.isEmpty());
    QVERIFY2(std::abs((mark.left() - area.left()) - (area.right() - mark.right())) <= 2,
             qPrintable(u"ink from %1 to %2 in %3 to %4"_s.arg(mark.left())
                            .arg(mark.right())
                            .arg(area.left())
                            .arg(area.right())));
    QVERIFY2(nearly(darkestInk(marked, area), QColor(255, 128, 128)),
             qPrintable(darkestInk(marked, area).name()));
}

// The leader lines take no clicks: a click where Line8 crosses the corner of Image4 turns
// the arrow beneath it.
void TestForm1::clickThroughLine()
{
    auto *arrow = control<PictureBox>(u"Image4"_s);
    const QPoint onLine(355, 96);
    QVERIFY(grabOf(m_form).pixelColor(onLine).lightness() < 80);
    QTest::mouseClick(m_form->windowHandle(), Qt::LeftButton, {}, onLine);
    QCOMPARE(arrow->tag(), u"up2"_s);
}

void TestForm1::windowFrame()
{
    QCOMPARE(m_form->size(), QSize(706, 493));
    QCOMPARE(grabOf(m_form).pixelColor(650, 460), White);
    QVERIFY(m_form->windowFlags() & Qt::WindowMaximizeButtonHint);
    QVERIFY(m_form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QCOMPARE(m_form->minimumSize(), QSize(0, 0));
    QCOMPARE(m_form->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));

    // Centred on the screen frame and all: as much free space on either side, give or take
    // the odd pixel.
    const QRect screen = m_form->screen()->availableGeometry();
    const QRect frame = m_form->frameGeometry();
    const auto describe = [&] {
        return u"frame %1,%2 %3x%4 on %5x%6"_s.arg(frame.x())
            .arg(frame.y())
            .arg(frame.width())
            .arg(frame.height())
            .arg(screen.width())
            .arg(screen.height());
    };
    QVERIFY2(std::abs((frame.left() - screen.left()) - (screen.right() - frame.right())) <= 1,
             qPrintable(describe()));
    QVERIFY2(std::abs((frame.top() - screen.top()) - (screen.bottom() - frame.bottom())) <= 1,
             qPrintable(describe()));

    // A larger window uncovers the bottom strip of the diagram, all white.
    m_form->resize(706, 560);
    QTRY_COMPARE(m_form->height(), 560);
    const QImage larger = grabOf(m_form);
    for (int y = 500; y < 528; y += 9)
        QCOMPARE(larger.pixelColor(360, y), White);
}

// The window gets to its centred place before its first frame is painted: where the window
// manager tells the frame's size late, the correction comes before the pupil can see it.
void TestForm1::placedBeforeFirstPaint()
{
    class PlaceWatcher : public QObject
    {
    public:
        using QObject::QObject;
        QList<QPoint> afterFirstPaint;

    protected:
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            auto *window = static_cast<QWidget *>(watched);
            if (event->type() == QEvent::Paint && !m_painted) {
                m_painted = true;
                afterFirstPaint << window->frameGeometry().topLeft();
            } else if (event->type() == QEvent::Move && m_painted) {
                afterFirstPaint << window->frameGeometry().topLeft();
            }
            return false;
        }

    private:
        bool m_painted = false;
    };

    closeExercise();
    createExercise();
    PlaceWatcher watcher;
    m_form->installEventFilter(&watcher);
    m_form->show();
    QTRY_COMPARE(m_instructions.closed, 1);
    QTRY_VERIFY(m_form->isActiveWindow());
    QTest::qWait(100);
    m_form->removeEventFilter(&watcher);

    QVERIFY(!watcher.afterFirstPaint.isEmpty());
    for (const QPoint &place : std::as_const(watcher.afterFirstPaint))
        QCOMPARE(place, m_form->frameGeometry().topLeft());
    QRect centred = m_form->frameGeometry();
    centred.moveCenter(m_form->screen()->availableGeometry().center());
    QCOMPARE(m_form->frameGeometry().topLeft(), centred.topLeft());
}

void TestForm1::instructionsShownOnce()
{
    QCOMPARE(m_instructions.title, u"CONSIGNES"_s);
    QCOMPARE(m_instructions.text,
             u"1. Légender le schéma\n2. Cliquer sur les flèches jusqu'à ce qu'elles indiquent "
             "toutes le sens du sang dans les vaisseaux"_s);
    QVERIFY(!m_instructions.iconShown);
    QCOMPARE(m_instructions.buttons, QStringList{u"OK"_s});

    // Another window taking the focus and giving it back does not bring the box again.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form));
    QTest::qWait(100);
    QCOMPARE(m_instructions.shown, 1);
}

// Each instruction on one line of its own, without a wide indent, on a screen of 1024 px or
// more: the box's text is two lines high, as wide as the longer instruction, and has as much
// room on its left as on its right.
void TestForm1::instructionsOneLineEach()
{
    if (m_form->screen()->availableGeometry().width() < 1024
        && m_instructions.picture.width() >= m_form->screen()->availableGeometry().width())
        QSKIP("the screen is too narrow for the instructions' lines");
    const QImage &box = m_instructions.picture;
    QVERIFY(!box.isNull());
    const QRect ink = inkBounds(box, m_instructions.textArea, box.pixelColor(0, 0));
    QVERIFY(!ink.isEmpty());

    const QFontMetrics metrics(QApplication::font());
    const int line = metrics.lineSpacing();
    const int longer = metrics.horizontalAdvance(
        u"2. Cliquer sur les flèches jusqu'à ce qu'elles indiquent toutes le sens du sang dans "
        "les vaisseaux"_s);
    const QString seen =
        u"ink %1,%2 %3x%4 in a box %5 px wide, lines of %6 px, longer line %7 px"_s.arg(ink.x())
            .arg(ink.y())
            .arg(ink.width())
            .arg(ink.height())
            .arg(box.width())
            .arg(line)
            .arg(longer);
    QVERIFY2(ink.height() > line && ink.height() <= 2 * line, qPrintable(seen));
    QVERIFY2(ink.width() >= longer - 4, qPrintable(seen));
    QVERIFY2(std::abs(ink.left() - (box.width() - 1 - ink.right())) <= 4, qPrintable(seen));
}

// Enter on the focused button presses it, as on most desktops; in a box it types a space.
void TestForm1::enterPressesFocusedButton_data()
{
    QTest::addColumn<Qt::Key>("enter");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("main keyboard") << Qt::Key_Return << Qt::KeyboardModifiers();
    QTest::newRow("keypad") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier);
}

void TestForm1::enterPressesFocusedButton()
{
    QFETCH(Qt::Key, enter);
    QFETCH(Qt::KeyboardModifiers, modifiers);

    AnswerBox *box = m_form->rep(7);
    box->setFocus();
    typeText(box, u"aorte"_s);
    QTest::keyClick(box, enter, modifiers);
    QCOMPARE(control<QLabel>(u"Label1"_s)->text(), u"score maxi : 14 points"_s);

    QTest::keyClick(box, Qt::Key_Tab);
    auto *button = control<QPushButton>(u"Command1"_s);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(button, enter, modifiers);
    QCOMPARE(control<QLabel>(u"Label1"_s)->text(), u"3 points sur 14"_s);
    QCOMPARE(grabOf(m_form).pixelColor(insideCorner(box)), LightGreen);
}

// "J'ai fini" shows a flat grey face, 224, 224, 224, inside the classic raised border, in
// every state; the focused button carries a dotted focus mark; pressed, the border is sunken.
void TestForm1::buttonFace_data()
{
    QTest::addColumn<QString>("state");

    QTest::newRow("as it starts") << u"plain"_s;
    QTest::newRow("focused") << u"focused"_s;
    QTest::newRow("pressed") << u"pressed"_s;
    QTest::newRow("disabled") << u"disabled"_s;
}

void TestForm1::buttonFace()
{
    QFETCH(QString, state);
    auto *button = control<QPushButton>(u"Command1"_s);
    if (state == u"focused" || state == u"pressed")
        button->setFocus();
    if (state == u"pressed")
        QTest::mousePress(button, Qt::LeftButton);
    if (state == u"disabled")
        button->setEnabled(false);

    const QImage face = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    if (state == u"pressed")
        QTest::mouseRelease(button, Qt::LeftButton);
    const QColor grey(224, 224, 224);

    // Inside the 2 px border, all but the caption and the focus mark is the flat grey.
    int greyPixels = 0;
    int inside = 0;
    for (int y = 2; y < face.height() - 2; ++y) {
        for (int x = 2; x < face.width() - 2; ++x) {
            ++inside;
            greyPixels += face.pixelColor(x, y) == grey ? 1 : 0;
        }
    }
    QVERIFY2(greyPixels * 100 >= inside * 75,
             qPrintable(u"%1 of %2 pixels are the grey"_s.arg(greyPixels).arg(inside)));

    // Raised: light top-left edges, dark bottom-right ones; sunken while pressed.
    const int topLeft = face.pixelColor(0, face.height() / 2).lightness();
    const int bottomRight = face.pixelColor(face.width() - 1, face.height() / 2).lightness();
    if (state == u"pressed")
        QVERIFY2(topLeft < 224 && bottomRight > topLeft, qPrintable(state));
    else
        QVERIFY2(topLeft > 224 && bottomRight < 224, qPrintable(state));

    // The focus mark: a ring of dots 4 px inside the edge, only on the focused button.
    int marked = 0;
    for (int x = 8; x < face.width() - 8; ++x)
        marked += face.pixelColor(x, 4) != grey ? 1 : 0;
    if (state == u"focused" || state == u"pressed")
        QVERIFY2(marked > (face.width() - 16) / 4, qPrintable(QString::number(marked)));
    else
        QCOMPARE(marked, 0);
}

// The leader lines reach their ends exactly: the end pixel is drawn, the pixel beyond it
// along the line is at most touched by the smoothing. Ends inside a box are covered by it.
void TestForm1::leaderLineEnds_data()
{
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<QPoint>("beyond");

    for (const DesignedElement &element : designedLayout()) {
        if (element.line.isNull())
            continue;
        const QLine line = element.line;
        for (const auto &[end, other] :
             {std::pair{line.p1(), line.p2()}, std::pair{line.p2(), line.p1()}}) {
            const bool covered = std::any_of(designedLayout().begin(), designedLayout().end(),
                                             [end = end](const DesignedElement &box) {
                                                 return QByteArray(box.kind) == "AnswerBox"
                                                        && box.rect.contains(end);
                                             });
            if (covered)
                continue;
            // One pixel further out along the line's longer direction.
            const QPoint away = end - other;
            const QPoint step = std::abs(away.x()) >= std::abs(away.y())
                                    ? QPoint(away.x() > 0 ? 1 : -1, 0)
                                    : QPoint(0, away.y() > 0 ? 1 : -1);
            QTest::addRow("%s at %d,%d", element.name, end.x(), end.y()) << end << end + step;
        }
    }
}

void TestForm1::leaderLineEnds()
{
    QFETCH(QPoint, end);
    QFETCH(QPoint, beyond);

    const QImage window = grabOf(m_form);
    const QPoint further = beyond + (beyond - end);
    const int atEnd = window.pixelColor(end).lightness();
    const int pastEnd = window.pixelColor(beyond).lightness();
    const int background = window.pixelColor(further).lightness();
    QVERIFY2(atEnd < 40, qPrintable(u"end pixel lightness %1"_s.arg(atEnd)));
    QVERIFY2(pastEnd * 4 >= background * 3,
             qPrintable(u"past the end %1, background %2"_s.arg(pastEnd).arg(background)));
}

void TestForm1::tabWalk_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");

    QTest::newRow("Tab") << Qt::KeyboardModifiers();
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

// Once round from box 0, forwards or backwards, typing nothing and turning no arrow.
void TestForm1::tabWalk()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QStringList round;
    for (const TabStop &stop : tabRound())
        round << stop.control;
    QStringList expected = round.mid(1) + round.first(1);
    if (modifiers & Qt::ShiftModifier)
        std::reverse(expected.begin(), expected.end() - 1);
    QStringList tags;
    for (const QString &arrow : {u"Image2"_s, u"Image3"_s, u"Image4"_s, u"Image5"_s})
        tags << control<PictureBox>(arrow)->tag();

    QCOMPARE(QApplication::focusWidget(), m_form->rep(0));
    QStringList visited;
    for (qsizetype press = 0; press < round.size(); ++press) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
        visited << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(visited, expected);
    for (int index = 0; index < 9; ++index)
        QCOMPARE(m_form->rep(index)->toPlainText(), QString());
    for (const QString &arrow : {u"Image2"_s, u"Image3"_s, u"Image4"_s, u"Image5"_s})
        QCOMPARE(control<PictureBox>(arrow)->tag(), tags.takeFirst());
    QCOMPARE(m_form->pictureStore(), nullptr);
}

void TestForm1::enterTypesASpace_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<Qt::Key>("enter");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("text");

    QTest::newRow("main keyboard") << 3 << Qt::Key_Return << Qt::KeyboardModifiers()
                                   << u"ventricule"_s << u"droit"_s << u"ventricule droit"_s;
    QTest::newRow("keypad") << 3 << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                            << u"ventricule"_s << u"droit"_s << u"ventricule droit"_s;
    QTest::newRow("shift") << 5 << Qt::Key_Return << Qt::KeyboardModifiers(Qt::ShiftModifier)
                           << u"ventricule"_s << u"gauche"_s << u"ventricule gauche"_s;
    QTest::newRow("after aorte") << 7 << Qt::Key_Return << Qt::KeyboardModifiers() << u"aorte"_s
                                 << QString() << u"aorte "_s;
}

void TestForm1::enterTypesASpace()
{
    QFETCH(int, box);
    QFETCH(Qt::Key, enter);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(QString, text);

    AnswerBox *answer = m_form->rep(box);
    answer->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), answer);
    typeText(answer, before);
    QTest::keyClick(answer, enter, modifiers);
    typeText(answer, after);
    QCOMPARE(answer->toPlainText(), text);
    QCOMPARE(answer->document()->blockCount(), 1);

    // Tab moves on and types nothing.
    QTest::keyClick(answer, Qt::Key_Tab);
    QCOMPARE(answer->toPlainText(), text);
    QVERIFY(QApplication::focusWidget() != answer);

    // Enter and Escape never press the button.
    QTest::keyClick(m_form->rep(0), Qt::Key_Return);
    QTest::keyClick(m_form->rep(0), Qt::Key_Escape);
    QCOMPARE(control<QLabel>(u"Label1"_s)->text(), u"score maxi : 14 points"_s);
}

void TestForm1::pasteKeepsLineBreaks()
{
    QApplication::clipboard()->setText(u"aorte\nartère"_s);
    AnswerBox *box = m_form->rep(7);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->toPlainText(), u"aorte\nartère"_s);

    QTest::mouseClick(control<QPushButton>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(grabOf(m_form).pixelColor(insideCorner(box)), White);
}

void TestForm1::longAnswerWraps()
{
    const QString answer = u"le muscle cardiaque est la paroi épaisse du coeur"_s;
    AnswerBox *box = m_form->rep(4);
    const auto firstLine = [box] {
        const QTextBlock block = box->document()->firstBlock();
        const QTextLine line = block.layout()->lineAt(0);
        return block.text().mid(line.textStart(), line.textLength());
    };

    box->setFocus();
    typeText(box, answer);
    // The text goes down to further lines inside the box, never sideways, and breaks
    // between words.
    QVERIFY(box->document()->firstBlock().layout()->lineCount() > 1);
    QVERIFY2(firstLine().endsWith(u' '), qPrintable(firstLine()));
    QCOMPARE(box->horizontalScrollBar()->maximum(), 0);
    QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // Pasted over it, a long line with nowhere to break is kept whole and wraps anywhere.
    QApplication::clipboard()->setText(QString(5000, u'x'));
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), QString(5000, u'x'));
    QVERIFY(box->document()->firstBlock().layout()->lineCount() > 20);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    typeText(box, answer);
    QCOMPARE(box->text(), answer);
    QVERIFY2(firstLine().endsWith(u' '), qPrintable(firstLine()));
}

void TestForm1::longPasteEditsAsOneText_data()
{
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("units"); // UTF-16 units in one of its characters

    const QString words = u"le sang passe de l'oreillette au ventricule "_s.repeated(120);
    QTest::newRow("one long line") << words << 1;
    QTest::newRow("long lines and breaks") << words + u"\n"_s + words + u"\r\n\r\n"_s + words << 1;
    QTest::newRow("characters beyond 16 bits")
        << QString::fromUtf8("\xF0\x9F\xAB\x80").repeated(1500) << 2;
}

// However a long paste is held inside the box, the answer, a copy of it and the editing keys
// see exactly the pasted text.
void TestForm1::longPasteEditsAsOneText()
{
    QFETCH(QString, pasted);
    QFETCH(int, units);
    QString expected = pasted;
    expected.replace(u"\r\n"_s, u"\n"_s);

    AnswerBox *box = m_form->rep(8);
    box->setFocus();
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), expected);

    // Copying everything gives the same text back.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // Backspace and Delete remove one character wherever the cursor stands, also where the
    // box holds the text in two pieces.
    // Just after the join, one character further, and just before it.
    for (int offset : {0, units, -1}) {
        const int join = box->document()->findBlockByNumber(1).position();
        QTextCursor cursor = box->textCursor();
        cursor.setPosition(join + offset);
        box->setTextCursor(cursor);
        const qsizetype before = box->text().size();
        QTest::keyClick(box, Qt::Key_Backspace);
        QCOMPARE(box->text().size(), before - units);
        QTest::keyClick(box, Qt::Key_Delete);
        QCOMPARE(box->text().size(), before - 2 * qsizetype(units));
    }

    // Undo takes the edits back, then the paste as a whole.
    for (int undo = 0; undo < 10 && box->text() != expected; ++undo)
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), expected);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(box->text(), QString());
}

void TestForm1::arrowTurns_data()
{
    QTest::addColumn<QString>("arrow");
    QTest::addColumn<QStringList>("keywords"); // at the start, after one turn, after two
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<Qt::Key>("key"); // Qt::Key_unknown: a click

    const QList<std::pair<const char *, Qt::Key>> turns{{"click", Qt::Key_unknown},
                                                        {"Space", Qt::Key_Space},
                                                        {"Enter", Qt::Key_Return},
                                                        {"keypad Enter", Qt::Key_Enter}};
    for (const auto &[how, key] : turns) {
        QTest::addRow("Image2 %s", how) << u"Image2"_s << QStringList{u"up"_s, u"down"_s, u"up"_s}
                                        << QStringList{u"up"_s, u"down"_s, u"up"_s} << key;
        QTest::addRow("Image3 %s", how)
            << u"Image3"_s << QStringList{u"left"_s, u"right"_s, u"left"_s}
            << QStringList{u"gauche"_s, u"right"_s, u"gauche"_s} << key;
        QTest::addRow("Image4 %s", how)
            << u"Image4"_s << QStringList{u"down2"_s, u"up2"_s, u"down2"_s}
            << QStringList{u"down2"_s, u"up2"_s, u"down2"_s} << key;
        QTest::addRow("Image5 %s", how) << u"Image5"_s << QStringList{u"up"_s, u"down"_s, u"up"_s}
                                        << QStringList{u"up"_s, u"down"_s, u"up"_s} << key;
    }
}

// A click turns the arrow under the pointer and leaves the focus where it was; Space or Enter
// turns the arrow that Tab brought the focus to, which keeps it.
void TestForm1::arrowTurns()
{
    QFETCH(QString, arrow);
    QFETCH(QStringList, keywords);
    QFETCH(QStringList, pictures);
    QFETCH(Qt::Key, key);

    auto *image = control<PictureBox>(arrow);
    if (key != Qt::Key_unknown)
        tabTo(arrow);
    QWidget *focus = QApplication::focusWidget();
    QCOMPARE(focus, key == Qt::Key_unknown ? static_cast<QWidget *>(m_form->rep(0)) : image);
    const QImage before = grabOf(m_form);
    for (int turns = 0; turns < 3; ++turns) {
        if (turns > 0 && key == Qt::Key_unknown)
            clickArrow(arrow);
        else if (turns > 0)
            QTest::keyClick(QApplication::focusWidget(), key,
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QCOMPARE(image->tag(), keywords[turns]);
        QVERIFY(image->picture().toImage()
                == load_picture(pictures[turns], qApp->devicePixelRatio()).toImage());
        if (turns == 1)
            QVERIFY(grabOf(m_form) != before);
        QCOMPARE(QApplication::focusWidget(), focus);
    }
    QCOMPARE(grabOf(m_form), before);
    // Nothing was typed into the box that had the focus.
    QCOMPARE(m_form->rep(0)->toPlainText(), QString());

    if (key != Qt::Key_unknown) {
        // A key held down turns the arrow once, not once per repeat.
        QKeyEvent repeat(QEvent::KeyPress, key,
                         key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier, QString(),
                         true);
        QApplication::sendEvent(focus, &repeat);
        QCOMPARE(image->tag(), keywords.last());
    }
}

void TestForm1::arrowFocusFrame_data()
{
    QTest::addColumn<QString>("arrow");

    for (const char *arrow : {"Image2", "Image3", "Image4", "Image5"})
        QTest::newRow(arrow) << QString::fromLatin1(arrow);
}

// The arrow that has the focus shows it with a frame of black and white dots along its edge,
// seen on the diagram as on the white background; nothing else changes, and the frame goes
// with the focus.
void TestForm1::arrowFocusFrame()
{
    QFETCH(QString, arrow);
    auto *image = control<PictureBox>(arrow);
    const QRect area = image->geometry();
    // The box that has the focus at first shows it too: it is left out of the comparisons.
    const QRect firstFocus = QApplication::focusWidget()->geometry();
    const QImage unfocused = grabOf(m_form);

    tabTo(arrow);
    const QImage focused = grabOf(m_form);
    int dark = 0;
    int light = 0;
    int edge = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QPoint point(x, y);
            const bool onEdge = !area.adjusted(2, 2, -2, -2).contains(point);
            if (!onEdge) {
                QCOMPARE(focused.pixelColor(point), unfocused.pixelColor(point));
                continue;
            }
            // Where a leader line lies over the arrow (Line8 over Image4), it covers the frame.
            if (focused.pixelColor(point) == unfocused.pixelColor(point)
                && unfocused.pixelColor(point) != White)
                continue;
            ++edge;
            dark += focused.pixelColor(point).lightness() < 40 ? 1 : 0;
            light += focused.pixelColor(point) == White ? 1 : 0;
        }
    }
    const QString seen = u"%1 dark and %2 white of %3 edge pixels"_s.arg(dark).arg(light).arg(edge);
    QVERIFY2(dark * 3 >= edge && light * 3 >= edge, qPrintable(seen));
    QVERIFY2(dark + light == edge, qPrintable(seen));
    // Outside the arrow, the window is as it was.
    QImage outside = focused;
    for (const QRect &leftOut : {area, firstFocus})
        QPainter(&outside).drawImage(leftOut, unfocused, leftOut);
    QCOMPARE(outside, unfocused);

    QTest::keyClick(image, Qt::Key_Tab);
    QVERIFY(!image->hasFocus());
    QImage after = grabOf(m_form);
    for (const QRect &leftOut : {QApplication::focusWidget()->geometry(), firstFocus})
        QPainter(&after).drawImage(leftOut, unfocused, leftOut);
    QCOMPARE(after, unfocused);
}

void TestForm1::pictureStoreCreatedByFirstClick()
{
    const auto storeWindows = [] {
        int count = 0;
        for (QWidget *window : QApplication::topLevelWidgets())
            count += window->objectName() == u"Form2" ? 1 : 0;
        return count;
    };
    QTest::mouseClick(m_form->rep(2), Qt::LeftButton);
    QTest::mouseClick(m_form, Qt::LeftButton, {}, QPoint(360, 300)); // the diagram
    QTest::mouseClick(control<QPushButton>(u"Command1"_s), Qt::LeftButton);
    QCOMPARE(m_form->pictureStore(), nullptr);
    QCOMPARE(storeWindows(), 0);

    closeExercise();
    openExercise();
    clickArrow(u"Image3"_s);
    Form2 *store = m_form->pictureStore();
    if (store == nullptr)
        QFAIL("the first click on an arrow created no picture store");
    QCOMPARE(storeWindows(), 1);
    QVERIFY(!store->isVisible());
    QCOMPARE(store->windowTitle(), u"Form2"_s);
    QCOMPARE(store->size(), QSize(312, 213));

    clickArrow(u"Image2"_s);
    QCOMPARE(m_form->pictureStore(), store);
    QCOMPARE(storeWindows(), 1);
}

void TestForm1::wholeExercise_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("points");
    QTest::addColumn<QString>("mark");

    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << u"6,5 points sur 14"_s
                            << u"4,64 / 10"_s;
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedKingdom)
                             << u"6.5 points sur 14"_s << u"4.64 / 10"_s;
}

void TestForm1::wholeExercise()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, points);
    QFETCH(QString, mark);
    QLocale::setDefault(locale);

    // Full: box 0, box 4, box 7 (typed with Enter). Half: box 2. Wrong: box 5.
    const QList<std::pair<int, QString>> typing{{0, u"Veine cave"_s},
                                                {2, u"oreillette gauche"_s},
                                                {4, u"  MYOCARDE"_s},
                                                {5, u"ventricule  gauche"_s},
                                                {7, u"aorte"_s}};
    for (const auto &[box, text] : typing) {
        m_form->rep(box)->setFocus();
        typeText(m_form->rep(box), text);
    }
    QTest::keyClick(m_form->rep(7), Qt::Key_Return);
    // Arrows: vena cava and pulmonary artery turned the right way, aorta turned the wrong
    // way, pulmonary veins untouched (right): 3 points, 6.5 in all.
    clickArrow(u"Image2"_s);
    clickArrow(u"Image4"_s);
    clickArrow(u"Image5"_s);

    auto *button = control<QPushButton>(u"Command1"_s);
    QTest::mouseClick(button, Qt::LeftButton);

    QCOMPARE(control<QLabel>(u"Label1"_s)->text(), points);
    QCOMPARE(control<QLabel>(u"Label3"_s)->text(), mark);

    const QImage marked = grabOf(m_form);
    for (int box = 0; box < 9; ++box) {
        const bool green = box == 0 || box == 4 || box == 7;
        QCOMPARE(marked.pixelColor(insideCorner(m_form->rep(box))), green ? LightGreen : White);
        QVERIFY(!m_form->rep(box)->isEnabled());
    }
    for (const QString &arrow : {u"Image2"_s, u"Image3"_s, u"Image4"_s, u"Image5"_s})
        QVERIFY(!control<PictureBox>(arrow)->isEnabled());
    QVERIFY(button->isEnabled());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(control<QLabel>(u"Label1"_s)->text(), points);
    QCOMPARE(grabOf(m_form), marked);
}

void TestForm1::markedExerciseIsLocked_data()
{
    QTest::addColumn<bool>("fromAnArrow");

    QTest::newRow("button clicked") << false;
    // As a screen reader presses it, wherever the focus is.
    QTest::newRow("button pressed while an arrow has the focus") << true;
}

void TestForm1::markedExerciseIsLocked()
{
    QFETCH(bool, fromAnArrow);
    AnswerBox *box = m_form->rep(7);
    box->setFocus();
    typeText(box, u"aorte"_s);
    auto *button = control<QPushButton>(u"Command1"_s);
    if (fromAnArrow) {
        tabTo(u"Image3"_s);
        button->click();
    } else {
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // The focus is on the button, the one control left: no locked arrow or box keeps it.
    QCOMPARE(QApplication::focusWidget(), button);
    const QImage marked = grabOf(m_form);

    // Typing, pasting, clicking the boxes and the arrows change nothing any more.
    QApplication::clipboard()->setText(u"ventricule"_s);
    for (int index = 0; index < 9; ++index) {
        QTest::mouseClick(m_form->rep(index), Qt::LeftButton);
        QVERIFY(QApplication::focusWidget() != m_form->rep(index));
        typeText(m_form->rep(index), u"x"_s);
        QTest::keyClick(m_form->rep(index), Qt::Key_V, Qt::ControlModifier);
    }
    for (const QString &arrow : {u"Image2"_s, u"Image3"_s, u"Image4"_s, u"Image5"_s}) {
        clickArrow(arrow);
        QTest::keyClick(control(arrow), Qt::Key_Space);
        QTest::keyClick(control(arrow), Qt::Key_Return);
    }
    QCOMPARE(box->toPlainText(), u"aorte"_s);
    QCOMPARE(grabOf(m_form), marked);
    QCOMPARE(marked.pixelColor(insideCorner(box)), LightGreen);
    QCOMPARE(m_form->pictureStore(), nullptr);

    // Tab now walks only over the button, either way.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), button);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), button);
}

void TestForm1::closingEndsTheProgram()
{
    clickArrow(u"Image4"_s);
    QVERIFY(m_form->pictureStore() != nullptr);

    QTimer::singleShot(50, m_form, &QWidget::close);
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, qApp, [] { QCoreApplication::exit(1); });
    watchdog.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!m_form->isVisible());
}

void TestForm1::clickArrow(const QString &name, int times)
{
    auto *arrow = control<PictureBox>(name);
    for (int click = 0; click < times; ++click)
        QTest::mouseClick(arrow, Qt::LeftButton, {}, arrow->rect().center());
}

// Brings the focus to that control with the Tab key, as the pupil does.
void TestForm1::tabTo(const QString &name)
{
    QWidget *target = control(name);
    for (qsizetype press = 0; press < tabRound().size() && !target->hasFocus(); ++press)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY2(target->hasFocus(), qPrintable(name));
}

QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
