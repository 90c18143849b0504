#include "form1.h"

#include "answerbox.h"
#include "corebridge.h"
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
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <future>

using namespace Qt::StringLiterals;

namespace {

constexpr int EnterCode = 13;
constexpr int SpaceCode = 32;

using design::Element;
using design::Kind;

// The pictures of the first frame, decoded.
QHash<QString, QImage> decode_first_pictures(qreal devicePixelRatio)
{
    QHash<QString, QImage> decoded;
    for (const Element &element : design::elements()) {
        const QString name = to_qstring(design::first_picture(element));
        if (!name.isEmpty() && !decoded.contains(name))
            decoded.insert(name, load_picture_image(name, devicePixelRatio));
    }
    return decoded;
}

QString description_of(const QString &keyword)
{
    const design::Direction *direction = design::find_direction(to_view(keyword));
    return direction == nullptr ? QString() : to_qstring(direction->description);
}

void setColour(QWidget *widget, QPalette::ColorRole role, QRgb colour)
{
    QPalette colours = widget->palette();
    colours.setColor(role, QColor::fromRgb(colour));
    widget->setPalette(colours);
}

QLabel *createLabel(const Element &element, QWidget *parent)
{
    auto *label = new QLabel(to_qstring(element.text), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment((element.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setWordWrap(element.wordWrap);
    if (element.pointSize > 0)
        label->setFont(exercise_caption_font(element.pointSize));
    setColour(label, QPalette::WindowText, to_qrgb(element.textColour));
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
    setWindowTitle(to_qstring(design::WindowTitle));
    setFont(exercise_default_font());
    setColour(this, QPalette::Window, to_qrgb(design::Background));
    setAutoFillBackground(true);
    resize(design::Width, design::Height);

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

    for (const Element &element : design::elements()) {
        const QString firstPicture = to_qstring(design::first_picture(element));
        QWidget *widget = nullptr;
        switch (element.kind) {
        case Kind::Picture: {
            auto *picture = new PictureBox(this);
            picture->setPicture(QPixmap::fromImage(pictures.value(firstPicture)));
            picture->setAccessibleName(to_qstring(design::spoken_name(element)));
            widget = picture;
            break;
        }
        case Kind::Arrow: {
            const QString keyword =
                to_qstring(rules::flow_arrow_rule(design::flow_arrow(element)).initial);
            auto *picture = new PictureBox(this);
            picture->setPicture(QPixmap::fromImage(pictures.value(firstPicture)));
            picture->setTag(keyword);
            picture->setClickable(true);
            picture->setAccessibleName(to_qstring(design::spoken_name(element)));
            picture->setAccessibleDescription(description_of(keyword));
            picture->installEventFilter(this);
            connect(picture, &PictureBox::clicked, this, arrowClicks[std::size_t(element.number)]);
            m_arrows[std::size_t(element.number)] = picture;
            widget = picture;
            break;
        }
        case Kind::Line:
            widget = new LeaderLine(to_qline(element.line), this);
            break;
        case Kind::Label:
        case Kind::AutoSizeLabel:
            widget = createLabel(element, this);
            break;
        case Kind::AnswerBox: {
            auto *box = new AnswerBox(this);
            box->setAccessibleName(to_qstring(design::spoken_name(element)));
            box->installEventFilter(this);
            m_rep[std::size_t(element.number)] = box;
            widget = box;
            break;
        }
        case Kind::Button:
            m_command1 = new GraphicalButton(to_qstring(element.text), this);
            m_command1->setFont(exercise_caption_font(element.pointSize));
            // Enter on the focused button presses it. The window is no dialog, so the button
            // never becomes its default one: Enter in a box never reaches it.
            m_command1->setAutoDefault(true);
            setColour(m_command1, QPalette::Button, to_qrgb(element.backColour));
            m_command1->installEventFilter(this);
            connect(m_command1, &QPushButton::clicked, this, &Form1::Command1_Click);
            widget = m_command1;
            break;
        }
        widget->setObjectName(to_qstring(element.name));
        if (element.kind == Kind::AutoSizeLabel) {
            widget->move(element.rect.left, element.rect.top);
            widget->adjustSize();
        } else if (element.kind != Kind::Line) {
            widget->setGeometry(to_qrect(element.rect));
        }
    }
    m_label1 = findChild<QLabel *>(u"Label1"_s, Qt::FindDirectChildrenOnly);
    m_label3 = findChild<QLabel *>(u"Label3"_s, Qt::FindDirectChildrenOnly);
}

void Form1::setTabOrder()
{
    const auto stops = design::tab_stops();
    for (std::size_t stop = 0; stop + 1 < stops.size(); ++stop) {
        QWidget::setTabOrder(
            findChild<QWidget *>(to_qstring(stops[stop]), Qt::FindDirectChildrenOnly),
            findChild<QWidget *>(to_qstring(stops[stop + 1]), Qt::FindDirectChildrenOnly));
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
        // The instructions box waits for the window's first activation, which a window manager
        // may never give (or there is none): the window asks for it itself, once.
        if (!m_activationRequested) {
            m_activationRequested = true;
            activateWindow();
        }
        [[fallthrough]];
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
        to_qstring(design::InstructionsTitle),
        to_qstring(design::Instruction1) + u'\n' + to_qstring(design::Instruction2), this);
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
    std::array<QString, rules::BoxCount> texts;
    std::array<std::u16string_view, rules::BoxCount> answers;
    for (std::size_t index = 0; index < answers.size(); ++index) {
        texts[index] = m_rep[index]->text();
        answers[index] = to_view(texts[index]);
    }
    std::array<std::u16string_view, rules::FlowArrowCount> keywords;
    for (std::size_t index = 0; index < keywords.size(); ++index)
        keywords[index] = to_view(m_arrows[index]->tag());
    // The decimal separator of the pupil's regional settings.
    const QString separator = QLocale().decimalPoint();

    const rules::MarkingResult result = rules::mark_exercise(answers, keywords, to_view(separator));

    for (int box : result.fullyCorrect)
        m_rep[std::size_t(box)]->setBackColor(QColor::fromRgb(to_qrgb(rules::HighlightColour)));
    m_label1->setText(to_qstring(result.pointsCaption));
    m_label3->setText(to_qstring(result.markCaption));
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
    picture->setTag(to_qstring(rules::flip(arrow, to_view(picture->tag()))));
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
