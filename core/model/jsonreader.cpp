#include "model/jsonreader.h"

#include <utility>

namespace exercise {

std::string item(const std::string &where, std::size_t index)
{
    return where + '[' + std::to_string(index) + ']';
}

std::string field(const std::string &where, std::string_view name)
{
    return where.empty() ? std::string(name) : where + '.' + std::string(name);
}

bool has_control_character(std::u16string_view text)
{
    return std::any_of(text.begin(), text.end(),
                       [](char16_t unit) { return unit < 0x20 || unit == 0x7F; });
}

namespace {

// The parser's fault in our words, with its place, and its own account of what it read:
// "[json.exception.parse_error.101] parse error at line 2, column 7: syntax error ...".
std::string not_json(std::string_view message)
{
    // It quotes the text last read, which need not be UTF-8.
    const auto text = [](std::string_view part) { return utf8(utf16(part)); };
    const auto start = message.find("] ");
    if (start != message.npos)
        message.remove_prefix(start + 2);
    constexpr std::string_view Line = "parse error at line ";
    constexpr std::string_view Column = ", column ";
    const auto column = message.find(Column);
    const auto account = message.find(": ");
    if (!message.starts_with(Line) || column == message.npos || account == message.npos
        || account < column)
        return say(Fault::NotJson, {text(message)});
    return say(Fault::NotJsonAt, {std::string(message.substr(Line.size(), column - Line.size())),
                                  std::string(message.substr(column + Column.size(),
                                                             account - column - Column.size())),
                                  text(message.substr(account + 2))});
}

// Builds the document from the parser's events, as nlohmann's own builder does, and also
// refuses what that builder takes silently: a key given twice in one object (the last would
// win) and nesting so deep that walking it would cost the stack. A syntax error keeps the
// parser's message, which says the line and the column.
class TreeBuilder
{
public:
    explicit TreeBuilder(Json &root) : m_root(root) {}

    std::optional<LoadError> error;

    bool null() { return add(nullptr); }
    bool boolean(bool value) { return add(value); }
    bool number_integer(Json::number_integer_t value) { return add(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return add(value); }
    bool number_float(Json::number_float_t value, const Json::string_t &) { return add(value); }
    bool string(Json::string_t &value) { return add(std::move(value)); }
    bool binary(Json::binary_t &) { return fail({}, say(Fault::BinaryData)); }

    bool start_object(std::size_t) { return open(Json::object()); }
    bool start_array(std::size_t) { return open(Json::array()); }
    bool end_object() { return close(); }
    bool end_array() { return close(); }

    bool key(Json::string_t &name)
    {
        Frame &frame = m_open.back();
        if (frame.container->contains(name))
            return fail(path(), say(Fault::GivenTwice, {utf8(utf16(name))}));
        frame.key = std::move(name);
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const Json::exception &failure)
    {
        return fail({}, not_json(failure.what()));
    }

private:
    struct Frame {
        Json *container;
        std::string key;
    };

    Json &m_root;
    std::vector<Frame> m_open;

    bool fail(std::string where, std::string what)
    {
        error = LoadError{std::move(where), std::move(what)};
        return false;
    }

    // The path of the innermost open container, as errors name places.
    std::string path() const
    {
        std::string where;
        for (std::size_t depth = 1; depth < m_open.size(); ++depth) {
            const Frame &parent = m_open[depth - 1];
            where = parent.container->is_array() ? item(where, parent.container->size() - 1)
                                                 : field(where, parent.key);
        }
        return where;
    }

    Json *place(Json value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
            return &m_root;
        }
        Frame &frame = m_open.back();
        if (frame.container->is_array()) {
            frame.container->push_back(std::move(value));
            return &frame.container->back();
        }
        Json &member = (*frame.container)[frame.key];
        member = std::move(value);
        return &member;
    }

    bool add(Json value)
    {
        place(std::move(value));
        return true;
    }

    bool open(Json container)
    {
        if (m_open.size() >= limits::Nesting)
            return fail(path(), say(Fault::NestedTooDeep, {std::to_string(limits::Nesting)}));
        m_open.push_back({place(std::move(container)), {}});
        return true;
    }

    bool close()
    {
        m_open.pop_back();
        return true;
    }
};

} // namespace

std::optional<LoadError> parse_json(std::string_view text, Json &root)
{
    TreeBuilder builder(root);
    Json::sax_parse(text.begin(), text.end(), &builder);
    return builder.error;
}

const Json *Fields::optional(std::string_view name)
{
    m_taken.emplace(name);
    const auto found = m_object.find(std::string(name));
    return found == m_object.end() ? nullptr : &*found;
}

const Json *Fields::required(std::string_view name)
{
    const Json *value = optional(name);
    if (!value)
        m_reader.error(at(name), Fault::Missing);
    return value;
}

void Fields::reject_unknown()
{
    for (const auto &member : m_object.items())
        if (!m_taken.contains(member.key()))
            m_reader.error(at(member.key()), Fault::UnknownField);
}

} // namespace exercise
