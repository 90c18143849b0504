#include "firstframe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

#ifdef Q_OS_WIN
#include <windows.h>
// windows.h first: psapi.h builds on its types.
#include <psapi.h>
#endif

namespace {

long long peak_resident_kib()
{
#ifdef Q_OS_WIN
    PROCESS_MEMORY_COUNTERS counters{};
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        return -1;
    return static_cast<long long>(counters.PeakWorkingSetSize / 1024);
#else
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return -1;
#endif
}

class FirstFrameWatcher : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // The window and its children are painted and flushed in one go; this event,
            // posted ahead of anything else waiting, arrives once that frame is complete.
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(watched, event);
    }

    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // The benchmark's clock stops when this line arrives, so the probe needs no clock of its
        // own and runs the same way under Wine.
        std::printf("first_frame peak_rss_kib %lld\n", peak_resident_kib());
        std::fflush(stdout);
        std::_Exit(0);
    }

private:
    bool m_seen = false;
};

} // namespace

void report_first_frame(QWidget *window)
{
    window->installEventFilter(new FirstFrameWatcher(window));
}
