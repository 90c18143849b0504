#include "pictures.h"

#include "decodedpicture.h"

#include <QResource>

#include <algorithm>
#include <cstring>

namespace {

// The picture as it was decoded when the program was built, shown from the program's own pages;
// a null image where the build has none or it cannot be shown in place.
QImage predecoded_picture(const QString &name)
{
    const QResource file(QStringLiteral(":/decoded/") + name);
    if (!file.isValid() || file.compressionAlgorithm() != QResource::NoCompression
        || file.size() < qint64(sizeof(DecodedPictureHeader)))
        return {};
    DecodedPictureHeader header;
    std::memcpy(&header, file.data(), sizeof header);
    const auto format = QImage::Format(header.format);
    const qint64 bytesPerLine = qint64(header.width) * 4;
    const uchar *pixels = file.data() + sizeof header;
    // Sides of at most 4096 pixels keep the size check below from overflowing.
    if (header.signature != DecodedPictureHeader::Signature
        || (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32_Premultiplied)
        || header.width == 0 || header.width > 4096 || header.height == 0 || header.height > 4096
        || file.size() != qint64(sizeof header) + bytesPerLine * header.height
        || reinterpret_cast<quintptr>(pixels) % alignof(quint32) != 0)
        return {};
    // Read-only: a copy is made only if something ever paints on it.
    return QImage(pixels, int(header.width), int(header.height), qsizetype(bytesPerLine), format);
}

} // namespace

QString rendered_picture_name(const QString &file)
{
    return file.endsWith(u".svg") ? file.chopped(4) : file;
}

bool pictures_are_predecoded(const QStringList &names, qreal devicePixelRatio)
{
    return devicePixelRatio <= 1.0
           && std::all_of(names.begin(), names.end(), [](const QString &name) {
                  return QResource(QStringLiteral(":/decoded/") + name).isValid();
              });
}

QImage load_picture_image(const QString &name, qreal devicePixelRatio)
{
    // A picture with a background of its own is a JPEG, one with transparent parts a GIF.
    const QString base = QStringLiteral(":/pictures/") + name;
    const auto suffix = [&base] {
        return QResource(base + QStringLiteral(".jpg")).isValid() ? QStringLiteral(".jpg")
                                                                  : QStringLiteral(".gif");
    };
    if (devicePixelRatio > 1.0) {
        QImage sharp(base + QStringLiteral("@2x") + suffix());
        if (!sharp.isNull()) {
            sharp.setDevicePixelRatio(2.0);
            return sharp;
        }
    }
    QImage predecoded = predecoded_picture(name);
    if (!predecoded.isNull())
        return predecoded;
    return QImage(base + suffix());
}

QPixmap load_picture(const QString &name, qreal devicePixelRatio)
{
    return QPixmap::fromImage(load_picture_image(name, devicePixelRatio));
}
