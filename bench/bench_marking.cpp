// Time of one marking: a typical exercise, then nine boxes of pasted text of growing size,
// to show that the cost grows linearly with the length of the text.
#include "marking.h"

#include <QElapsedTimer>
#include <QLocale>

#include <algorithm>
#include <cstdio>

namespace {

using Answers = std::array<QString, rules::BoxCount>;
using Keywords = std::array<QString, rules::FlowArrowCount>;

volatile double sink = 0;

// Best of several rounds, in nanoseconds per marking.
double nanosecondsPerMarking(const Answers &answers, const Keywords &keywords,
                             const QLocale &locale, int markingsPerRound)
{
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < markingsPerRound; ++i)
            sink = sink + rules::mark_exercise(answers, keywords, locale).mark;
        best = std::min(best, double(timer.nsecsElapsed()) / markingsPerRound);
    }
    return best;
}

QString pastedText(qsizetype length)
{
    // Mixed-case French text with accents and line breaks, as a pupil might paste it.
    const QString pattern =
        QStringLiteral("Le ventricule gauche envoie le sang dans l'artère aorte.\n");
    QString text;
    text.reserve(length);
    while (text.size() < length)
        text += pattern;
    text.truncate(length);
    return text;
}

} // namespace

int main()
{
    const QLocale french(QLocale::French, QLocale::France);
    const Keywords keywords{QStringLiteral("down"), QStringLiteral("left"), QStringLiteral("up2"),
                            QStringLiteral("down")};
    const Answers typical{QStringLiteral("veine cave"),        QStringLiteral("artère pulmonaire"),
                          QStringLiteral("oreillette"),        QStringLiteral("ventricule droit "),
                          QStringLiteral("Myocarde"),          QStringLiteral("ventricule gauche"),
                          QStringLiteral("oreillette gauche"), QStringLiteral("aorte"),
                          QStringLiteral("veines pulmonaires")};

    std::printf("typical exercise: %.0f ns per marking\n",
                nanosecondsPerMarking(typical, keywords, french, 200000));

    // Texts longer than any accepted answer are ruled out after skipping their end spaces,
    // so the worst case is a short answer inside a long run of spaces.
    std::printf("nine boxes of pasted text, then an answer padded with spaces:\n");
    std::printf("%14s %18s %18s\n", "chars per box", "pasted: ms", "padded: ms");
    for (qsizetype length : {64 * 1024, 256 * 1024, 1024 * 1024, 4 * 1024 * 1024}) {
        Answers pasted;
        pasted.fill(pastedText(length));
        Answers padded;
        const QString spaces(length / 2, u' ');
        padded.fill(spaces + QStringLiteral("aorte") + spaces);
        const double pastedNs = nanosecondsPerMarking(pasted, keywords, french, 3);
        const double paddedNs = nanosecondsPerMarking(padded, keywords, french, 3);
        std::printf("%14lld %18.3f %18.3f\n", static_cast<long long>(length), pastedNs / 1e6,
                    paddedNs / 1e6);
    }

    // Letters that become two when upper-cased ("ŉ" becomes "ʼN", "ß" "SS") once made Qt 6.4's
    // upper-casing quadratic in the text's length; the cost per character must stay flat.
    std::printf("normalise alone, on the pasted text and on letters that become two:\n");
    std::printf("%14s %14s %14s %14s %14s\n", "chars", "pasted: ms", "ns per char", "growing: ms",
                "ns per char");
    for (qsizetype length : {64 * 1024, 256 * 1024, 1024 * 1024, 4 * 1024 * 1024}) {
        const QString text = pastedText(length);
        const QString growing = QStringLiteral("\u0149\u00DF").repeated(length / 2);
        double best = 1e300, bestGrowing = 1e300;
        for (int round = 0; round < 5; ++round) {
            QElapsedTimer timer;
            timer.start();
            sink = sink + double(rules::normalise(text).size());
            best = std::min(best, double(timer.nsecsElapsed()));
            timer.restart();
            sink = sink + double(rules::normalise(growing).size());
            bestGrowing = std::min(bestGrowing, double(timer.nsecsElapsed()));
        }
        std::printf("%14lld %14.3f %14.3f %14.3f %14.3f\n", static_cast<long long>(length),
                    best / 1e6, best / double(length), bestGrowing / 1e6,
                    bestGrowing / double(length));
    }
    return 0;
}
