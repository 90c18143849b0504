#pragma once

#include <QLine>
#include <QWidget>

// A black leader line between two points of its parent, as wide as the exercise says. It takes no
// clicks, so a click passes to whatever lies beneath it.
class LeaderLine : public QWidget
{
    Q_OBJECT

public:
    LeaderLine(QLine line, int width, QWidget *parent = nullptr);

    // From its first end to its second, in the parent's coordinates.
    QLine line() const { return m_line; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLine m_line;
    int m_width;
};
