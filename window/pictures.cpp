#include "pictures.h"

#include <QFileInfo>

QPixmap load_picture(const QString &name, qreal devicePixelRatio)
{
    const QString suffix = name == u"heart" ? QStringLiteral(".jpg") : QStringLiteral(".gif");
    const QString base = QStringLiteral(":/pictures/") + name;
    if (devicePixelRatio > 1.0) {
        QPixmap sharp(base + QStringLiteral("@2x") + suffix);
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    return QPixmap(base + suffix);
}
