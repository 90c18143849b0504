#include "exercisefonts.h"

#include <QFontDatabase>
#include <QResource>

namespace {

// The embedded face registers as both "DejaVu Sans" and "DejaVu Sans Condensed"; the
// second name is the one that cannot fall back to the wider regular face.
const QString &embedded_family()
{
    static const QString family = [] {
        QString condensed = QStringLiteral("DejaVu Sans Condensed");
        // Registered where the program holds it: a copy would cost start-up time and memory.
        const QResource file(QStringLiteral(":/fonts/exercise.ttf"));
        if (file.compressionAlgorithm() == QResource::NoCompression)
            QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                reinterpret_cast<const char *>(file.data()), qsizetype(file.size())));
        else
            QFontDatabase::addApplicationFont(file.fileName());
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), condensed);
        return condensed;
    }();
    return family;
}

} // namespace

QFont exercise_default_font()
{
    QFont font(embedded_family());
    font.setPointSizeF(8);
    return font;
}

QFont exercise_caption_font(qreal pointSize)
{
    embedded_family();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}
