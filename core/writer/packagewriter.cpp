/*
 * Builds a page's package as the bytes of a zip. write_package reads the title from the JSON block
 * in the page, puts it and an identifier hashed from it into the manifest template, then reads
 * back from that manifest which files to add. The zip is begun only once the manifest's list and
 * the known sources match one to one. Failures come back as a message in Written, with no bytes.
 */
#include "writer/packagewriter.h"

#include "writer/html.h"
#include "writer/pagewriter.h"
#include "writer/sha256.h"
#include "writer/zipwriter.h"

#include <nlohmann/json.hpp>

#include <vector>

namespace writer {

namespace {

constexpr std::string_view BlockStart = R"(<script type="application/json" id="exercise">)";

// The href of every <file href="…"/> of the manifest, in its order.
std::vector<std::string_view> listed_files(std::string_view manifest)
{
    constexpr std::string_view FileTag = R"(<file href=")";
    std::vector<std::string_view> files;
    for (std::size_t at = manifest.find(FileTag); at != std::string_view::npos;
         at = manifest.find(FileTag, at)) {
        at += FileTag.size();
        const std::size_t end = manifest.find('"', at);
        // An href with no closing quote ends the list; the names found before it are kept.
        if (end == std::string_view::npos)
            break;
        files.push_back(manifest.substr(at, end - at));
    }
    return files;
}

} // namespace

std::string package_identifier(std::string_view title)
{
    static constexpr std::string_view Digits = "0123456789abcdef";
    const auto digest = sha256(title);
    std::string identifier = "fr.legender.schema.";
    for (std::size_t i = 0; i < 8; ++i) {
        // High half first: a byte 0x3a adds "3a".
        identifier += Digits[digest[i] >> 4];
        identifier += Digits[digest[i] & 0xF];
    }
    return identifier;
}

Written page_title(std::string_view page)
{
    const std::size_t start = page.find(BlockStart);
    // Without this test, npos plus the block's length would wrap round to a small offset, and the
    // search could find an unrelated closing script tag.
    const std::size_t end = start == std::string_view::npos
                                ? std::string_view::npos
                                : page.find("</script>", start + BlockStart.size());
    if (end == std::string_view::npos)
        return {{}, "no exercise inside the page"};
    const std::string_view block =
        page.substr(start + BlockStart.size(), end - start - BlockStart.size());
    // With exceptions off, malformed JSON comes back as a discarded value, tested first below.
    const auto exercise = nlohmann::json::parse(block, nullptr, false);
    if (exercise.is_discarded() || !exercise.is_object() || !exercise.contains("title")
        || !exercise["title"].is_string())
        return {{}, "the page's exercise has no title"};
    return {exercise["title"].get<std::string>(), {}};
}

Written write_package(std::string_view page, const PackageParts &parts)
{
    Written title = page_title(page);
    if (!title.ok())
        return title;
    // A < in the title is escaped, so the title can't add a file tag for listed_files to find; the
    // identifier hashes the title unescaped.
    const std::string manifest = replaced(
        replaced(parts.manifestTemplate, "@TITLE@", html_escaped(title.bytes, Quotes::Kept)),
        "@IDENTIFIER@", package_identifier(title.bytes));

    // Where each file of the package comes from: the program and its pictures are
    // GPL-3.0-or-later (LICENSE); copyright says so, and carries the embedded font's licence.
    const std::map<std::string_view, std::string_view> sources = {
        {PackagedPage, page},
        {"LICENSE.txt", parts.licence},
        {"copyright.txt", parts.copyright},
    };
    const std::vector<std::string_view> listed = listed_files(manifest);
    std::map<std::string_view, int> count;
    for (const std::string_view file : listed)
        ++count[file];
    for (const auto &[name, bytes] : sources) {
        if (count[name] != 1)
            return {{}, "the manifest must list " + std::string(name) + " once"};
    }
    // By now count holds every source, so a larger size means a foreign name: one extra file makes
    // 4 against 3.
    if (count.size() != sources.size())
        return {{}, "the manifest lists a file the package is not made of"};

    ZipWriter zip;
    zip.add("imsmanifest.xml", manifest);
    for (const std::string_view name : listed)
        zip.add(name, sources.at(name));
    return {zip.finish(), {}};
}

} // namespace writer
