/*
 * Builds the list of cases in two ways: corpus_cases() decodes each file of a folder, and
 * random_cases() composes answers from the key's entries. Random choices all go through one Draw,
 * whose single engine is shared by near_miss() and hostile_text(), so the order and number of
 * draws are part of the result. Adding a draw, or an item to a list that is picked from, changes
 * the cases that follow it. fingerprint() shortens long texts into a number that can be recorded.
 */
#pragma once

// Whole exercises to run through the rules: every input of the fuzz corpus, and answer sets
// drawn at random from the key's entries, their near misses and hostile text. The same seed
// gives the same cases on every machine, so the native rules, their WebAssembly build and the
// results recorded from an earlier version can be compared case by case.

#include "fuzzinput.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace exercisecases {

// One exercise as a pupil might leave it: raw box texts by box number, arrow keywords in the key's
// order, and the decimal separator for the captions. The texts own their characters, and rules are
// given views of them.
struct Case {
    std::string origin; // the corpus file, or "random N"
    std::array<std::u16string, 9> answers;
    std::array<std::u16string, 4> keywords;
    std::u16string separator;
};

inline std::vector<Case> corpus_cases(const std::filesystem::path &folder)
{
    std::vector<std::filesystem::path> files;
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(entry.path());
    // A directory is listed in no fixed order, so the sort is what gives each case the same
    // position on every run.
    std::sort(files.begin(), files.end());

    std::vector<Case> cases;
    for (const auto &file : files) {
        // Binary mode keeps each byte as stored; a translation of line ends would change the
        // decoded exercise.
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        const fuzzinput::Exercise exercise = fuzzinput::read_exercise(
            reinterpret_cast<const std::uint8_t *>(bytes.data()), bytes.size());
        Case one;
        one.origin = file.filename().string();
        // The decoded fields are one flat list: 0 to 8 are the box answers and 9 to 12 the arrow
        // keywords, so at least 13 must be there.
        std::copy_n(exercise.fields.begin(), 9, one.answers.begin());
        std::copy_n(exercise.fields.begin() + 9, 4, one.keywords.begin());
        one.separator = fuzzinput::decimal_separator(exercise.options.locale);
        cases.push_back(std::move(one));
    }
    return cases;
}

// Draws the cases from std::mt19937 alone, whose sequence the standard fixes; the library's
// distributions may differ from one library to another, so none is used.
class Draw
{
public:
    explicit Draw(std::uint32_t seed) : m_engine(seed) {}
    // The bound must not be zero. The remainder favours low values very slightly, which does not
    // matter here; what matters is that each call takes exactly one number from the engine.
    std::size_t below(std::size_t bound) { return std::size_t(m_engine() % bound); }
    // True about once in inEvery calls; chance(1) is always true but still uses up a draw.
    bool chance(std::size_t inEvery) { return below(inEvery) == 0; }
    template <typename T> const T &pick(const std::vector<T> &from)
    {
        // The list must not be empty, since its size is the bound. The result refers to an element
        // of the list and lasts no longer than it does.
        return from[below(from.size())];
    }

private:
    std::mt19937 m_engine;
};

// Lowers A to Z and È only; any other character, such as É or Œ, stays as it is, so some texts
// come out in mixed case.
inline std::u16string lower_case_french(std::u16string text)
{
    for (char16_t &c : text) {
        if (c >= u'A' && c <= u'Z')
            c = char16_t(c + 32);
        else if (c == u'È')
            c = u'è';
    }
    return text;
}

// An entry with the kind of slip a pupil makes, or a change the key must refuse. (Single units
// go in as characters: GCC 12 at -O3 warns falsely, -Wrestrict, on a string's replace or insert
// of a C string, and on operator+ of one.)
inline std::u16string near_miss(std::u16string text, Draw &draw)
{
    // Cases 0 and 1 change only letter case and outer spaces, which normalise() undoes. A slip
    // that finds nothing to act on, such as doubling a space in a single word, leaves the entry
    // without it.
    switch (draw.below(12)) {
    case 0:
        return lower_case_french(text);
    case 1:
        return u"  " + lower_case_french(text) + u" ";
    case 2:
        // Doubles the first space inside the entry. normalise() strips spaces only at the ends, so
        // the extra one remains and the text no longer equals the entry.
        if (auto space = text.find(u' '); space != std::u16string::npos)
            text.insert(space, 1, u' ');
        return text;
    case 3:
        return text + u"\n";
    case 4:
        // E followed by a combining grave accent looks like È but is two units, and the rules do
        // no Unicode normalisation, so the two do not compare equal.
        if (auto grave = text.find(u'È'); grave != std::u16string::npos)
            text.replace(grave, 1, u"E\u0300");
        return text;
    case 5:
        // Drops one unit at random. This takes a second draw, and only when the text has more than
        // one unit.
        if (text.size() > 1)
            text.erase(draw.below(text.size()), 1);
        return text;
    case 6:
        return text + u".";
    case 7:
        if (auto oe = text.find(u"OE"); oe != std::u16string::npos) {
            // The ligature takes the place of the O, then the E is removed: "COEUR" becomes
            // "CŒUR", then "cŒur", as the lowering leaves Œ alone.
            text[oe] = u'Œ';
            text.erase(oe + 1, 1);
        }
        return lower_case_french(text);
    case 8:
        return u"l'" + lower_case_french(text);
    case 9:
        return u"\t" + text;
    case 10:
        if (auto e = text.find(u'E'); e != std::u16string::npos)
            text[e] = u'É';
        return lower_case_french(text);
    default:
        // A no-break space looks like a blank but is not U+0020, so stripping leaves it in place.
        return text + u"\u00A0";
    }
}

inline const std::vector<std::u16string> &hostile_pieces()
{
    // Texts that are hard on upper-casing and on UTF-16 handling: unpaired surrogates, direction
    // marks, and letters such as ß whose upper case is longer. The first is built by count because
    // a plain literal would end at its null character. Pieces are picked by index, so their order
    // matters.
    static const std::vector<std::u16string> pieces{std::u16string(1, u'\0'),
                                                    u"\xD800",
                                                    u"\xDC00",
                                                    u"\xDC00\xD800",
                                                    u"\xD83E\xDEC0",
                                                    u"\u200F",
                                                    u"\u202Eetroa\u202C",
                                                    u"\uFEFF",
                                                    u"\uFFFF",
                                                    u"straße",
                                                    u"ŉ",
                                                    u"ﬃ",
                                                    u"ǰ",
                                                    u"ı",
                                                    u"ς",
                                                    u"İ",
                                                    u"ﬀ",
                                                    u"ΐ",
                                                    u"և",
                                                    u"\u0345",
                                                    u"ᾳ",
                                                    u"ǅ",
                                                    u"ꭰ",
                                                    u"𐐨",
                                                    u"𞤢",
                                                    u"ⓐ",
                                                    u"a\u0301\u0302",
                                                    u"قلب",
                                                    u"לב",
                                                    u"🫀",
                                                    u"\r\n",
                                                    u"\t",
                                                    u"  ",
                                                    u"œ",
                                                    u"æ",
                                                    u"ÿ",
                                                    u"µ",
                                                    u"ß",
                                                    u"ﬅ",
                                                    u"ῼ"};
    return pieces;
}

inline std::u16string hostile_text(Draw &draw)
{
    std::u16string text;
    // One to eight pieces, which may repeat; unpaired surrogates that meet may form a pair.
    const std::size_t count = 1 + draw.below(8);
    for (std::size_t i = 0; i < count; ++i)
        text += draw.pick(hostile_pieces());
    if (draw.chance(40)) {
        // A long paste: the same text again and again.
        const std::u16string once = text.empty() ? u"ß" : text;
        // About one hostile text in 40 is long, and a quarter of those reach 200000 units. Whole
        // copies are appended, so the result may run slightly past the length instead of being cut
        // inside a piece.
        const std::size_t length = draw.chance(4) ? 200000 : 5000;
        while (text.size() < length)
            text += once;
    }
    return text;
}

// keyEntries: each box's full- and half-credit entries.
inline std::vector<Case> random_cases(std::size_t count, std::uint32_t seed,
                                      const std::array<std::vector<std::u16string>, 9> &keyEntries)
{
    // The first six must stay the plain keywords: the draw below takes most keywords from indexes
    // 0 to 5. The one holding a null character gets an explicit size of 6, without which it would
    // end at "down2".
    static const std::vector<std::u16string> keywords{u"up",
                                                      u"down",
                                                      u"left",
                                                      u"right",
                                                      u"up2",
                                                      u"down2",
                                                      u"UP",
                                                      u"Down",
                                                      u"up ",
                                                      u"",
                                                      std::u16string(u"down2\0", 6),
                                                      u"\xD800",
                                                      u"gauche",
                                                      u"haut"};
    static const std::vector<std::u16string> separators{u",", u".", u"\u066B"};
    Draw draw(seed);
    std::vector<Case> cases;
    cases.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        Case one;
        one.origin = "r";
        one.origin += std::to_string(n);
        for (std::size_t box = 0; box < one.answers.size(); ++box) {
            // Mostly the box's own entries, sometimes another box's.
            const auto entry = [&] {
                // One time in three the box is drawn from all nine, which may give the same box
                // again. Each list of keyEntries needs at least one entry, as pick() cannot draw
                // from an empty one.
                return draw.pick(keyEntries[draw.chance(3) ? draw.below(9) : box]);
            };
            std::u16string &answer = one.answers[box];
            // Of six equal chances, two give an entry in lower case, two a near miss and one a
            // hostile text; the last is split between an empty answer and an entry exactly as the
            // key holds it.
            switch (draw.below(6)) {
            case 0:
            case 1:
                answer = lower_case_french(entry());
                break;
            case 2:
            case 3:
                answer = near_miss(entry(), draw);
                break;
            case 4:
                answer = hostile_text(draw);
                break;
            default:
                answer = draw.chance(2) ? std::u16string() : entry();
                break;
            }
        }
        // Four times in five one of the six plain keywords, otherwise any from the whole list, odd
        // ones included.
        for (std::u16string &keyword : one.keywords)
            keyword = draw.chance(5) ? draw.pick(keywords) : keywords[draw.below(6)];
        one.separator = draw.pick(separators);
        cases.push_back(std::move(one));
    }
    return cases;
}

// FNV-1a over UTF-16 units: a short fingerprint of a long text.
inline std::uint64_t fingerprint(std::u16string_view text,
                                 std::uint64_t hash = 14695981039346656037ULL)
{
    // Takes a whole 16-bit unit at each step, not a byte, and the product wraps modulo 2^64.
    // Passing an earlier result as the hash continues it: "A" then "B" gives the same value as
    // "AB", so a caller that needs the boundary must hash a separator.
    for (char16_t unit : text) {
        hash ^= unit;
        hash *= 1099511628211ULL;
    }
    return hash;
}

} // namespace exercisecases
