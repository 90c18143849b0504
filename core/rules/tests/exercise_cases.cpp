// Runs whole exercises through the rules of the heart's exercise file: the fuzz corpus and
// 3,000 random answer sets.
//   exercise_cases jsonl CORPUS OUT      writes each case and every result of the rules, one
//                                        JSON object a line, for the WebAssembly build to match
//   exercise_cases compare CORPUS TABLE  compares the results with those recorded in TABLE
//   exercise_cases record CORPUS TABLE   writes the results into TABLE instead, keeping its
//                                        header: after a change to the key, review its diff
#include "exercisecases.h"

#include "model/exerciseloader.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

using exercisecases::Case;

// Both counts come from the arrays of Case, so the loops below and the check in heart_key() follow
// any change made there.
constexpr std::size_t BoxCount = std::tuple_size_v<decltype(Case::answers)>;
constexpr std::size_t ArrowCount = std::tuple_size_v<decltype(Case::keywords)>;
// The count and the seed settle which random cases exist. Changing either one makes a recorded
// table stop matching and calls for a new recording.
constexpr std::size_t RandomCaseCount = 3000;
constexpr std::uint32_t RandomSeed = 20261214;
// The recorded rules upper-cased longer answers piece by piece (see the table's header).
constexpr std::size_t PieceLengthOfTheQtRules = 4096;

// The heart's key, from its file; nullptr, having said why, when it does not load or is not
// the nine boxes and four arrows the cases are made of.
const rules::Scoring *heart_key()
{
    // Being static, the loaded file is read once and lives until the program ends, so the pointer
    // returned below stays valid, as do the views that Results takes into the key.
    static const exercise::Loaded loaded = exercise::load_exercise_file(HEART_EXERCISE_FILE);
    for (const exercise::LoadError &error : loaded.errors)
        std::fprintf(stderr, "%s: %s\n", HEART_EXERCISE_FILE, error.text().c_str());
    if (!loaded.exercise)
        return nullptr;
    // The sizes are checked here once, since run() and all_cases() index the key's boxes and
    // arrows by the cases' counts without any check of their own.
    const rules::Scoring &key = loaded.exercise->scoring;
    if (key.boxes.size() != BoxCount || key.arrows.size() != ArrowCount) {
        std::fprintf(stderr, "%s: %zu boxes and %zu arrows, where the cases have %zu and %zu\n",
                     HEART_EXERCISE_FILE, key.boxes.size(), key.arrows.size(), BoxCount,
                     ArrowCount);
        return nullptr;
    }
    return &key;
}

// Lists the corpus cases first, then the random ones. The order matters because compare() matches
// cases to recorded lines by position: one more corpus file shifts every random case by a line.
std::vector<Case> all_cases(const rules::Scoring &key, const char *corpus)
{
    std::array<std::vector<std::u16string>, BoxCount> entries;
    for (std::size_t box = 0; box < BoxCount; ++box) {
        // Full-credit entries come before half-credit ones. The random cases pick entries by
        // index, so adding, removing or moving an entry in the key changes the answers that are
        // drawn, even with the same seed.
        for (const auto *list : {&key.boxes[box].full, &key.boxes[box].half})
            entries[box].insert(entries[box].end(), list->begin(), list->end());
    }
    std::vector<Case> cases = exercisecases::corpus_cases(corpus);
    std::vector<Case> random = exercisecases::random_cases(RandomCaseCount, RandomSeed, entries);
    cases.insert(cases.end(), random.begin(), random.end());
    return cases;
}

// What the rules make of one case. The flipped keywords are views into the key, so the key must
// outlive the results; the other texts are owned.
struct Results {
    std::array<std::u16string, BoxCount> normalised;
    std::array<int, BoxCount> credit{};
    std::array<std::u16string_view, ArrowCount> flipped;
    std::array<bool, ArrowCount> correct{};
    rules::MarkingResult marking;
};

// Calls each rule on its own, then mark_exercise() on the same input, so that a difference can be
// traced to a single step. The answers and keywords are viewed, not copied, which is enough
// because the case outlives the call.
Results run(const rules::Scoring &key, const Case &one)
{
    Results results;
    std::array<std::u16string_view, BoxCount> answers;
    for (std::size_t box = 0; box < answers.size(); ++box) {
        answers[box] = one.answers[box];
        // Normalised whatever its length, whereas mark_exercise() skips texts too long to match an
        // entry.
        results.normalised[box] = rules::normalise(answers[box]);
        results.credit[box] = int(rules::classify(key.boxes[box], results.normalised[box]));
    }
    std::array<std::u16string_view, ArrowCount> keywords;
    for (std::size_t arrow = 0; arrow < keywords.size(); ++arrow) {
        keywords[arrow] = one.keywords[arrow];
        results.flipped[arrow] = rules::flip(key.arrows[arrow], keywords[arrow]);
        results.correct[arrow] = rules::is_correct(key.arrows[arrow], keywords[arrow]);
    }
    results.marking = rules::mark_exercise(key, answers, keywords, one.separator);
    return results;
}

void write_json(std::ostream &out, std::u16string_view text)
{
    static const char hex[] = "0123456789abcdef";
    out << '"';
    for (const char16_t unit : text) {
        if (unit >= 0x20 && unit < 0x7F && unit != u'"' && unit != u'\\') {
            out << char(unit);
        } else {
            out << "\\u" << hex[(unit >> 12) & 0xF] << hex[(unit >> 8) & 0xF]
                << hex[(unit >> 4) & 0xF] << hex[unit & 0xF];
        }
    }
    out << '"';
}

// Writes a JSON array, leaving the form of each item to the callable, which writes to the same
// stream; an empty list gives [].
template <typename List, typename Write>
void write_list(std::ostream &out, const List &list, Write write)
{
    out << '[';
    bool first = true;
    for (const auto &item : list) {
        if (!first)
            out << ',';
        first = false;
        write(item);
    }
    out << ']';
}

int write_jsonl(const rules::Scoring &key, const char *corpus, const char *path)
{
    std::ofstream out(path, std::ios::binary);
    // Seventeen significant digits are enough for a double to be read back as exactly the same
    // value.
    out.precision(17);
    std::size_t count = 0;
    for (const Case &one : all_cases(key, corpus)) {
        const Results results = run(key, one);
        const auto text = [&](std::u16string_view item) { write_json(out, item); };
        out << "{\"origin\":";
        write_json(out, std::u16string(one.origin.begin(), one.origin.end()));
        out << ",\"answers\":";
        write_list(out, one.answers, text);
        out << ",\"keywords\":";
        write_list(out, one.keywords, text);
        out << ",\"separator\":";
        write_json(out, one.separator);
        out << ",\"normalised\":";
        write_list(out, results.normalised, text);
        out << ",\"credit\":";
        write_list(out, results.credit, [&](int credit) { out << credit; });
        out << ",\"flipped\":";
        write_list(out, results.flipped, text);
        out << ",\"correct\":";
        write_list(out, results.correct,
                   [&](bool correct) { out << (correct ? "true" : "false"); });
        out << ",\"points\":" << results.marking.points << ",\"mark\":" << results.marking.mark
            << ",\"fullyCorrect\":";
        write_list(out, results.marking.fullyCorrect, [&](int box) { out << box; });
        out << ",\"pointsCaption\":";
        write_json(out, results.marking.pointsCaption);
        out << ",\"markCaption\":";
        write_json(out, results.marking.markCaption);
        out << "}\n";
        ++count;
    }
    std::printf("%zu cases written to %s\n", count, path);
    return out ? 0 : 1;
}

// One line of the recorded table, in the form the earlier version wrote it.
std::string table_line(const Case &one, const Results &results)
{
    std::string credits;
    // The same starting value as fingerprint()'s default. One hash then runs through all the texts
    // of the case in a fixed order, so a change in that order changes every recorded line.
    std::uint64_t hash = 14695981039346656037ULL;
    for (std::size_t box = 0; box < results.normalised.size(); ++box) {
        credits += char('0' + results.credit[box]);
        // For a longer answer only the normalised text is left out of the hash; its credit is
        // still in the line, and its effect on the points and captions still counts.
        if (one.answers[box].size() <= PieceLengthOfTheQtRules)
            hash = exercisecases::fingerprint(results.normalised[box], hash);
        // Closes each text with a unit of its own. Without it, "AB" followed by "C" would hash the
        // same as "A" followed by "BC".
        hash = exercisecases::fingerprint(u"\xFFFF", hash);
    }
    std::string arrows;
    for (std::size_t arrow = 0; arrow < results.flipped.size(); ++arrow) {
        hash = exercisecases::fingerprint(results.flipped[arrow], hash);
        hash = exercisecases::fingerprint(u"\xFFFF", hash);
        arrows += results.correct[arrow] ? '1' : '0';
    }
    hash = exercisecases::fingerprint(results.marking.pointsCaption, hash);
    hash = exercisecases::fingerprint(u"\xFFFF", hash);
    hash = exercisecases::fingerprint(results.marking.markCaption, hash);
    unsigned green = 0;
    // One bit for each fully correct box: boxes 0 and 3 give 1 + 8, printed as 009. Nine boxes fit
    // in the three hexadecimal digits.
    for (int box : results.marking.fullyCorrect)
        green |= 1U << box;
    char line[256];
    // Points are multiples of 0.5, so doubling them gives a whole number: 6.5 is written 13. The
    // fields are separated by tabs, and snprintf cuts a line that would overrun the buffer.
    std::snprintf(line, sizeof line, "%s\t%d\t%s\t%s\t%03x\t%016" PRIx64, one.origin.c_str(),
                  int(results.marking.points * 2), credits.c_str(), arrows.c_str(), green, hash);
    return line;
}

struct Table {
    std::vector<std::string> header; // its comment lines
    std::vector<std::string> lines;
};

// Any line starting with # goes to the header, wherever it stands, and blank lines are dropped. A
// file that cannot be opened gives an empty table, which compare() reports as a difference in the
// number of cases.
Table read_table(const char *path)
{
    std::ifstream in(path);
    Table table;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line[0] == '#')
            table.header.push_back(line);
        else if (!line.empty())
            table.lines.push_back(line);
    }
    return table;
}

int compare(const rules::Scoring &key, const char *corpus, const char *tablePath)
{
    const std::vector<std::string> recorded = read_table(tablePath).lines;
    const std::vector<Case> cases = all_cases(key, corpus);
    std::size_t differences = 0;
    // A different number of cases counts as one difference; the lines both sides have are still
    // compared below.
    if (cases.size() != recorded.size()) {
        std::printf("%zu cases, but %zu recorded\n", cases.size(), recorded.size());
        ++differences;
    }
    for (std::size_t i = 0; i < std::min(cases.size(), recorded.size()); ++i) {
        const std::string now = table_line(cases[i], run(key, cases[i]));
        if (now != recorded[i]) {
            // The counter goes up for each line that differs, but printing stops once it passes
            // 20, so a change that touches every case stays readable and the total is still right.
            if (++differences <= 20)
                std::printf("differs:\n  recorded %s\n  now      %s\n", recorded[i].c_str(),
                            now.c_str());
        }
    }
    std::printf("%zu cases compared with the recorded results, %zu differ\n", cases.size(),
                differences);
    return differences == 0 ? 0 : 1;
}

// Rewrites the table's results from the exercise file as it is now; its header stays.
int record(const rules::Scoring &key, const char *corpus, const char *tablePath)
{
    // The header is read before anything is written, as the rename below replaces the file it
    // comes from.
    const std::vector<std::string> header = read_table(tablePath).header;
    std::vector<std::string> lines;
    for (const Case &one : all_cases(key, corpus))
        lines.push_back(table_line(one, run(key, one)));
    // The new table is built beside the old one and takes its place only once complete, so a
    // failed write leaves the recorded results untouched.
    const std::string temporary = std::string(tablePath) + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string &line : header)
            out << line << '\n';
        for (const std::string &line : lines)
            out << line << '\n';
        // Flushing here brings out a write error, such as a full disk, before the rename. The
        // block then closes the file, so the rename acts on a finished one.
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s\n", temporary.c_str());
            return 1;
        }
    }
    if (std::rename(temporary.c_str(), tablePath) != 0) {
        std::fprintf(stderr, "cannot replace %s\n", tablePath);
        return 1;
    }
    std::printf("%zu cases recorded in %s\n", lines.size(), tablePath);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // With the wrong number of arguments the mode is empty and falls into the usage message, so
    // argv[2] and argv[3] are read only when they exist. The exit code is 2 for wrong usage and 1
    // for a failure or a difference.
    const std::string_view mode = argc == 4 ? argv[1] : "";
    if (mode != "jsonl" && mode != "compare" && mode != "record") {
        std::fprintf(stderr,
                     "usage: %s jsonl CORPUS OUT | compare CORPUS TABLE | record CORPUS TABLE\n",
                     argv[0]);
        return 2;
    }
    const rules::Scoring *key = heart_key();
    if (key == nullptr)
        return 1;
    if (mode == "jsonl")
        return write_jsonl(*key, argv[2], argv[3]);
    if (mode == "compare")
        return compare(*key, argv[2], argv[3]);
    return record(*key, argv[2], argv[3]);
}
