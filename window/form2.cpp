#include "form2.h"

#include "picturebox.h"
#include "pictures.h"

#include <QGuiApplication>

Form2::Form2(QWidget *parent)
    : QWidget(parent), m_up(addPicture(QStringLiteral("up"), 9, 7)),
      m_down(addPicture(QStringLiteral("down"), 11, 100)),
      m_gauche(addPicture(QStringLiteral("gauche"), 76, 13)),
      m_right(addPicture(QStringLiteral("right"), 83, 74)),
      m_up2(addPicture(QStringLiteral("up2"), 220, 24)),
      m_down2(addPicture(QStringLiteral("down2"), 224, 122))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Form2"));
    resize(312, 213);
}

PictureBox *Form2::addPicture(const QString &name, int left, int top)
{
    auto *box = new PictureBox(this);
    box->setObjectName(name);
    box->setPicture(load_picture(name, qApp->devicePixelRatio()));
    box->setGeometry(QRect(QPoint(left, top), box->picture().deviceIndependentSize().toSize()));
    return box;
}

QPixmap Form2::picture(const QString &keyword) const
{
    if (keyword == u"up")
        return m_up->picture();
    if (keyword == u"down")
        return m_down->picture();
    if (keyword == u"left")
        return m_gauche->picture();
    if (keyword == u"right")
        return m_right->picture();
    if (keyword == u"up2")
        return m_up2->picture();
    if (keyword == u"down2")
        return m_down2->picture();
    return {};
}
