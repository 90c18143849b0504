#include "exercisefonts.h"

#include <QFontDatabase>

namespace {

// The embedded face registers as both "DejaVu Sans" and "DejaVu Sans Condensed"; the
// second name is the one that cannot fall back to the wider regular face.
const QString &embedded_family()
{
    static const QString family = [] {
        QString condensed = QStringLiteral("DejaVu Sans Condensed");
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/exercise.ttf"));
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
