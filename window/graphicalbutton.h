#pragma once

#include <QPushButton>

// A push button in the graphical style: its face is painted flat in its palette's Button
// colour, with the classic raised border (sunken while pressed) and a dotted focus rectangle,
// whatever gradient or tint the widget style would give it. It behaves as any push button.
class GraphicalButton : public QPushButton
{
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent *event) override;
};
