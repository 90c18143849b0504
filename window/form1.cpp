#include "form1.h"

#include "answerbox.h"
#include "exercisefonts.h"
#include "form2.h"
#include "leaderline.h"
#include "marking.h"
#include "picturebox.h"
#include "pictures.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;

namespace {

const QColor HighlightColour(192, 255, 192);

const QString Instruction1 = u"1. Légender le schéma"_s;
const QString Instruction2 =
    u"2. Cliquer sur les flèches jusqu'à ce qu'elles indiquent toutes le sens du sang dans les vaisseaux"_s;

constexpr int EnterCode = 13;
constexpr int SpaceCode = 32;

QLabel *addLabel(QWidget *parent, const QString &name, const QString &caption, QPoint topLeft)
{
    auto *label = new QLabel(caption, parent);
    label->setObjectName(name);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(topLeft);
    return label;
}

// A label that sizes itself to one line of its text.
QLabel *addAutoSizeLabel(QWidget *parent, const QString &name, const QString &caption,
                         QPoint topLeft)
{
    QLabel *label = addLabel(parent, name, caption, topLeft);
    label->adjustSize();
    return label;
}

QLabel *addFixedLabel(QWidget *parent, const QString &name, const QString &caption,
                      const QRect &geometry, qreal pointSize)
{
    QLabel *label = addLabel(parent, name, caption, geometry.topLeft());
    label->setFont(exercise_caption_font(pointSize));
    label->resize(geometry.size());
    return label;
}

// What a screen reader says of an arrow's direction.
QString direction_description(const QString &keyword)
{
    if (keyword == u"up")
        return u"vers le haut"_s;
    if (keyword == u"down")
        return u"vers le bas"_s;
    if (keyword == u"left")
        return u"vers la gauche"_s;
    if (keyword == u"right")
        return u"vers la droite"_s;
    if (keyword == u"up2")
        return u"vers le haut et la droite"_s;
    if (keyword == u"down2")
        return u"vers le bas et la gauche"_s;
    return {};
}

void setTextColour(QWidget *widget, const QColor &colour)
{
    QPalette colours = widget->palette();
    colours.setColor(QPalette::WindowText, colour);
    widget->setPalette(colours);
}

} // namespace

Form1::Form1(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"Form1"_s);
    setWindowTitle(u"Légender un schéma"_s);
    setFont(exercise_default_font());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);
    resize(706, 493);

    createControls();
    setTabOrder();
    centreOnScreen();
    m_rep[0]->setFocus();
}

Form1::~Form1() = default;

AnswerBox *Form1::rep(int index) const
{
    return index >= 0 && index < int(m_rep.size()) ? m_rep[std::size_t(index)] : nullptr;
}

Form2 *Form1::pictureStore() const
{
    return m_form2.get();
}

// Controls are created from back to front: each lies above those created before it.
void Form1::createControls()
{
    const qreal dpr = qApp->devicePixelRatio();

    m_image1 = new PictureBox(this);
    m_image1->setObjectName(u"Image1"_s);
    m_image1->setAccessibleName(u"Schéma du cœur"_s);
    m_image1->setPicture(load_picture(u"heart"_s, dpr));
    m_image1->setGeometry(161, 10, 402, 518);

    // Neutral names: naming the vessel would give an answer away.
    int arrowNumber = 0;
    const auto addArrow = [this, dpr, &arrowNumber](const QString &name, QRect geometry,
                                                    const QString &picture, const QString &keyword,
                                                    void (Form1::*onClick)()) {
        auto *arrow = new PictureBox(this);
        arrow->setObjectName(name);
        arrow->setGeometry(geometry);
        arrow->setPicture(load_picture(picture, dpr));
        arrow->setTag(keyword);
        arrow->setClickable(true);
        arrow->setAccessibleName(u"Flèche "_s + QString::number(++arrowNumber));
        arrow->setAccessibleDescription(direction_description(keyword));
        connect(arrow, &PictureBox::clicked, this, onClick);
        return arrow;
    };
    using rules::flow_arrow_rule;
    using rules::FlowArrow;
    m_image2 = addArrow(u"Image2"_s, QRect(233, 38, 40, 88), u"up"_s,
                        flow_arrow_rule(FlowArrow::Image2).initial, &Form1::Image2_Click);
    m_image3 = addArrow(u"Image3"_s, QRect(545, 158, 85, 34), u"gauche"_s,
                        flow_arrow_rule(FlowArrow::Image3).initial, &Form1::Image3_Click);
    m_image4 = addArrow(u"Image4"_s, QRect(351, 85, 69, 69), u"down2"_s,
                        flow_arrow_rule(FlowArrow::Image4).initial, &Form1::Image4_Click);
    m_image5 = addArrow(u"Image5"_s, QRect(302, 14, 40, 88), u"up"_s,
                        flow_arrow_rule(FlowArrow::Image5).initial, &Form1::Image5_Click);

    const auto addLine = [this](const QString &name, QPoint from, QPoint to) {
        new LeaderLine(from, to, this);
        findChildren<LeaderLine *>(Qt::FindDirectChildrenOnly).constLast()->setObjectName(name);
    };
    addLine(u"Line1"_s, {421, 277}, {572, 277});
    addLine(u"Line2"_s, {162, 351}, {313, 351});
    addLine(u"Line3"_s, {527, 328}, {594, 327});
    addLine(u"Line4"_s, {458, 157}, {594, 87});
    addLine(u"Line5"_s, {134, 230}, {257, 230});
    addLine(u"Line6"_s, {114, 101}, {217, 101});
    addLine(u"Line7"_s, {114, 171}, {351, 171});
    addLine(u"Line8"_s, {329, 114}, {489, 4});

    m_label1 =
        addFixedLabel(this, u"Label1"_s, u"score maxi : 14 points"_s, QRect(4, 394, 197, 27), 13.5);

    addLine(u"Line9"_s, {520, 185}, {575, 222});

    QLabel *label2 =
        addFixedLabel(this, u"Label2"_s, u"Coupe schématique d'un coeur de Mammifère"_s,
                      QRect(7, 4, 180, 78), 13.5);
    label2->setWordWrap(true);

    m_label3 = addFixedLabel(this, u"Label3"_s, QString(), QRect(4, 427, 121, 25), 13.5);
    m_label3->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(m_label3, QColor(255, 128, 128));

    QLabel *label4 = addAutoSizeLabel(this, u"Label4"_s, u"quorlix"_s, {663, 478});
    setTextColour(label4, QColor(192, 192, 255));
    addAutoSizeLabel(this, u"Label5"_s, Instruction1, {168, 461});
    addAutoSizeLabel(this, u"Label6"_s, Instruction2, {166, 477});

    static constexpr std::array<QPoint, 9> boxPositions{{{4, 85},
                                                         {6, 153},
                                                         {12, 213},
                                                         {40, 335},
                                                         {574, 312},
                                                         {574, 262},
                                                         {574, 76},
                                                         {488, 0},
                                                         {574, 204}}};
    const auto addBox = [this](int index) {
        auto *box = new AnswerBox(this);
        box->setObjectName(u"rep"_s + QString::number(index));
        box->setGeometry(QRect(boxPositions[std::size_t(index)], QSize(123, 33)));
        box->setAccessibleName(u"Réponse "_s + QString::number(index + 1));
        box->installEventFilter(this);
        m_rep[std::size_t(index)] = box;
    };
    for (int index = 0; index <= 7; ++index)
        addBox(index);

    m_command1 = new QPushButton(u"J'ai fini"_s, this);
    m_command1->setObjectName(u"Command1"_s);
    m_command1->setGeometry(4, 455, 121, 34);
    m_command1->setFont(exercise_caption_font(12));
    m_command1->setAutoDefault(false);
    m_command1->setDefault(false);
    QPalette buttonColours = m_command1->palette();
    buttonColours.setColor(QPalette::Button, QColor(224, 224, 224));
    m_command1->setPalette(buttonColours);
    m_command1->installEventFilter(this);
    connect(m_command1, &QPushButton::clicked, this, &Form1::Command1_Click);

    addBox(8);
}

void Form1::setTabOrder()
{
    for (std::size_t index = 0; index + 1 < 8; ++index)
        QWidget::setTabOrder(m_rep[index], m_rep[index + 1]);
    QWidget::setTabOrder(m_rep[7], m_command1);
    QWidget::setTabOrder(m_command1, m_rep[8]);
}

void Form1::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    QRect frame = rect();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

bool Form1::event(QEvent *event)
{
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
    const QPointer<QMessageBox> instructions =
        new QMessageBox(QMessageBox::NoIcon, u"CONSIGNES"_s,
                        Instruction1 + QChar(u'\n') + Instruction2, QMessageBox::Ok, this);
    instructions->setObjectName(u"CONSIGNES"_s);
    instructions->setTextFormat(Qt::PlainText);
    instructions->button(QMessageBox::Ok)->setIcon(QIcon());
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
    const std::array<QString, rules::FlowArrowCount> keywords{m_image2->tag(), m_image3->tag(),
                                                              m_image4->tag(), m_image5->tag()};

    const rules::MarkingResult result = rules::mark_exercise(answers, keywords);

    for (int box : result.fullyCorrect)
        m_rep[std::size_t(box)]->setBackColor(HighlightColour);
    m_label1->setText(result.pointsCaption);
    m_label3->setText(result.markCaption);
    for (PictureBox *arrow : {m_image2, m_image3, m_image4, m_image5})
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

void Form1::flipArrow(rules::FlowArrow arrow, PictureBox *image)
{
    image->setTag(rules::flip(arrow, image->tag()));
    image->setPicture(form2().picture(image->tag()));
    image->setAccessibleDescription(direction_description(image->tag()));
}

void Form1::Image2_Click()
{
    flipArrow(rules::FlowArrow::Image2, m_image2);
}

void Form1::Image3_Click()
{
    flipArrow(rules::FlowArrow::Image3, m_image3);
}

void Form1::Image4_Click()
{
    flipArrow(rules::FlowArrow::Image4, m_image4);
}

void Form1::Image5_Click()
{
    flipArrow(rules::FlowArrow::Image5, m_image5);
}
