#include "form2.h"

#include "picturebox.h"
#include "pictures.h"

#include <QGuiApplication>

#include <algorithm>
#include <utility>

Form2::Form2(const QStringList &names, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    resize(312, 213);
    // Side by side, row after row.
    QPoint next;
    int rowHeight = 0;
    for (const QString &name : names) {
        if (m_byName.contains(name))
            continue;
        auto *box = new PictureBox(this);
        box->setObjectName(name);
        box->setPicture(load_picture(name, qApp->devicePixelRatio()));
        const QSize size = box->picture().deviceIndependentSize().toSize();
        if (next.x() > 0 && next.x() + size.width() > width())
            next = QPoint(0, next.y() + std::exchange(rowHeight, 0));
        box->setGeometry(QRect(next, size));
        next.rx() += size.width();
        rowHeight = std::max(rowHeight, size.height());
        m_byName.insert(name, box);
    }
}

QPixmap Form2::picture(const QString &name) const
{
    const PictureBox *box = m_byName.value(name);
    return box == nullptr ? QPixmap() : box->picture();
}
