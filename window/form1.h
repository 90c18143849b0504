#pragma once

#include "model/exercise.h"

#include <QHash>
#include <QImage>
#include <QWidget>

#include <memory>
#include <optional>
#include <vector>

class AfterMarkingView;
class AnswerBox;
class Form2;
class PictureBox;
class QLabel;
class QPushButton;

// The exercise window, drawn from an exercise (for the desktop program, the heart's): its
// pictures, answer boxes, leader lines, arrows, labels and the finish button, each where the
// exercise places it and carrying the element's name as object name (the heart's answer boxes
// are "rep0" to "rep8").
class Form1 : public QWidget
{
    Q_OBJECT

public:
    explicit Form1(exercise::Exercise exercise, QWidget *parent = nullptr);
    ~Form1() override;

    // The answer box of that number (its place in the exercise's boxes), or nullptr.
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

    // The window's procedures keep its design names (Form_Activate, Form_KeyPress, the
    // finish button's _Click, rep for an answer box) and their by-reference parameters (the
    // key typed, which a procedure may change; whether closing is cancelled), so that the
    // window reads like its form description. Qt's events and the button's signal call them.
    void Form_Activate();
    void Form_KeyPress(int &keyAscii);
    void Form_Unload(bool &cancel);
    void finishButton_Click();
    void describeResults(const rules::MarkingResult &result);
    void showResults();
    void correctionButton_Click();
    void tryAgainButton_Click();
    void flipArrow(std::size_t arrow);
    Form2 &form2();

    const exercise::Exercise m_exercise;
    std::vector<AnswerBox *> m_boxes;   // by box number
    std::vector<PictureBox *> m_arrows; // by arrow number
    QLabel *m_pointsCaption = nullptr;
    QLabel *m_markCaption = nullptr;
    std::unique_ptr<Form2> m_form2;
    // What follows the marking, where the exercise asks for it (afterMarking).
    std::unique_ptr<AfterMarkingView> m_afterMarking;
    QPushButton *m_correctionButton = nullptr;
    QPushButton *m_tryAgainButton = nullptr;
    QString m_firstCaptions[2];
    std::optional<rules::MarkingResult> m_marked;
    bool m_correctionShown = false;
    bool m_activationRequested = false;
    bool m_activated = false;
    bool m_framePlaced = false;
};
