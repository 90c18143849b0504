#include "exercisefonts.h"

#include "corebridge.h"

#include <QFontDatabase>
#include <QResource>

namespace {

// The name to ask for the embedded face by. Font databases name it differently: fontconfig
// and Windows' own know it as "DejaVu Sans Condensed" (and as "DejaVu Sans"), the FreeType
// one of Qt's offscreen platform on Windows as "DejaVu Sans" only, without its stretch. The
// condensed name, where it exists, is the one that cannot fall back to a regular "DejaVu Sans"
// installed on the machine. A stretch is never asked for: where the face is registered
// without its own, Qt would narrow the condensed face further.
const QString &embedded_family()
{
    static const QString family = [] {
        // Registered where the program holds it: a copy would cost start-up time and memory.
        const QResource file(QStringLiteral(":/fonts/exercise.ttf"));
        const int id = file.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                               reinterpret_cast<const char *>(file.data()), qsizetype(file.size())))
                           : QFontDatabase::addApplicationFont(file.fileName());
        const QStringList names = QFontDatabase::applicationFontFamilies(id);
        QString condensed = to_qstring(design::FontFamily);
        if (names.isEmpty() || names.contains(condensed))
            return condensed;
        return names.first();
    }();
    return family;
}

QFont embedded_font(qreal pointSize)
{
    QFont font(embedded_family());
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

QFont exercise_default_font()
{
    return embedded_font(design::DefaultPointSize);
}

QFont exercise_caption_font(qreal pointSize)
{
    QFont font = embedded_font(pointSize);
    font.setWeight(QFont::Normal);
    return font;
}
