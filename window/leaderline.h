#pragma once

#include <QPoint>
#include <QWidget>

// A black leader line, 2 px wide, between two points of its parent. It takes no clicks,
// so a click passes to whatever lies beneath it.
class LeaderLine : public QWidget
{
    Q_OBJECT

public:
    LeaderLine(QPoint from, QPoint to, QWidget *parent = nullptr);

    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPoint m_from;
    QPoint m_to;
};
