#pragma once

// The rules speak UTF-16 in standard strings; the tests write their cases as QStrings.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <string>
#include <string_view>
#include <vector>

inline std::u16string_view view(const QString &text)
{
    return {QStringView(text).utf16(), std::size_t(text.size())};
}

inline QString qs(std::u16string_view text)
{
    // Unit for unit: QString::fromUtf16 would take a leading U+FEFF for a byte order mark.
    return QString(reinterpret_cast<const QChar *>(text.data()), qsizetype(text.size()));
}

inline QStringList qs(std::span<const std::u16string_view> list)
{
    QStringList texts;
    for (const std::u16string_view text : list)
        texts << qs(text);
    return texts;
}

inline QStringList qs(const std::vector<std::u16string> &list)
{
    QStringList texts;
    for (const std::u16string &text : list)
        texts << qs(text);
    return texts;
}
