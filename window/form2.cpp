#include "form2.h"

#include "directions.h"
#include "picturebox.h"
#include "pictures.h"

#include <QGuiApplication>

Form2::Form2(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    resize(312, 213);
    for (const Direction &direction : directions()) {
        auto *box = new PictureBox(this);
        box->setObjectName(direction.picture);
        box->setPicture(load_picture(direction.picture, qApp->devicePixelRatio()));
        box->setGeometry(
            QRect(direction.storePosition, box->picture().deviceIndependentSize().toSize()));
        m_byKeyword.insert(direction.keyword, box);
    }
}

QPixmap Form2::picture(const QString &keyword) const
{
    const PictureBox *box = m_byKeyword.value(keyword);
    return box == nullptr ? QPixmap() : box->picture();
}
