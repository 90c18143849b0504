#include "form2.h"

#include "corebridge.h"
#include "picturebox.h"
#include "pictures.h"

#include <QGuiApplication>

Form2::Form2(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    resize(312, 213);
    for (const design::Direction &direction : design::directions()) {
        auto *box = new PictureBox(this);
        box->setObjectName(to_qstring(direction.picture));
        box->setPicture(load_picture(to_qstring(direction.picture), qApp->devicePixelRatio()));
        box->setGeometry(QRect(QPoint(direction.storeLeft, direction.storeTop),
                               box->picture().deviceIndependentSize().toSize()));
        m_byKeyword.insert(to_qstring(direction.keyword), box);
    }
}

QPixmap Form2::picture(const QString &keyword) const
{
    const PictureBox *box = m_byKeyword.value(keyword);
    return box == nullptr ? QPixmap() : box->picture();
}
