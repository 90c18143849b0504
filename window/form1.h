#pragma once

#include "answerkey.h"
#include "flowarrows.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

class AnswerBox;
class Form2;
class PictureBox;
class QLabel;
class QPushButton;

// The exercise window: the heart diagram, nine answer boxes joined to it by leader lines,
// four flow arrows, the instructions, the button "J'ai fini" and the two result labels.
// Every control sits where it was designed and carries its design name as object name:
// the answer boxes are "rep0" to "rep8".
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(QWidget *parent = nullptr);
    ~Form1() override;

    AnswerBox *rep(int index) const;
    // The picture store, or nullptr until the first click on an arrow has created it.
    Form2 *pictureStore() const;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void createControls(const QHash<QString, QImage> &pictures);
    void setTabOrder();
    void centreOnScreen();

    void Form_Activate();
    void Form_KeyPress(int &keyAscii);
    void Form_Unload(bool &cancel);
    void Command1_Click();
    void Image2_Click();
    void Image3_Click();
    void Image4_Click();
    void Image5_Click();
    void flipArrow(rules::FlowArrow arrow);
    PictureBox *image(rules::FlowArrow arrow) const;
    Form2 &form2();

    std::array<AnswerBox *, rules::BoxCount> m_rep{};
    std::array<PictureBox *, rules::FlowArrowCount> m_arrows{}; // Image2 to Image5
    QPushButton *m_command1 = nullptr;
    QLabel *m_label1 = nullptr;
    QLabel *m_label3 = nullptr;
    std::unique_ptr<Form2> m_form2;
    bool m_activationRequested = false;
    bool m_activated = false;
    bool m_framePlaced = false;
};
