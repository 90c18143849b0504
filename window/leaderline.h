#pragma once

#include <QLine>
#include <QWidget>

// A black leader line, 2 px wide, between two points of its parent. It takes no clicks,
// so a click passes to whatever lies beneath it.
class LeaderLine : public QWidget
{
    Q_OBJECT

public:
    explicit LeaderLine(QLine line, QWidget *parent = nullptr);

    // From its first end to its second, in the parent's coordinates.
    QLine line() const { return m_line; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLine m_line;
};
