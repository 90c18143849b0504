#include "pictures.h"

QImage load_picture_image(const QString &name, qreal devicePixelRatio)
{
    const QString suffix = name == u"heart" ? QStringLiteral(".jpg") : QStringLiteral(".gif");
    const QString base = QStringLiteral(":/pictures/") + name;
    if (devicePixelRatio > 1.0) {
        QImage sharp(base + QStringLiteral("@2x") + suffix);
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QImage(base + suffix);
}

QPixmap load_picture(const QString &name, qreal devicePixelRatio)
{
    return QPixmap::fromImage(load_picture_image(name, devicePixelRatio));
}
