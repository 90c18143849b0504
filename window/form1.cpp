#include "form1.h"

#include "answerbox.h"
#include "directions.h"
#include "exercisefonts.h"
#include "form2.h"
#include "graphicalbutton.h"
#include "instructionsbox.h"
#include "leaderline.h"
#include "marking.h"
#include "picturebox.h"
#include "pictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <future>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb HighlightColour = qRgb(192, 255, 192);

constexpr QStringView Instruction1 = u"1. Légender le schéma";
constexpr QStringView Instruction2 =
    u"2. Cliquer sur les flèches jusqu'à ce qu'elles indiquent toutes le sens du sang dans les "
    u"vaisseaux";

constexpr int EnterCode = 13;
constexpr int SpaceCode = 32;

enum class Kind { Picture, Arrow, Line, Label, AutoSizeLabel, AnswerBox, Button };

// One element of the window as designed; which fields count depends on its kind.
struct Element {
    QStringView name;
    Kind kind = Kind::Picture;
    QRect rect = {};         // a self-sizing label uses its top-left only
    QLine line = {};         // a line's ends
    QStringView text = {};   // a caption, or the picture a picture box shows
    QStringView spoken = {}; // what a screen reader calls a picture box
    qreal pointSize = 0;     // 0: the window's default font
    QRgb textColour = qRgb(0, 0, 0);
    QRgb backColour = 0; // 0: the kind's own
    bool centred = false;
    bool wordWrap = false;
    int number = 0; // an answer box's number; an arrow's, from 0 for Image2 to 3 for Image5
};

// The window as designed, from back to front: each element lies above those listed before it.
constexpr std::array<Element, 30> Design{{
    {.name = u"Image1",
     .kind = Kind::Picture,
     .rect = {161, 10, 402, 518},
     .text = u"heart",
     .spoken = u"Schéma du cœur"},
    {.name = u"Image2", .kind = Kind::Arrow, .rect = {233, 38, 40, 88}, .number = 0},
    {.name = u"Image3", .kind = Kind::Arrow, .rect = {545, 158, 85, 34}, .number = 1},
    {.name = u"Image4", .kind = Kind::Arrow, .rect = {351, 85, 69, 69}, .number = 2},
    {.name = u"Image5", .kind = Kind::Arrow, .rect = {302, 14, 40, 88}, .number = 3},
    {.name = u"Line1", .kind = Kind::Line, .line = {421, 277, 572, 277}},
    {.name = u"Line2", .kind = Kind::Line, .line = {162, 351, 313, 351}},
    {.name = u"Line3", .kind = Kind::Line, .line = {527, 328, 594, 327}},
    {.name = u"Line4", .kind = Kind::Line, .line = {458, 157, 594, 87}},
    {.name = u"Line5", .kind = Kind::Line, .line = {134, 230, 257, 230}},
    {.name = u"Line6", .kind = Kind::Line, .line = {114, 101, 217, 101}},
    {.name = u"Line7", .kind = Kind::Line, .line = {114, 171, 351, 171}},
    {.name = u"Line8", .kind = Kind::Line, .line = {329, 114, 489, 4}},
    {.name = u"Label1",
     .kind = Kind::Label,
     .rect = {4, 394, 197, 27},
     .text = u"score maxi : 14 points",
     .pointSize = 13.5},
    {.name = u"Line9", .kind = Kind::Line, .line = {520, 185, 575, 222}},
    {.name = u"Label2",
     .kind = Kind::Label,
     .rect = {7, 4, 180, 78},
     .text = u"Coupe schématique d'un coeur de Mammifère",
     .pointSize = 13.5,
     .wordWrap = true},
    {.name = u"Label3",
     .kind = Kind::Label,
     .rect = {4, 427, 121, 25},
     .pointSize = 13.5,
     .textColour = qRgb(255, 128, 128),
     .centred = true},
    {.name = u"Label4",
     .kind = Kind::AutoSizeLabel,
     .rect = {663, 478, 0, 0},
     .text = u"quorlix",
     .textColour = qRgb(192, 192, 255)},
    {.name = u"Label5",
     .kind = Kind::AutoSizeLabel,
     .rect = {168, 461, 0, 0},
     .text = Instruction1},
    {.name = u"Label6",
     .kind = Kind::AutoSizeLabel,
     .rect = {166, 477, 0, 0},
     .text = Instruction2},
    {.name = u"rep0", .kind = Kind::AnswerBox, .rect = {4, 85, 123, 33}, .number = 0},
    {.name = u"rep1", .kind = Kind::AnswerBox, .rect = {6, 153, 123, 33}, .number = 1},
    {.name = u"rep2", .kind = Kind::AnswerBox, .rect = {12, 213, 123, 33}, .number = 2},
    {.name = u"rep3", .kind = Kind::AnswerBox, .rect = {40, 335, 123, 33}, .number = 3},
    {.name = u"rep4", .kind = Kind::AnswerBox, .rect = {574, 312, 123, 33}, .number = 4},
    {.name = u"rep5", .kind = Kind::AnswerBox, .rect = {574, 262, 123, 33}, .number = 5},
    {.name = u"rep6", .kind = Kind::AnswerBox, .rect = {574, 76, 123, 33}, .number = 6},
    {.name = u"rep7", .kind = Kind::AnswerBox, .rect = {488, 0, 123, 33}, .number = 7},
    {.name = u"Command1",
     .kind = Kind::Button,
     .rect = {4, 455, 121, 34},
     .text = u"J'ai fini",
     .pointSize = 12,
     .backColour = qRgb(224, 224, 224)},
    {.name = u"rep8", .kind = Kind::AnswerBox, .rect = {574, 204, 123, 33}, .number = 8},
}};

// The picture each picture box and arrow shows when the window opens.
QString first_picture(const Element &element)
{
    if (element.kind == Kind::Arrow) {
        const QString &keyword = rules::flow_arrow_rule(rules::FlowArrow(element.number)).initial;
        return find_direction(keyword)->picture;
    }
    return element.kind == Kind::Picture ? element.text.toString() : QString();
}

// The pictures of the first frame, decoded.
QHash<QString, QImage> decode_first_pictures(qreal devicePixelRatio)
{
    QHash<QString, QImage> decoded;
    for (const Element &element : Design) {
        const QString name = first_picture(element);
        if (!name.isEmpty() && !decoded.contains(name))
            decoded.insert(name, load_picture_image(name, devicePixelRatio));
    }
    return decoded;
}

// The Tab key's round: box 8 comes after the button.
constexpr std::array<QStringView, rules::BoxCount + 1> TabStops{
    u"rep0", u"rep1", u"rep2", u"rep3", u"rep4", u"rep5", u"rep6", u"rep7", u"Command1", u"rep8"};

QString description_of(const QString &keyword)
{
    const Direction *direction = find_direction(keyword);
    return direction == nullptr ? QString() : direction->description;
}

void setColour(QWidget *widget, QPalette::ColorRole role, QRgb colour)
{
    QPalette colours = widget->palette();
    colours.setColor(role, QColor::fromRgb(colour));
    widget->setPalette(colours);
}

QLabel *createLabel(const Element &element, QWidget *parent)
{
    auto *label = new QLabel(element.text.toString(), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment((element.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setWordWrap(element.wordWrap);
    if (element.pointSize > 0)
        label->setFont(exercise_caption_font(element.pointSize));
    setColour(label, QPalette::WindowText, element.textColour);
    return label;
}

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    // Pictures that still need decoding (a high-density screen's, or in a build without them
    // decoded) are the longest single step of the start-up: they are decoded on another core
    // while the font is registered. The others open at once, with no thread to start.
    const qreal devicePixelRatio = qApp->devicePixelRatio();
    std::future<QHash<QString, QImage>> pictures = std::async(
        pictures_are_predecoded(devicePixelRatio) ? std::launch::deferred : std::launch::async,
        decode_first_pictures, devicePixelRatio);
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Légender un schéma"_s);
    setFont(exercise_default_font());
    setColour(this, QPalette::Window, qRgb(255, 255, 255));
    setAutoFillBackground(true);
    resize(706, 493);

    createControls(pictures.get());
    setTabOrder();
    centreOnScreen();
    m_rep[0]->setFocus();
}

Form1::~Form1() = default;

AnswerBox *Form1::rep(int index) const
{
    return index >= 0 && index < rules::BoxCount ? m_rep[std::size_t(index)] : nullptr;
}

Form2 *Form1::pictureStore() const
{
    return m_form2.get();
}

PictureBox *Form1::image(rules::FlowArrow arrow) const
{
    return m_arrows[std::size_t(arrow)];
}

void Form1::createControls(const QHash<QString, QImage> &pictures)
{
    static constexpr std::array<void (Form1::*)(), rules::FlowArrowCount> arrowClicks{
        &Form1::Image2_Click, &Form1::Image3_Click, &Form1::Image4_Click, &Form1::Image5_Click};

    for (const Element &element : Design) {
        QWidget *widget = nullptr;
        switch (element.kind) {
        case Kind::Picture: {
            auto *picture = new PictureBox(this);
            picture->setPicture(QPixmap::fromImage(pictures.value(first_picture(element))));
            picture->setAccessibleName(element.spoken.toString());
            widget = picture;
            break;
        }
        case Kind::Arrow: {
            const auto arrow = rules::FlowArrow(element.number);
            const QString &keyword = rules::flow_arrow_rule(arrow).initial;
            auto *picture = new PictureBox(this);
            picture->setPicture(QPixmap::fromImage(pictures.value(first_picture(element))));
            picture->setTag(keyword);
            picture->setClickable(true);
            // A neutral name: naming the vessel would give an answer away.
            picture->setAccessibleName(u"Flèche "_s + QString::number(element.number + 1));
            picture->setAccessibleDescription(description_of(keyword));
            connect(picture, &PictureBox::clicked, this, arrowClicks[std::size_t(element.number)]);
            m_arrows[std::size_t(element.number)] = picture;
            widget = picture;
            break;
        }
        case Kind::Line:
            widget = new LeaderLine(element.line, this);
            break;
        case Kind::Label:
        case Kind::AutoSizeLabel:
            widget = createLabel(element, this);
            break;
        case Kind::AnswerBox: {
            auto *box = new AnswerBox(this);
            box->setAccessibleName(u"Réponse "_s + QString::number(element.number + 1));
            box->installEventFilter(this);
            m_rep[std::size_t(element.number)] = box;
            widget = box;
            break;
        }
        case Kind::Button:
            m_command1 = new GraphicalButton(element.text.toString(), this);
            m_command1->setFont(exercise_caption_font(element.pointSize));
            // Enter on the focused button presses it. The window is no dialog, so the button
            // never becomes its default one: Enter in a box never reaches it.
            m_command1->setAutoDefault(true);
            setColour(m_command1, QPalette::Button, element.backColour);
            m_command1->installEventFilter(this);
            connect(m_command1, &QPushButton::clicked, this, &Form1::Command1_Click);
            widget = m_command1;
            break;
        }
        widget->setObjectName(element.name.toString());
        if (element.kind == Kind::AutoSizeLabel) {
            widget->move(element.rect.topLeft());
            widget->adjustSize();
        } else if (element.kind != Kind::Line) {
            widget->setGeometry(element.rect);
        }
    }
    m_label1 = findChild<QLabel *>(u"Label1"_s, Qt::FindDirectChildrenOnly);
    m_label3 = findChild<QLabel *>(u"Label3"_s, Qt::FindDirectChildrenOnly);
}

void Form1::setTabOrder()
{
    for (std::size_t stop = 0; stop + 1 < TabStops.size(); ++stop) {
        QWidget::setTabOrder(
            findChild<QWidget *>(TabStops[stop].toString(), Qt::FindDirectChildrenOnly),
            findChild<QWidget *>(TabStops[stop + 1].toString(), Qt::FindDirectChildrenOnly));
    }
}

// The whole frame, title bar included, goes to the centre of the screen's free area.
void Form1::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool Form1::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        // Some window managers tell the frame's size only once they have framed the window,
        // after it was placed as if it had none: it is centred again then, once, before its
        // first frame is painted.
        if (!m_framePlaced && frameGeometry().size() != size()) {
            m_framePlaced = true;
            centreOnScreen();
        }
        break;
    case QEvent::Paint:
        m_framePlaced = true;
        break;
    default:
        break;
    }
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        // Shown once the activation has been handled, so the box comes up over the window.
        QMetaObject::invokeMethod(this, &Form1::Form_Activate, Qt::QueuedConnection);
    }
    return QWidget::event(event);
}

void Form1::Form_Activate()
{
    // The window can be destroyed while the box is open: some Qt versions run deferred deletes
    // inside the box's loop. The box is then destroyed with it as its child, so it lives on the
    // heap, and after exec() only what is still there is touched.
    const QPointer<Form1> window(this);
    const QPointer<InstructionsBox> instructions = new InstructionsBox(
        u"CONSIGNES"_s, Instruction1.toString() + u'\n' + Instruction2.toString(), this);
    instructions->setObjectName(u"CONSIGNES"_s);
    instructions->exec();
    delete instructions.data();
    if (window.isNull())
        return;
    // Give the keyboard back to the exercise, also where no window manager does it.
    window->activateWindow();
}

// Sees every key typed in the window's controls before the control itself does.
bool Form1::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);

    auto *key = static_cast<QKeyEvent *>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    int keyAscii = enter ? EnterCode : (key->text().size() == 1 ? key->text().at(0).unicode() : 0);
    if (keyAscii == 0)
        return false;

    Form_KeyPress(keyAscii);

    // Enter types a space here, so answers stay on one line. On the button, Enter keeps the
    // toolkit's usual meaning.
    if (enter && keyAscii == SpaceCode && qobject_cast<AnswerBox *>(watched) != nullptr) {
        QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, u" "_s,
                        key->isAutoRepeat());
        QCoreApplication::sendEvent(watched, &space);
        return true;
    }
    return false;
}

void Form1::Form_KeyPress(int &keyAscii)
{
    if (keyAscii == EnterCode)
        keyAscii = SpaceCode;
}

void Form1::closeEvent(QCloseEvent *event)
{
    bool cancel = false;
    Form_Unload(cancel);
    if (cancel)
        event->ignore();
    else
        event->accept();
}

void Form1::Form_Unload(bool &cancel)
{
    // Closing never asks for confirmation: the answers are not kept anywhere.
    cancel = false;
}

void Form1::Command1_Click()
{
    std::array<QString, rules::BoxCount> answers;
    for (std::size_t index = 0; index < answers.size(); ++index)
        answers[index] = m_rep[index]->text();
    std::array<QString, rules::FlowArrowCount> keywords;
    for (std::size_t index = 0; index < keywords.size(); ++index)
        keywords[index] = m_arrows[index]->tag();

    const rules::MarkingResult result = rules::mark_exercise(answers, keywords);

    for (int box : result.fullyCorrect)
        m_rep[std::size_t(box)]->setBackColor(QColor::fromRgb(HighlightColour));
    m_label1->setText(result.pointsCaption);
    m_label3->setText(result.markCaption);
    for (PictureBox *arrow : m_arrows)
        arrow->setEnabled(false);
    for (AnswerBox *box : m_rep)
        box->setEnabled(false);
}

Form2 &Form1::form2()
{
    if (!m_form2)
        m_form2 = std::make_unique<Form2>();
    return *m_form2;
}

void Form1::flipArrow(rules::FlowArrow arrow)
{
    PictureBox *picture = image(arrow);
    picture->setTag(rules::flip(arrow, picture->tag()));
    picture->setPicture(form2().picture(picture->tag()));
    picture->setAccessibleDescription(description_of(picture->tag()));
}

void Form1::Image2_Click()
{
    flipArrow(rules::FlowArrow::Image2);
}

void Form1::Image3_Click()
{
    flipArrow(rules::FlowArrow::Image3);
}

void Form1::Image4_Click()
{
    flipArrow(rules::FlowArrow::Image4);
}

void Form1::Image5_Click()
{
    flipArrow(rules::FlowArrow::Image5);
}
