// Build tool: decodes one of the exercise's pictures into the form the window shows it in.
// Usage: decode-picture PICTURE OUTPUT
#include "decodedpicture.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: decode-picture PICTURE OUTPUT\n");
        return 2;
    }
    QImageReader reader(QFile::decodeName(argv[1]));
    QImage picture = reader.read();
    if (picture.isNull()) {
        std::fprintf(stderr, "decode-picture: %s: %s\n", argv[1], qPrintable(reader.errorString()));
        return 1;
    }
    // The formats a picture on screen is kept in, so showing it converts nothing.
    picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                : QImage::Format_RGB32);

    DecodedPictureHeader header;
    header.width = quint32(picture.width());
    header.height = quint32(picture.height());
    header.format = quint32(picture.format());
    QFile output(QFile::decodeName(argv[2]));
    bool written = output.open(QIODevice::WriteOnly | QIODevice::Truncate)
                   && output.write(reinterpret_cast<const char *>(&header), sizeof header)
                          == qint64(sizeof header);
    for (int row = 0; written && row < picture.height(); ++row) {
        const qint64 rowBytes = qint64(picture.width()) * 4;
        written = output.write(reinterpret_cast<const char *>(picture.constScanLine(row)), rowBytes)
                  == rowBytes;
    }
    if (!written || !output.flush()) {
        std::fprintf(stderr, "decode-picture: %s: %s\n", argv[2], qPrintable(output.errorString()));
        output.remove();
        return 1;
    }
    return 0;
}
