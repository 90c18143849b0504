// Writes core/rules/uppercasetable.inc: the upper case of every code point, as Qt's
// QString::toUpper gives it, in the compact form core/rules/uppercase.cpp reads. Run it with the Qt
// the desktop edition was checked on (Qt 6.4, Unicode 14) when moving to another Unicode version:
//   build/debug/core/rules/generator/make-uppercase-table > core/rules/uppercasetable.inc
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdio>
#include <map>
#include <vector>

namespace {

// The code points of Qt's upper case of one code point, read from UTF-16 by hand: Qt's own
// conversions from and to UTF-32 take U+FFFE for a byte order mark.
QList<uint> upper_of(char32_t code)
{
    const QString text = QStringView(QChar::fromUcs4(code)).toString();
    const QString upper = text.toUpper();
    QList<uint> points;
    for (qsizetype i = 0; i < upper.size(); ++i) {
        if (upper[i].isHighSurrogate() && i + 1 < upper.size() && upper[i + 1].isLowSurrogate()) {
            points << QChar::surrogateToUcs4(upper[i], upper[i + 1]);
            ++i;
        } else {
            points << upper[i].unicode();
        }
    }
    return points;
}

bool is_surrogate(char32_t code)
{
    return code >= 0xD800 && code <= 0xDFFF;
}

} // namespace

int main()
{
    constexpr char32_t Last = 0x10FFFF;
    std::vector<long> delta(Last + 1, 0);
    std::map<char32_t, QList<uint>> expansions;
    int changed = 0;
    for (char32_t code = 0; code <= Last; ++code) {
        if (is_surrogate(code))
            continue;
        const QList<uint> upper = upper_of(code);
        if (upper.size() == 1 && upper.first() == code)
            continue;
        ++changed;
        if (upper.size() == 1)
            delta[code] = long(upper.first()) - long(code);
        else
            expansions[code] = upper;
    }

    // Runs of code points, one or two apart, that move by the same distance.
    struct Run {
        char32_t first;
        unsigned count;
        unsigned stride;
        long delta;
    };
    std::vector<Run> runs;
    for (char32_t code = 0; code <= Last; ++code) {
        if (delta[code] == 0)
            continue;
        Run run{code, 1, 1, delta[code]};
        if (code + 1 <= Last && delta[code + 1] == run.delta) {
            while (code + run.count <= Last && delta[code + run.count] == run.delta
                   && run.count < 0xFFFF)
                ++run.count;
        } else if (code + 2 <= Last && delta[code + 1] == 0 && delta[code + 2] == run.delta) {
            run.stride = 2;
            while (code + 2 * run.count <= Last && delta[code + 2 * run.count] == run.delta
                   && delta[code + 2 * run.count - 1] == 0 && run.count < 0xFFFF)
                ++run.count;
        }
        runs.push_back(run);
        code += (run.count - 1) * run.stride;
    }

    std::printf("// The upper case of every code point, as QString::toUpper gives it in Qt %s\n"
                "// (%d code points change, %zu of them into several). Written by\n"
                "// core/rules/generator/make-uppercase-table.cpp; do not edit.\n\n",
                qVersion(), changed, expansions.size());
    std::printf("// Code points first, first + stride, ... (count of them) move by delta.\n");
    std::printf("constexpr UpperCaseRun UpperCaseRuns[] = {\n");
    for (const Run &run : runs)
        std::printf("    {0x%04X, %u, %u, %ld},\n", unsigned(run.first), run.count, run.stride,
                    run.delta);
    std::printf("};\n\n// Code points whose upper case is several code points.\n");
    std::printf("constexpr UpperCaseExpansion UpperCaseExpansions[] = {\n");
    for (const auto &[code, upper] : expansions) {
        std::printf("    {0x%04X, {", unsigned(code));
        for (qsizetype i = 0; i < 3; ++i)
            std::printf(i == 0 ? "0x%04X" : ", 0x%04X", i < upper.size() ? upper[i] : 0U);
        std::printf("}},\n");
    }
    std::printf("};\n");
    return 0;
}
