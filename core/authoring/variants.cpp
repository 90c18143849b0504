/*
 * Builds near-miss spellings of one answer and keeps those the marking would tell apart from it.
 * suggest_variants collects raw candidates in a fixed order, then filters them by their normalised
 * form. each_word carries plural and singular over a phrase one word at a time, while accents,
 * doubled letters, ligatures, hyphens and apostrophes are handled on the whole text. Each
 * candidate starts from the stripped answer and gets one kind of change; changes are not combined.
 */
#include "authoring/variants.h"

#include "rules/answers.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace authoring {

namespace {

// The accented letters of French (and the few of its neighbours a pupil meets) and their bare
// letter, lower and upper case.
constexpr std::array<std::pair<char16_t, char16_t>, 38> Accents = {{
    {u'à', u'a'}, {u'â', u'a'}, {u'ä', u'a'}, {u'á', u'a'}, {u'ç', u'c'}, {u'é', u'e'},
    {u'è', u'e'}, {u'ê', u'e'}, {u'ë', u'e'}, {u'î', u'i'}, {u'ï', u'i'}, {u'í', u'i'},
    {u'ô', u'o'}, {u'ö', u'o'}, {u'ó', u'o'}, {u'ù', u'u'}, {u'û', u'u'}, {u'ü', u'u'},
    {u'ÿ', u'y'}, {u'À', u'A'}, {u'Â', u'A'}, {u'Ä', u'A'}, {u'Á', u'A'}, {u'Ç', u'C'},
    {u'É', u'E'}, {u'È', u'E'}, {u'Ê', u'E'}, {u'Ë', u'E'}, {u'Î', u'I'}, {u'Ï', u'I'},
    {u'Í', u'I'}, {u'Ô', u'O'}, {u'Ö', u'O'}, {u'Ó', u'O'}, {u'Ù', u'U'}, {u'Û', u'U'},
    {u'Ü', u'U'}, {u'Ÿ', u'Y'},
}};

// Both cases and the accented forms are listed because is_vowel sees the text as typed, before any
// normalising.
constexpr std::u16string_view Vowels = u"aeiouyàâäéèêëîïôöùûüÿAEIOUYÀÂÄÉÈÊËÎÏÔÖÙÛÜŸ";
// The consonants French doubles between vowels.
constexpr std::u16string_view Doubling = u"lnmtsrpfcLNMTSRPFC";
// Short words a plural leaves alone.
constexpr std::array<std::u16string_view, 12> Unchanged = {
    u"de", u"du", u"des", u"la", u"le", u"les", u"et", u"en", u"a", u"au", u"aux", u"d",
};

bool is_vowel(char16_t c)
{
    return Vowels.find(c) != std::u16string_view::npos;
}

// True for a character that belongs to a word; a space, a hyphen or either apostrophe ends one, so
// l'oreille is two words, l and oreille.
bool is_letter_end(char16_t c)
{
    return c != u' ' && c != u'-' && c != u'\'' && c != u'’';
}

std::u16string without_accents(std::u16string_view text)
{
    std::u16string bare;
    for (const char16_t c : text) {
        const auto *found = std::find_if(Accents.begin(), Accents.end(),
                                         [c](const auto &pair) { return pair.first == c; });
        bare += found == Accents.end() ? c : found->second;
    }
    return bare;
}

std::u16string replaced(std::u16string_view text, std::u16string_view from, std::u16string_view to)
{
    std::u16string result;
    std::size_t at = 0;
    // The search goes on in the source, after the match, so a replacement is not searched again.
    // from must hold at least one character: an empty one matches everywhere and the loop would
    // not advance.
    for (std::size_t found = text.find(from); found != std::u16string_view::npos;
         found = text.find(from, at)) {
        result.append(text.substr(at, found - at)).append(to);
        at = found + from.size();
    }
    result.append(text.substr(at));
    return result;
}

// The words of the text, each given to change(), which may rewrite it; the separators stay.
template <typename Change> std::u16string each_word(std::u16string_view text, Change change)
{
    std::u16string result;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = at;
        while (end < text.size() && is_letter_end(text[end]))
            ++end;
        std::u16string word(text.substr(at, end - at));
        if (!word.empty()) {
            // The bare copy serves the comparison only, where | 0x20 turns capitals into small
            // letters; change() gets the word with its accents. The plural of NERF DE LA MAIN is
            // thus NERFS DE LA MAINS.
            const std::u16string lower = without_accents(word);
            bool plain = true;
            for (const std::u16string_view small : Unchanged)
                plain = plain
                        && !std::equal(lower.begin(), lower.end(), small.begin(), small.end(),
                                       [](char16_t a, char16_t b) { return (a | 0x20) == b; });
            if (plain)
                change(word);
        }
        result += word;
        if (end < text.size())
            result += text[end];
        at = end + 1;
    }
    return result;
}

bool ends_with_any(const std::u16string &word, std::u16string_view letters)
{
    return !word.empty() && letters.find(word.back()) != std::u16string_view::npos;
}

std::u16string plural(std::u16string_view text)
{
    return each_word(text, [](std::u16string &word) {
        if (word.size() < 2 || ends_with_any(word, u"sxzSXZ"))
            return;
        const bool upper = word.back() >= u'A' && word.back() <= u'Z';
        // Only the l goes and the a stays: CANAL loses its L and takes UX, giving CANAUX.
        if (word.size() > 2 && (word.ends_with(u"al") || word.ends_with(u"AL")))
            word.replace(word.size() - 1, 1, upper ? u"UX" : u"ux");
        else
            word += upper ? u'S' : u's';
    });
}

std::u16string singular(std::u16string_view text)
{
    return each_word(text, [](std::u16string &word) {
        if (word.size() < 3)
            return;
        // This must come before the test for a final x, or CANAUX would lose its X alone instead
        // of becoming CANAL.
        if (word.ends_with(u"aux") || word.ends_with(u"AUX"))
            word.replace(word.size() - 2, 2, word.back() == u'X' ? u"L" : u"l");
        else if (ends_with_any(word, u"sxSX"))
            word.pop_back();
    });
}

} // namespace

std::vector<std::u16string> suggest_variants(std::u16string_view answer)
{
    const std::u16string_view text = rules::strip_spaces(answer);
    std::vector<std::u16string> candidates;
    candidates.push_back(without_accents(text));
    candidates.push_back(singular(text));
    candidates.push_back(plural(text));
    // A doubled consonant written once: OREILLETTE, OREILETTE and OREILLETE.
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] == text[i - 1] && Doubling.find(text[i]) != std::u16string_view::npos) {
            std::u16string single(text);
            single.erase(i, 1);
            candidates.push_back(std::move(single));
        }
    }
    // A single consonant between vowels written twice: ARTÈRE, ARTÈRRE.
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        // The loop bounds give i a neighbour on each side, so a text under three characters yields
        // nothing here. A consonant already doubled is passed over, since one of its neighbours is
        // that same consonant.
        if (Doubling.find(text[i]) != std::u16string_view::npos && is_vowel(text[i - 1])
            && is_vowel(text[i + 1])) {
            std::u16string doubled(text);
            doubled.insert(i, 1, text[i]);
            candidates.push_back(std::move(doubled));
        }
    }
    for (const auto &[from, to] :
         std::array<std::pair<std::u16string_view, std::u16string_view>, 8>{{
             {u"œ", u"oe"},
             {u"Œ", u"OE"},
             {u"æ", u"ae"},
             {u"Æ", u"AE"},
             {u"-", u" "},
             {u"’", u"'"},
             {u"'", u"’"},
             {u"oe", u"œ"},
         }}) {
        if (text.find(from) != std::u16string_view::npos)
            candidates.push_back(replaced(text, from, to));
    }
    if (text.find(u'-') == std::u16string_view::npos
        && text.find(u' ') != std::u16string_view::npos)
        candidates.push_back(replaced(text, u" ", u"-"));

    // Starting with the answer's own key drops the candidates that change nothing for the marking;
    // an empty answer therefore gets no variants. Of two candidates with the same key the earlier
    // wins, and what is returned is its spelling, not the key.
    std::vector<std::u16string> seen{rules::normalise(text)};
    std::vector<std::u16string> variants;
    for (std::u16string &candidate : candidates) {
        std::u16string key = rules::normalise(candidate);
        if (key.empty() || std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(std::move(key));
        variants.push_back(std::move(candidate));
    }
    return variants;
}

} // namespace authoring
