#include "embeddedexercise.h"

#include <QResource>

#include <string_view>

const exercise::Loaded &load_embedded_exercise()
{
    static const exercise::Loaded loaded = [] {
        const QResource file(QStringLiteral(":/exercise/exercise.json"));
        if (!file.isValid())
            return exercise::Loaded{{}, {{{}, exercise::say(exercise::Fault::ExerciseMissing)}}};
        const QByteArray text = file.uncompressedData();
        return exercise::load_exercise(
            std::string_view(text.constData(), std::size_t(text.size())));
    }();
    return loaded;
}

QString load_errors_text(const exercise::Loaded &loaded)
{
    QStringList lines;
    for (const exercise::LoadError &error : loaded.errors)
        lines << QString::fromStdString(error.text());
    return lines.join(u'\n');
}
