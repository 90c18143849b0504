// Hostile input in the window: pastes of growing size, up to 10 MiB, into one answer box. Prints
// how long the paste takes, then one key press typed after it (until the box has repainted),
// then the marking by "J'ai fini", each the best of 3 rounds, on Qt's offscreen platform.
// A kind of text stops growing once a paste takes more than two seconds, so that a text whose
// layout cost grows faster than its length shows it without running for hours.
// Usage: bench_hostile [LARGEST]   (UTF-16 units, default 10 MiB)
#include "answerbox.h"
#include "exercisetesting.h"
#include "form1.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

qsizetype Largest = qsizetype(10) * 1024 * 1024;

QString repeatedTo(const QString &pattern, qsizetype length)
{
    return pattern.repeated(length / pattern.size() + 1).left(length);
}

struct Timings {
    double pasteMs = 1e300;
    double keyMs = 1e300;
    double markMs = 1e300;
};

double elapsedMs(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

// Events posted by the action (layout, repaint) are part of its cost.
void settle(QWidget *window)
{
    QCoreApplication::processEvents();
    window->repaint();
}

Timings measure(const QString &text)
{
    Timings best;
    for (int round = 0; round < 3; ++round) {
        InstructionsAnswerer instructions;
        Form1 form(heartExercise());
        form.show();
        if (!QTest::qWaitForWindowExposed(&form))
            std::fprintf(stderr, "the window was not exposed\n");
        // The exercise starts once the instructions box has come and gone.
        if (!QTest::qWaitFor([&] { return instructions.closed == 1; }))
            std::fprintf(stderr, "the instructions box was not answered\n");
        AnswerBox *box = form.rep(4);
        box->setFocus();
        QApplication::clipboard()->setText(text);

        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        settle(&form);
        best.pasteMs = std::min(best.pasteMs, elapsedMs(timer));

        timer.restart();
        QTest::keyClick(box, Qt::Key_A);
        settle(&form);
        best.keyMs = std::min(best.keyMs, elapsedMs(timer));

        timer.restart();
        QTest::mouseClick(form.findChild<QPushButton *>(QStringLiteral("Command1")),
                          Qt::LeftButton);
        settle(&form);
        best.markMs = std::min(best.markMs, elapsedMs(timer));

        if (box->text().size() != text.size() + 1 || box->isEnabled())
            std::fprintf(stderr, "unexpected state after the paste\n");
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc > 1)
        Largest = QByteArray(argv[1]).toLongLong();

    struct Payload {
        const char *name;
        QString pattern;
    };
    const Payload payloads[] = {
        {"one line of letters", QStringLiteral("ventriculegauche")},
        {"French text, a line break every 58",
         QStringLiteral("Le ventricule gauche envoie le sang dans l'artère aorte.\n")},
        {"words with spaces, no line break", QStringLiteral("veine cave oreillette droite ")},
        {"RTL marks, emoji, NUL, lone surrogates",
         QStringLiteral("\u200faorte\u202e🫀") + QChar(u'\0') + QChar(0xD800) + u'x'},
    };

    std::printf("Pastes into one answer box, best of 3 rounds:\n");
    std::printf("%-40s %10s %12s %14s %12s\n", "pasted text", "UTF-16", "paste: ms",
                "key after: ms", "marking: ms");
    for (const Payload &payload : payloads) {
        for (qsizetype length = qsizetype(64) * 1024;; length = std::min(length * 4, Largest)) {
            const Timings timings = measure(repeatedTo(payload.pattern, length));
            std::printf("%-40s %10lld %12.1f %14.1f %12.1f\n", payload.name,
                        static_cast<long long>(length), timings.pasteMs, timings.keyMs,
                        timings.markMs);
            std::fflush(stdout);
            if (length >= Largest)
                break;
            if (timings.pasteMs > 2000) {
                std::printf("%-40s stopped: growing further would take too long\n", "");
                break;
            }
        }
    }
    return 0;
}
