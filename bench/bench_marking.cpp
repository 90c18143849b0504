// Time of one marking: a typical exercise, then nine boxes of pasted text of growing size,
// to show that the cost grows linearly with the length of the text. The key is the heart's, from
// its exercise file.
#include "model/exerciseloader.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <string>

namespace {

using Answers = std::array<std::u16string, 9>;
using Keywords = std::array<std::u16string_view, 4>;
using Clock = std::chrono::steady_clock;

volatile double sink = 0;

double nanoseconds_since(Clock::time_point start)
{
    return double(
        std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count());
}

// Best of several rounds, in nanoseconds per marking.
double nanosecondsPerMarking(const rules::Scoring &key, const Answers &answers,
                             const Keywords &keywords, std::u16string_view separator,
                             int markingsPerRound)
{
    std::array<std::u16string_view, std::tuple_size_v<Answers>> views;
    std::copy(answers.begin(), answers.end(), views.begin());
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < markingsPerRound; ++i)
            sink = sink + rules::mark_exercise(key, views, keywords, separator).mark;
        best = std::min(best, nanoseconds_since(start) / markingsPerRound);
    }
    return best;
}

std::u16string repeated(std::u16string_view pattern, std::size_t length)
{
    std::u16string text;
    text.reserve(length + pattern.size());
    while (text.size() < length)
        text += pattern;
    text.resize(length);
    return text;
}

// Mixed-case French text with accents and line breaks, as a pupil might paste it.
std::u16string pastedText(std::size_t length)
{
    return repeated(u"Le ventricule gauche envoie le sang dans l'artère aorte.\n", length);
}

} // namespace

int main()
{
    const exercise::Loaded heart = exercise::load_exercise_file(HEART_EXERCISE_FILE);
    for (const exercise::LoadError &error : heart.errors)
        std::fprintf(stderr, "%s: %s\n", HEART_EXERCISE_FILE, error.text().c_str());
    if (!heart.exercise)
        return 1;
    const rules::Scoring &key = heart.exercise->scoring;
    const std::u16string_view french = u",";
    const Keywords keywords{u"down", u"left", u"up2", u"down"};
    const Answers typical{
        u"veine cave",        u"artère pulmonaire", u"oreillette",        u"ventricule droit ",
        u"Myocarde",          u"ventricule gauche", u"oreillette gauche", u"aorte",
        u"veines pulmonaires"};

    std::printf("typical exercise: %.0f ns per marking\n",
                nanosecondsPerMarking(key, typical, keywords, french, 200000));

    // Texts longer than any accepted answer are ruled out after skipping their end spaces,
    // so the worst case is a short answer inside a long run of spaces.
    std::printf("nine boxes of pasted text, then an answer padded with spaces:\n");
    std::printf("%14s %18s %18s\n", "chars per box", "pasted: ms", "padded: ms");
    for (std::size_t length : {64 * 1024, 256 * 1024, 1024 * 1024, 4 * 1024 * 1024}) {
        Answers pasted;
        pasted.fill(pastedText(length));
        Answers padded;
        const std::u16string spaces(length / 2, u' ');
        std::u16string answer = spaces;
        answer += u"aorte";
        answer += spaces;
        padded.fill(answer);
        const double pastedNs = nanosecondsPerMarking(key, pasted, keywords, french, 3);
        const double paddedNs = nanosecondsPerMarking(key, padded, keywords, french, 3);
        std::printf("%14lld %18.3f %18.3f\n", static_cast<long long>(length), pastedNs / 1e6,
                    paddedNs / 1e6);
    }

    // Letters that become two when upper-cased ("ŉ" becomes "ʼN", "ß" "SS") once made the
    // upper-casing quadratic in the text's length; the cost per character must stay flat.
    std::printf("normalise alone, on the pasted text and on letters that become two:\n");
    std::printf("%14s %14s %14s %14s %14s\n", "chars", "pasted: ms", "ns per char", "growing: ms",
                "ns per char");
    for (std::size_t length : {64 * 1024, 256 * 1024, 1024 * 1024, 4 * 1024 * 1024}) {
        const std::u16string text = pastedText(length);
        const std::u16string growing = repeated(u"\u0149\u00DF", length);
        double best = 1e300, bestGrowing = 1e300;
        for (int round = 0; round < 5; ++round) {
            Clock::time_point start = Clock::now();
            sink = sink + double(rules::normalise(text).size());
            best = std::min(best, nanoseconds_since(start));
            start = Clock::now();
            sink = sink + double(rules::normalise(growing).size());
            bestGrowing = std::min(bestGrowing, nanoseconds_since(start));
        }
        std::printf("%14lld %14.3f %14.3f %14.3f %14.3f\n", static_cast<long long>(length),
                    best / 1e6, best / double(length), bestGrowing / 1e6,
                    bestGrowing / double(length));
    }
    return 0;
}
