#include "exercisefonts.h"

#include <QFontDatabase>
#include <QResource>

#ifdef EXERCISE_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>

#include <thread>
#endif
#ifdef __GLIBC__
#include <malloc.h>
#include <pthread.h>
#include <sched.h>
#endif

namespace {

#ifdef EXERCISE_HAS_FONTCONFIG
// Joined by the first font, or when the program ends.
std::jthread &font_configuration()
{
    static std::jthread reading;
    return reading;
}

// A new thread often starts on the processor of the one that made it, and then waits until that
// one blocks: here, until the first font waits for the reading, which would gain nothing. It is
// sent to one of the others, where there are others.
void keep_off_this_processor(std::jthread &thread)
{
#ifdef __GLIBC__
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    const int current = sched_getcpu();
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0 || current < 0
        || !CPU_ISSET(current, &allowed) || CPU_COUNT(&allowed) < 2)
        return;
    CPU_CLR(current, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
#else
    (void)thread;
#endif
}
#endif

// The name to ask for the embedded face by, given the family the exercise names. Font
// databases name it differently: fontconfig and Windows' own know it as "DejaVu Sans Condensed"
// (and as "DejaVu Sans"), the FreeType one of Qt's offscreen platform on Windows as "DejaVu
// Sans" only, without its stretch. The exercise's name, where it exists, is the one that cannot
// fall back to a regular "DejaVu Sans" installed on the machine. A stretch is never asked for:
// where the face is registered without its own, Qt would narrow the condensed face further.
QString embedded_family(const QString &named)
{
    static const QStringList registered = [] {
#ifdef EXERCISE_HAS_FONTCONFIG
        if (font_configuration().joinable())
            font_configuration().join();
#endif
        // Registered where the program holds it: a copy would cost start-up time and memory.
        const QResource file(QStringLiteral(":/fonts/exercise.ttf"));
        const int id = file.compressionAlgorithm() == QResource::NoCompression
                           ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                               reinterpret_cast<const char *>(file.data()), qsizetype(file.size())))
                           : QFontDatabase::addApplicationFont(file.fileName());
        return QFontDatabase::applicationFontFamilies(id);
    }();
    if (registered.isEmpty() || registered.contains(named))
        return named;
    return registered.first();
}

QFont embedded_font(const QString &family, qreal pointSize)
{
    QFont font(embedded_family(family));
    font.setPointSizeF(pointSize);
    return font;
}

} // namespace

void start_reading_font_configuration()
{
#ifdef EXERCISE_HAS_FONTCONFIG
    static bool started = false;
    if (started)
        return;
    started = true;
#ifdef __GLIBC__
    // Each step a heap grows by takes a lock that this thread's page faults wait for, while Qt
    // starts here: the reading thread's heap grows in one step instead of some thirty.
    mallopt(M_TOP_PAD, 4 << 20);
#endif
    font_configuration() = std::jthread([] { FcInit(); });
    keep_off_this_processor(font_configuration());
#endif
}

QFont exercise_default_font(const QString &family, qreal pointSize)
{
    return embedded_font(family, pointSize);
}

QFont exercise_caption_font(const QString &family, qreal pointSize)
{
    QFont font = embedded_font(family, pointSize);
    font.setWeight(QFont::Normal);
    return font;
}
