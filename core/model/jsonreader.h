#pragma once

// The JSON side of reading an exercise file, for the loader: a strict parse, and a Reader that
// checks each value against what was expected there and words each fault with where it lies.

#include "model/exercise.h"
#include "model/limits.h"
#include "model/loadfaults.h"
#include "model/textcodec.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace exercise {

using Json = nlohmann::json;

// Where a fault lies: "boxes[3]", "window.width".
std::string item(const std::string &where, std::size_t index);
std::string field(const std::string &where, std::string_view name);

bool has_control_character(std::u16string_view text);

// The document of a JSON text, refusing also what the library would take silently: a key given
// twice in one object, and nesting deeper than the format allows. The fault, or nothing.
std::optional<LoadError> parse_json(std::string_view text, Json &root);

class Reader;

// The members of one JSON object, taken one by one; what is left at the end is unknown.
class Fields
{
public:
    Fields(Reader &reader, const Json &object, std::string where)
        : m_reader(reader), m_object(object), m_where(std::move(where))
    {}

    const std::string &where() const { return m_where; }
    std::string at(std::string_view name) const { return field(m_where, name); }

    // The member, or nullptr when it is missing.
    const Json *optional(std::string_view name);
    // The member, or nullptr with an error when it is missing.
    const Json *required(std::string_view name);
    // An error for each member not taken.
    void reject_unknown();

private:
    Reader &m_reader;
    const Json &m_object;
    std::string m_where;
    std::set<std::string, std::less<>> m_taken;
};

class Reader
{
public:
    std::vector<LoadError> errors;

    void error(std::string where, Fault fault, std::initializer_list<std::string> words = {})
    {
        errors.push_back({std::move(where), say(fault, words)});
    }

    const Json *object(const Json *value, const std::string &where)
    {
        if (value && !value->is_object()) {
            error(where, Fault::ObjectExpected);
            return nullptr;
        }
        return value;
    }

    // An array of least to most items, called one item and many items ("une ligne",
    // "lignes"); nullptr after an error.
    const Json *array(const Json *value, const std::string &where, std::size_t least,
                      std::size_t most, std::string_view one, std::string_view items)
    {
        if (!value)
            return nullptr;
        if (!value->is_array()) {
            error(where, Fault::ArrayExpected);
            return nullptr;
        }
        if (value->size() < least) {
            if (least == 1)
                error(where, Fault::AtLeastOne, {std::string(one)});
            else
                error(where, Fault::AtLeast, {std::to_string(least), std::string(items)});
            return nullptr;
        }
        if (value->size() > most) {
            error(where, Fault::TooMany,
                  {std::to_string(value->size()), std::string(items), std::to_string(most)});
            return nullptr;
        }
        return value;
    }

    std::optional<std::u16string> text(const Json *value, const std::string &where,
                                       std::size_t longest, bool mayBeEmpty = false)
    {
        if (!value)
            return std::nullopt;
        if (!value->is_string()) {
            error(where, Fault::TextExpected);
            return std::nullopt;
        }
        std::u16string text = utf16(value->get_ref<const std::string &>());
        if (text.empty() && !mayBeEmpty) {
            error(where, Fault::EmptyText);
            return std::nullopt;
        }
        if (text.size() > longest) {
            error(where, Fault::TooLong, {std::to_string(text.size()), std::to_string(longest)});
            return std::nullopt;
        }
        if (has_control_character(text)) {
            error(where, Fault::ControlCharacter);
            return std::nullopt;
        }
        return text;
    }

    std::optional<int> whole(const Json *value, const std::string &where, int least, int most)
    {
        if (!value)
            return std::nullopt;
        if (!value->is_number_integer()) {
            error(where, Fault::WholeExpected);
            return std::nullopt;
        }
        // An unsigned value above the signed range is out of range anyway.
        const bool fitsSigned =
            !value->is_number_unsigned() || value->get<std::uint64_t>() <= std::uint64_t(most);
        const std::int64_t number = fitsSigned ? value->get<std::int64_t>() : most + 1LL;
        if (number < least || number > most) {
            error(where, Fault::WholeBetween, {std::to_string(least), std::to_string(most)});
            return std::nullopt;
        }
        return int(number);
    }

    std::optional<double> number(const Json *value, const std::string &where, double least,
                                 double most)
    {
        if (!value)
            return std::nullopt;
        if (!value->is_number()) {
            error(where, Fault::NumberExpected);
            return std::nullopt;
        }
        const double number = value->get<double>();
        if (!(number >= least && number <= most)) {
            error(where, Fault::NumberBetween,
                  {std::to_string(int(least)), std::to_string(int(most))});
            return std::nullopt;
        }
        return number;
    }

    std::optional<bool> flag(const Json *value, const std::string &where)
    {
        if (!value)
            return std::nullopt;
        if (!value->is_boolean()) {
            error(where, Fault::FlagExpected);
            return std::nullopt;
        }
        return value->get<bool>();
    }

    std::optional<Rgb> colour(const Json *value, const std::string &where)
    {
        if (!value)
            return std::nullopt;
        const auto isHex = [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        };
        if (value->is_string()) {
            const auto &text = value->get_ref<const std::string &>();
            if (text.size() == 7 && text[0] == '#'
                && std::all_of(text.begin() + 1, text.end(), isHex))
                return Rgb(std::stoul(text.substr(1), nullptr, 16));
        }
        error(where, Fault::ColourExpected);
        return std::nullopt;
    }
};

} // namespace exercise
