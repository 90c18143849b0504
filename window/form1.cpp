#include "form1.h"

#include "aftermarking.h"
#include "answerbox.h"
#include "corebridge.h"
#include "exercisefonts.h"
#include "form2.h"
#include "graphicalbutton.h"
#include "instructionsbox.h"
#include "leaderline.h"
#include "picturebox.h"
#include "pictures.h"
#include "rules/feedback.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <future>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int EnterCode = 13;
constexpr int SpaceCode = 32;

using exercise::Element;
using exercise::Kind;

std::size_t number_of(const std::vector<std::size_t> &elements, std::size_t element)
{
    return std::size_t(std::find(elements.begin(), elements.end(), element) - elements.begin());
}

const rules::Direction *find_direction(const rules::ArrowKey &arrow, std::u16string_view keyword)
{
    const auto found = std::find_if(
        arrow.directions.begin(), arrow.directions.end(),
        [&](const rules::Direction &direction) { return direction.keyword == keyword; });
    return found == arrow.directions.end() ? nullptr : &*found;
}

// The rendered picture an element shows when the window opens: a picture's, or an arrow's
// initial direction's; empty for other kinds.
QString first_picture(const exercise::Exercise &exercise, std::size_t element)
{
    const Element &shown = exercise.elements[element];
    switch (shown.kind) {
    case Kind::Picture:
        return rendered_picture_name(to_qstring(shown.picture));
    case Kind::Arrow: {
        const rules::ArrowKey &arrow =
            exercise.scoring.arrows[number_of(exercise.arrowElements, element)];
        return rendered_picture_name(to_qstring(arrow.directions[arrow.initial].picture));
    }
    default:
        return {};
    }
}

QStringList first_pictures(const exercise::Exercise &exercise)
{
    QStringList names;
    for (std::size_t element = 0; element < exercise.elements.size(); ++element) {
        const QString name = first_picture(exercise, element);
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    }
    return names;
}

QHash<QString, QImage> decode_pictures(const QStringList &names, qreal devicePixelRatio)
{
    QHash<QString, QImage> decoded;
    for (const QString &name : names)
        decoded.insert(name, load_picture_image(name, devicePixelRatio));
    return decoded;
}

// Every picture the arrows turn through.
QStringList arrow_pictures(const exercise::Exercise &exercise)
{
    QStringList names;
    for (const rules::ArrowKey &arrow : exercise.scoring.arrows)
        for (const rules::Direction &direction : arrow.directions)
            names << rendered_picture_name(to_qstring(direction.picture));
    names.removeDuplicates();
    return names;
}

void setColour(QWidget *widget, QPalette::ColorRole role, QRgb colour)
{
    QPalette colours = widget->palette();
    colours.setColor(role, QColor::fromRgb(colour));
    widget->setPalette(colours);
}

QLabel *createLabel(const exercise::Exercise &exercise, const Element &element, QWidget *parent)
{
    auto *label = new QLabel(to_qstring(exercise.shown_text(element)), parent);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment((element.centred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    label->setWordWrap(element.wordWrap);
    if (element.fontSize)
        label->setFont(exercise_caption_font(to_qstring(exercise.fontFamily), *element.fontSize));
    // Black is the exercise's default and the style's own: a palette of its own would only
    // slow the start-up.
    if (element.colour != 0x000000)
        setColour(label, QPalette::WindowText, to_qrgb(element.colour));
    if (element.background) {
        setColour(label, QPalette::Window, to_qrgb(*element.background));
        label->setAutoFillBackground(true);
    }
    return label;
}

} // namespace

Form1::Form1(exercise::Exercise exercise, QWidget *parent)
    : QWidget(parent), m_exercise(std::move(exercise))
{
    // Pictures that still need decoding (a high-density screen's, or in a build without them
    // decoded) are the longest single step of the start-up: they are decoded on another core
    // while the font is registered. The others open at once, with no thread to start.
    const qreal devicePixelRatio = qApp->devicePixelRatio();
    const QStringList firstPictures = first_pictures(m_exercise);
    std::future<QHash<QString, QImage>> pictures =
        std::async(pictures_are_predecoded(firstPictures, devicePixelRatio) ? std::launch::deferred
                                                                            : std::launch::async,
                   decode_pictures, firstPictures, devicePixelRatio);
    setObjectName(u"Form1"_s);
    setWindowTitle(to_qstring(m_exercise.title));
    setFont(exercise_default_font(to_qstring(m_exercise.fontFamily), m_exercise.fontSize));
    // An answer box's text lays itself out once in the application's font before it takes the
    // window's: in the window's, it needs no second face, nor the system's fallbacks for it.
    QApplication::setFont(font());
    setColour(this, QPalette::Window, to_qrgb(m_exercise.background));
    setAutoFillBackground(true);
    resize(m_exercise.width, m_exercise.height);

    createControls(pictures.get());
    if (m_pointsCaption != nullptr)
        m_firstCaptions[0] = m_pointsCaption->text();
    if (m_markCaption != nullptr)
        m_firstCaptions[1] = m_markCaption->text();
    const exercise::AfterMarking &after = m_exercise.afterMarking;
    if (after.marks || after.correction
        || std::any_of(m_exercise.tips.begin(), m_exercise.tips.end(),
                       [](const std::u16string &tip) { return !tip.empty(); })) {
        std::vector<QPixmap> rightWays;
        for (const rules::ArrowKey &arrow : m_exercise.scoring.arrows)
            rightWays.push_back(QPixmap::fromImage(load_picture_image(
                rendered_picture_name(to_qstring(arrow.directions[arrow.scoring].picture)),
                devicePixelRatio)));
        m_afterMarking = std::make_unique<AfterMarkingView>(m_exercise, rightWays, this);
    }
    setTabOrder();
    centreOnScreen();
}

Form1::~Form1() = default;

AnswerBox *Form1::rep(int index) const
{
    return index >= 0 && std::size_t(index) < m_boxes.size() ? m_boxes[std::size_t(index)]
                                                             : nullptr;
}

Form2 *Form1::pictureStore() const
{
    return m_form2.get();
}

void Form1::createControls(const QHash<QString, QImage> &pictures)
{
    m_boxes.assign(m_exercise.boxElements.size(), nullptr);
    m_arrows.assign(m_exercise.arrowElements.size(), nullptr);
    for (std::size_t index = 0; index < m_exercise.elements.size(); ++index) {
        const Element &element = m_exercise.elements[index];
        QWidget *widget = nullptr;
        switch (element.kind) {
        case Kind::Picture: {
            auto *picture = new PictureBox(this);
            picture->setPicture(
                QPixmap::fromImage(pictures.value(first_picture(m_exercise, index))));
            picture->setAccessibleName(to_qstring(element.spokenName));
            widget = picture;
            break;
        }
        case Kind::Arrow: {
            const std::size_t number = number_of(m_exercise.arrowElements, index);
            const rules::Direction &initial =
                m_exercise.scoring.arrows[number]
                    .directions[m_exercise.scoring.arrows[number].initial];
            auto *picture = new PictureBox(this);
            picture->setPicture(
                QPixmap::fromImage(pictures.value(first_picture(m_exercise, index))));
            picture->setTag(to_qstring(initial.keyword));
            picture->setClickable(true);
            picture->setAccessibleName(to_qstring(element.spokenName));
            picture->setAccessibleDescription(to_qstring(initial.description));
            picture->installEventFilter(this);
            connect(picture, &PictureBox::clicked, this, [this, number] { flipArrow(number); });
            m_arrows[number] = picture;
            widget = picture;
            break;
        }
        case Kind::Line:
            widget = new LeaderLine(QLine(to_qpoint(element.from), to_qpoint(element.to)),
                                    m_exercise.lineWidth, this);
            break;
        case Kind::Label: {
            auto *label = createLabel(m_exercise, element, this);
            if (element.role == exercise::Role::PointsCaption)
                m_pointsCaption = label;
            else if (element.role == exercise::Role::MarkCaption)
                m_markCaption = label;
            widget = label;
            break;
        }
        case Kind::AnswerBox: {
            auto *box = new AnswerBox(this);
            box->setAccessibleName(to_qstring(element.spokenName));
            box->installEventFilter(this);
            m_boxes[number_of(m_exercise.boxElements, index)] = box;
            widget = box;
            break;
        }
        case Kind::Button: {
            auto *button = new GraphicalButton(to_qstring(element.text), this);
            button->setFont(exercise_caption_font(to_qstring(m_exercise.fontFamily),
                                                  element.fontSize.value_or(m_exercise.fontSize)));
            button->setAccessibleName(to_qstring(element.spokenName));
            // Enter on the focused button presses it. The window is no dialog, so the button
            // never becomes its default one: Enter in a box never reaches it.
            button->setAutoDefault(true);
            if (element.background)
                setColour(button, QPalette::Button, to_qrgb(*element.background));
            // Black is the exercise's default and the style's own.
            if (element.colour != 0x000000)
                setColour(button, QPalette::ButtonText, to_qrgb(element.colour));
            button->installEventFilter(this);
            if (element.role == exercise::Role::FinishButton) {
                connect(button, &QPushButton::clicked, this, &Form1::finishButton_Click);
            } else if (element.role == exercise::Role::CorrectionButton) {
                // Shown once marked, pressed while the correction shows.
                button->setCheckable(true);
                button->hide();
                m_correctionButton = button;
                connect(button, &QPushButton::clicked, this, &Form1::correctionButton_Click);
            } else if (element.role == exercise::Role::TryAgainButton) {
                button->hide();
                m_tryAgainButton = button;
                connect(button, &QPushButton::clicked, this, &Form1::tryAgainButton_Click);
            }
            widget = button;
            break;
        }
        }
        widget->setObjectName(to_qstring(element.name));
        if (element.sizes_itself()) {
            widget->move(element.rect.left, element.rect.top);
            widget->adjustSize();
        } else if (element.kind != Kind::Line) {
            widget->setGeometry(to_qrect(element.rect));
        }
    }
}

void Form1::setTabOrder()
{
    const auto stop = [this](std::size_t element) {
        return findChild<QWidget *>(to_qstring(m_exercise.elements[element].name),
                                    Qt::FindDirectChildrenOnly);
    };
    const std::vector<std::size_t> &stops = m_exercise.tabOrder;
    for (std::size_t at = 0; at + 1 < stops.size(); ++at)
        QWidget::setTabOrder(stop(stops[at]), stop(stops[at + 1]));
    if (!stops.empty())
        stop(stops.front())->setFocus();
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
    QStringList lines;
    for (const std::u16string &line : m_exercise.instructions)
        lines << to_qstring(line);
    const QPointer<InstructionsBox> instructions =
        new InstructionsBox(to_qstring(m_exercise.instructionsTitle), lines.join(u'\n'), this);
    instructions->setObjectName(to_qstring(m_exercise.instructionsTitle));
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

void Form1::finishButton_Click()
{
    std::vector<QString> texts;
    texts.reserve(m_boxes.size());
    std::vector<std::u16string_view> answers;
    for (const AnswerBox *box : m_boxes) {
        texts.push_back(box->text());
        answers.push_back(to_view(texts.back()));
    }
    std::vector<std::u16string_view> keywords;
    for (const PictureBox *arrow : m_arrows)
        keywords.push_back(to_view(arrow->tag()));
    // The decimal separator of the pupil's regional settings.
    const QString separator = QLocale().decimalPoint();

    const rules::MarkingResult result =
        rules::mark_exercise(m_exercise.scoring, answers, keywords, to_view(separator));

    for (int box : result.fullyCorrect)
        m_boxes[std::size_t(box)]->setBackColor(QColor::fromRgb(to_qrgb(m_exercise.highlight)));
    if (m_pointsCaption != nullptr)
        m_pointsCaption->setText(to_qstring(result.pointsCaption));
    if (m_markCaption != nullptr)
        m_markCaption->setText(to_qstring(result.markCaption));
    for (PictureBox *arrow : m_arrows)
        arrow->setEnabled(false);
    for (AnswerBox *box : m_boxes)
        box->setEnabled(false);
    m_marked = result;
    showResults();
}

void Form1::showResults()
{
    if (!m_marked)
        return;
    describeResults(*m_marked);
    if (m_afterMarking)
        m_afterMarking->show(*m_marked, m_correctionShown);
    if (m_correctionButton != nullptr) {
        m_correctionButton->show();
        m_correctionButton->setChecked(m_correctionShown);
    }
    if (m_tryAgainButton != nullptr)
        m_tryAgainButton->show();
}

void Form1::correctionButton_Click()
{
    m_correctionShown = !m_correctionShown;
    showResults();
}

// Another try: the window as it opened, the instructions apart.
void Form1::tryAgainButton_Click()
{
    m_marked.reset();
    m_correctionShown = false;
    if (m_afterMarking)
        m_afterMarking->hide();
    for (AnswerBox *box : m_boxes) {
        box->clear();
        box->setEnabled(true);
        box->setBackColor(Qt::white);
        box->setAccessibleDescription({});
    }
    for (std::size_t arrow = 0; arrow < m_arrows.size(); ++arrow) {
        const rules::ArrowKey &key = m_exercise.scoring.arrows[arrow];
        const rules::Direction &initial = key.directions[key.initial];
        PictureBox *picture = m_arrows[arrow];
        picture->setTag(to_qstring(initial.keyword));
        picture->setPicture(form2().picture(rendered_picture_name(to_qstring(initial.picture))));
        picture->setAccessibleDescription(to_qstring(initial.description));
        picture->setEnabled(true);
    }
    if (m_pointsCaption != nullptr)
        m_pointsCaption->setText(m_firstCaptions[0]);
    if (m_markCaption != nullptr)
        m_markCaption->setText(m_firstCaptions[1]);
    m_correctionButton->hide();
    m_tryAgainButton->hide();
    if (!m_exercise.tabOrder.empty())
        findChild<QWidget *>(to_qstring(m_exercise.elements[m_exercise.tabOrder.front()].name),
                             Qt::FindDirectChildrenOnly)
            ->setFocus();
}

// A screen reader then reads each answer's result with it, which the colours alone never told.
void Form1::describeResults(const rules::MarkingResult &result)
{
    for (std::size_t box = 0; box < m_boxes.size(); ++box) {
        QString said = to_qstring(rules::spoken_credit(result.credits[box]));
        if (m_afterMarking) {
            const QString note = m_afterMarking->noteText(box, result, m_correctionShown);
            if (!note.isEmpty())
                said += u' ' + QString(note).replace(u'\n', u' ');
        }
        m_boxes[box]->setAccessibleDescription(said);
    }
    for (std::size_t arrow = 0; arrow < m_arrows.size(); ++arrow) {
        const rules::Direction *direction =
            find_direction(m_exercise.scoring.arrows[arrow], to_view(m_arrows[arrow]->tag()));
        const rules::ArrowKey &key = m_exercise.scoring.arrows[arrow];
        QString said = to_qstring(rules::marked_direction(
            direction != nullptr ? std::u16string_view(direction->description)
                                 : std::u16string_view(),
            result.arrowsRight[arrow]));
        if (m_correctionShown && m_exercise.afterMarking.correction && !result.arrowsRight[arrow])
            said += u' '
                    + to_qstring(rules::spoken_correction(key.directions[key.scoring].description));
        m_arrows[arrow]->setAccessibleDescription(said);
    }
}

Form2 &Form1::form2()
{
    if (!m_form2)
        m_form2 = std::make_unique<Form2>(arrow_pictures(m_exercise));
    return *m_form2;
}

void Form1::flipArrow(std::size_t arrow)
{
    const rules::ArrowKey &key = m_exercise.scoring.arrows[arrow];
    PictureBox *picture = m_arrows[arrow];
    picture->setTag(to_qstring(rules::flip(key, to_view(picture->tag()))));
    const rules::Direction *direction = find_direction(key, to_view(picture->tag()));
    picture->setPicture(form2().picture(rendered_picture_name(to_qstring(direction->picture))));
    picture->setAccessibleDescription(to_qstring(direction->description));
}
