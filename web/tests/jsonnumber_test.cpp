// The numbers the module hands to the page as JSON: each text parses back to the very same
// double, and a number that would be rounded gives no text at all. Run in node.
#include "jsonnumber.h"
#include "rules/scoring.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>
#include <string>

namespace {

int failures = 0;

std::string ascii(const std::u16string &text)
{
    return std::string(text.begin(), text.end());
}

std::string shown(const std::optional<std::u16string> &text)
{
    return text ? '"' + ascii(*text) + '"' : "nothing";
}

void check(double value, const std::optional<std::u16string> &expected)
{
    const std::optional<std::u16string> text = web::exact_json_number(value);
    if (text != expected) {
        std::printf("FAIL: %.17g gave %s, expected %s\n", value, shown(text).c_str(),
                    shown(expected).c_str());
        ++failures;
    }
}

// The text read back as JavaScript's JSON.parse reads it: the nearest double.
void check_reads_back(double value)
{
    const std::optional<std::u16string> text = web::exact_json_number(value);
    if (!text || std::strtod(ascii(*text).c_str(), nullptr) != value) {
        std::printf("FAIL: %.17g gave %s, which does not read back\n", value, shown(text).c_str());
        ++failures;
    }
}

int check_all()
{
    // Numbers as the page once received them: sizes, points, colours.
    check(0, u"0");
    check(-0.0, u"0");
    check(13.5, u"13.5");
    check(8, u"8");
    check(16777215, u"16777215");
    check(-3, u"-3");
    check(1e15, u"1000000000000000");
    // The marks, truncated to hundredths.
    check(4.64, u"4.64");
    check(9.28, u"9.28");
    check(0.35, u"0.35");
    check(-0.5, u"-0.5");
    // Every point count an exercise of up to 100 points gives, and its mark out of 10, 20 or
    // 100.
    for (int scale = 1; scale <= 100; ++scale) {
        for (const int outOf : {10, 20, 100}) {
            const rules::MarkingScheme scheme{scale, outOf, {}, {}};
            for (int halves = 0; halves <= 2 * scale; ++halves) {
                check_reads_back(halves / 2.0);
                check_reads_back(rules::mark_out_of(scheme, halves / 2.0));
            }
        }
    }
    // Numbers that two decimals would round.
    check(0.125, std::nullopt);
    check(1.0 / 3, std::nullopt);
    check(4.642857142857143, std::nullopt);
    check(-0.001, std::nullopt);
    check(1e300, std::nullopt);
    check(std::numeric_limits<double>::infinity(), std::nullopt);
    check(std::numeric_limits<double>::quiet_NaN(), std::nullopt);

    std::printf("%s\n", failures == 0 ? "every number as expected" : "some numbers differ");
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}

} // namespace

int main()
{
    try {
        return check_all();
    } catch (const std::exception &error) {
        std::printf("FAIL: %s\n", error.what());
        return EXIT_FAILURE;
    }
}
