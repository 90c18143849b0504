#pragma once

// The portable core speaks UTF-16 in standard strings and describes the window in plain
// numbers; the Qt window converts at its edge, here.

#include "model/exercise.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringView>

#include <string_view>

inline std::u16string_view to_view(const QString &text)
{
    return {QStringView(text).utf16(), std::size_t(text.size())};
}

inline QString to_qstring(std::u16string_view text)
{
    // Unit for unit: QString::fromUtf16 would take a leading U+FEFF for a byte order mark.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

inline QRect to_qrect(const exercise::Rect &rect)
{
    return {rect.left, rect.top, rect.width, rect.height};
}

inline QPoint to_qpoint(const exercise::Point &point)
{
    return {point.x, point.y};
}

inline QRgb to_qrgb(exercise::Rgb colour)
{
    return qRgb(int(colour >> 16) & 0xFF, int(colour >> 8) & 0xFF, int(colour) & 0xFF);
}
