/*
 * Turns the JSON text of an exercise into an Exercise or a list of faults, never both.
 * load_exercise_file reads the file, passes its text to load_exercise, then fetches the pictures
 * the file does not carry. load_exercise screens size, blankness and encoding, parses, and runs
 * ExerciseReader over the result. The reader goes on past a fault in one part, with a default in
 * place of the bad value, so that one load can report several; read() drops the exercise if any
 * fault was noted. Later checks lean on what earlier ones stored, so the order of the read_ calls
 * matters.
 */
#include "model/exerciseloader.h"

#include "model/jsonreader.h"
#include "model/textcodec.h"
#include "rules/answers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <new>
#include <set>
#include <system_error>

namespace exercise {

namespace {

// Used both ways: read_element turns the file's word into a Kind, and kind_name turns a Kind back
// into the word for messages. A new Kind needs a row here, or the file cannot name it, and a case
// in fields_of, or its fields are never read.
constexpr std::array<std::pair<std::string_view, Kind>, 6> KindNames{{
    {"picture", Kind::Picture},
    {"arrow", Kind::Arrow},
    {"line", Kind::Line},
    {"label", Kind::Label},
    {"answerBox", Kind::AnswerBox},
    {"button", Kind::Button},
}};

std::string_view kind_name(Kind kind)
{
    for (const auto &[name, known] : KindNames)
        if (known == kind)
            return name;
    return {};
}

struct RoleInfo {
    std::string_view name;
    Role role;
    Kind kind; // the kind of element that can hold it
};

// check_roles walks this table to find roles held twice or by nobody. A role added here becomes
// compulsory in each exercise unless optional_role names it too.
constexpr std::array<RoleInfo, 5> Roles{{
    {"finishButton", Role::FinishButton, Kind::Button},
    {"pointsCaption", Role::PointsCaption, Kind::Label},
    {"markCaption", Role::MarkCaption, Kind::Label},
    {"correctionButton", Role::CorrectionButton, Kind::Button},
    {"tryAgainButton", Role::TryAgainButton, Kind::Button},
}};

// The roles that only the options after the marking ask for (afterMarking).
bool optional_role(Role role)
{
    return role == Role::CorrectionButton || role == Role::TryAgainButton;
}

// The fields each kind of element may have, besides its name and kind.
std::vector<std::string_view> fields_of(Kind kind)
{
    // read_element_fields reads the fields in the order given here and asks for no others; a field
    // missing from a kind's list is left to reject_unknown().
    switch (kind) {
    case Kind::Picture:
        return {"rect", "picture", "spokenName"};
    case Kind::Arrow:
    case Kind::AnswerBox:
        return {"rect", "spokenName"};
    case Kind::Line:
        return {"from", "to"};
    case Kind::Label:
        return {"rect",       "text",    "instruction", "fontSize", "colour",
                "background", "centred", "wordWrap",    "role"};
    case Kind::Button:
        return {"rect", "text", "spokenName", "fontSize", "colour", "background", "role"};
    }
    return {};
}

// The checks of one file, in the order its parts depend on one another.
class ExerciseReader : public Reader
{
public:
    // Two faults end the reading at once, a root that is no object and a wrong format, because the
    // rest then has no agreed meaning. After that, errors is looked at only at the end. Pictures
    // come before the elements and arrows that name them, elements before the boxes, arrows and
    // tab order that look them up, and boxes and arrows before the marking, whose scale is
    // compared with their number. The exercise is moved out, so one reader serves one file.
    std::optional<Exercise> read(const Json &root)
    {
        if (!root.is_object()) {
            error({}, Fault::NoExercise);
            return std::nullopt;
        }
        Fields fields(*this, root, {});
        if (!read_format(fields))
            return std::nullopt;
        m_exercise.title =
            text(fields.required("title"), "title", limits::TextLength).value_or(u"");
        read_window(fields);
        read_font(fields);
        m_exercise.lineWidth =
            whole(fields.required("lineWidth"), "lineWidth", 1, limits::MaxLineWidth).value_or(0);
        read_instructions(fields);
        read_pictures(fields);
        read_picture_files(fields);
        check_pictures_travel();
        read_elements(fields);
        read_boxes(fields);
        read_arrows(fields);
        read_marking(fields);
        read_tab_order(fields);
        read_after_marking(fields);
        fields.reject_unknown();
        check_every_element_is_used();
        if (!errors.empty())
            return std::nullopt;
        return std::move(m_exercise);
    }

private:
    Exercise m_exercise;
    // While one of these Known flags is false, the checks that depend on that part are skipped: a
    // place is not reported as outside a window whose size could not be read.
    bool m_windowKnown = false;
    bool m_instructionsKnown = false;
    bool m_picturesKnown = false;
    std::set<std::u16string, std::less<>> m_carried; // named in pictureFiles, faulty or not
    bool m_elementsKnown = false;
    // The index is the element's position in m_exercise.elements. When two elements claim one
    // name, the first keeps it.
    std::map<std::u16string, std::size_t, std::less<>> m_names; // element by name
    // Runs parallel to m_exercise.elements. An element of unreadable kind still stands there with
    // the default Kind::Picture, so its kind means something only where this holds true.
    std::vector<bool> m_kindKnown;                              // by element
    // Which entry of boxes or arrows took each element.
    std::map<std::size_t, std::string> m_entryOf;

    bool read_format(Fields &fields)
    {
        const Json *format = fields.required("format");
        if (!format)
            return false;
        // The type is tested first because get() throws on a text or an object. A number written
        // with a decimal point is not an integer to the parser and is refused as well.
        if (!format->is_number_integer() || format->get<std::int64_t>() != limits::FormatVersion) {
            error("format", Fault::UnknownFormat,
                  {std::to_string(limits::FormatVersion), format->dump()});
            return false;
        }
        m_exercise.format = limits::FormatVersion;
        return true;
    }

    void read_window(Fields &parent)
    {
        const Json *window = object(parent.required("window"), "window");
        if (!window)
            return;
        Fields fields(*this, *window, "window");
        const auto width =
            whole(fields.required("width"), "window.width", limits::MinWindowSide, limits::MaxSide);
        const auto height = whole(fields.required("height"), "window.height", limits::MinWindowSide,
                                  limits::MaxSide);
        const auto background = colour(fields.required("background"), "window.background");
        fields.reject_unknown();
        m_exercise.width = width.value_or(0);
        m_exercise.height = height.value_or(0);
        m_exercise.background = background.value_or(0);
        // One good side is not enough: the other would be 0 here, and each place compared with it
        // would seem to lie outside.
        m_windowKnown = width && height;
    }

    void read_font(Fields &parent)
    {
        const Json *font = object(parent.required("font"), "font");
        if (!font)
            return;
        Fields fields(*this, *font, "font");
        m_exercise.fontFamily =
            text(fields.required("family"), "font.family", limits::NameLength).value_or(u"");
        m_exercise.fontSize =
            number(fields.required("size"), "font.size", limits::MinFontSize, limits::MaxFontSize)
                .value_or(0);
        m_exercise.lineHeight =
            whole(fields.required("lineHeight"), "font.lineHeight", 1, limits::MaxLineWidth)
                .value_or(0);
        fields.reject_unknown();
    }

    void read_instructions(Fields &parent)
    {
        const Json *instructions = object(parent.required("instructions"), "instructions");
        if (!instructions)
            return;
        Fields fields(*this, *instructions, "instructions");
        m_exercise.instructionsTitle =
            text(fields.required("title"), "instructions.title", limits::TextLength).value_or(u"");
        if (const Json *lines = array(fields.required("lines"), "instructions.lines", 1,
                                      limits::InstructionLines, "une ligne", "lignes")) {
            // Comparing the number of errors before and after tells whether this list added a
            // fault. A bad line still takes its place as an empty text, so the numbers of the
            // lines after it do not shift.
            const std::size_t before = errors.size();
            for (std::size_t i = 0; i < lines->size(); ++i)
                m_exercise.instructions.push_back(
                    text(&(*lines)[i], item("instructions.lines", i), limits::TextLength)
                        .value_or(u""));
            m_instructionsKnown = errors.size() == before;
        }
        fields.reject_unknown();
    }

    // A plain file name (no folder) of a picture kind the pages and the window can draw.
    static bool is_picture_name(std::u16string_view name)
    {
        // read_picture later joins this name to the exercise's folder, so a slash, a backslash or
        // a colon, which could lead to another folder or drive, is refused. So is a leading dot,
        // which covers .. and hidden files.
        return name.size() > 4 && name.front() != u'.' && name.find_first_of(u"/\\:") == name.npos
               && !picture_type(name).empty();
    }

    // The type of a picture, by its name's ending: "image/svg+xml", "image/png"...; empty for
    // none of those.
    static std::string_view picture_type(std::u16string_view name)
    {
        for (const PictureKind &kind : PictureKinds) {
            if (name.ends_with(kind.ending))
                return kind.type;
        }
        return {};
    }

    // Whether the bytes begin as a file of that type does: a PNG or a JPEG named .svg is refused.
    static bool looks_like(std::string_view type, std::string_view bytes)
    {
        if (type == "image/png")
            return bytes.starts_with("\x89PNG\r\n\x1A\n");
        if (type == "image/jpeg")
            return bytes.starts_with("\xFF\xD8\xFF");
        // A WebP file is a RIFF container: RIFF in bytes 0 to 3, a size in 4 to 7, WEBP in 8 to
        // 11. Hence the 12 bytes asked for first; substr(8) would throw on a text shorter than 8.
        if (type == "image/webp")
            return bytes.size() >= 12 && bytes.starts_with("RIFF") && bytes.substr(8, 4) == "WEBP";
        // An SVG is text: what follows a byte order mark and blanks is markup.
        if (bytes.starts_with("\xEF\xBB\xBF"))
            bytes.remove_prefix(3);
        // Empty or blank bytes give npos, which must be ruled out before it is used as an index.
        const std::size_t first = bytes.find_first_not_of(" \t\r\n");
        return first != bytes.npos && bytes[first] == '<';
    }

    void read_pictures(Fields &fields)
    {
        const Json *pictures = array(fields.required("pictures"), "pictures", 0, limits::Pictures,
                                     "une image", "images");
        if (!pictures)
            return;
        const std::size_t before = errors.size();
        for (std::size_t i = 0; i < pictures->size(); ++i) {
            const std::string where = item("pictures", i);
            const auto name = text(&(*pictures)[i], where, limits::NameLength);
            if (!name)
                continue;
            if (!is_picture_name(*name)) {
                error(where, Fault::NotPictureName, {utf8(*name)});
            } else if (std::find(m_exercise.pictures.begin(), m_exercise.pictures.end(), *name)
                       != m_exercise.pictures.end()) {
                error(where, Fault::ListedTwice, {utf8(*name)});
            }
            m_exercise.pictures.push_back(*name);
        }
        // Only a list without faults can prove that a name is missing from it. With a misspelt
        // entry here, each right use of that name elsewhere would otherwise be reported as not
        // listed.
        m_picturesKnown = errors.size() == before;
    }

    // The pages inline an SVG beside the file; other kinds travel inside it.
    void check_pictures_travel()
    {
        if (!m_picturesKnown)
            return;
        // Needs both the list and m_carried, so read() calls it after read_pictures and
        // read_picture_files. An SVG that is not carried passes here; load_exercise_file looks for
        // it beside the file later.
        for (std::size_t i = 0; i < m_exercise.pictures.size(); ++i) {
            const std::u16string &name = m_exercise.pictures[i];
            if (picture_type(name) != "image/svg+xml" && !m_carried.contains(name))
                error(item("pictures", i), Fault::NotCarriedNotSvg, {utf8(name)});
        }
    }

    void read_picture_files(Fields &parent)
    {
        const Json *files = object(parent.optional("pictureFiles"), "pictureFiles");
        if (!files)
            return;
        // Counts decoded bytes, not Base64 characters, of the pictures that are within the limit
        // for one. Pictures that each pass alone can still be too big together.
        std::size_t total = 0;
        for (const auto &member : files->items()) {
            const std::string where = field("pictureFiles", member.key());
            const std::u16string name = utf16(member.key());
            // Noted before the checks below, so that check_pictures_travel does not also report
            // this picture as not carried when its bytes turn out to be faulty.
            m_carried.insert(name);
            if (m_picturesKnown
                && std::find(m_exercise.pictures.begin(), m_exercise.pictures.end(), name)
                       == m_exercise.pictures.end()) {
                error(where, Fault::NotListedInPictures, {utf8(name)});
                continue;
            }
            // get_ref throws when the value is not a text, so the type is settled first.
            if (!member.value().is_string()) {
                error(where, Fault::Base64Expected);
                continue;
            }
            std::optional<std::string> bytes =
                from_base64(member.value().get_ref<const std::string &>());
            if (!bytes) {
                error(where, Fault::NotBase64);
                continue;
            }
            if (bytes->size() > limits::PictureBytes) {
                error(where, Fault::PictureTooBig,
                      {std::to_string(bytes->size()), std::to_string(limits::PictureBytes)});
                continue;
            }
            total += bytes->size();
            if (total > limits::CarriedPictureBytes) {
                error(where, Fault::CarriedPicturesTooBig,
                      {std::to_string(total), std::to_string(limits::CarriedPictureBytes)});
                return;
            }
            if (!looks_like(picture_type(name), *bytes)) {
                error(where, Fault::NotThatKindOfPicture,
                      {std::string(picture_type(name).substr(6))});
                continue;
            }
            m_exercise.pictureFiles.emplace(name, std::move(*bytes));
        }
    }

    // Shared by picture elements and the directions of arrows. The name is stored even when it is
    // not in the list; the error noted for it is what keeps the exercise from being returned.
    void check_picture(const Json *value, const std::string &where, std::u16string &into)
    {
        const auto name = text(value, where, limits::NameLength);
        if (!name)
            return;
        into = *name;
        if (m_picturesKnown
            && std::find(m_exercise.pictures.begin(), m_exercise.pictures.end(), *name)
                   == m_exercise.pictures.end())
            error(where, Fault::NotListedInPictures, {utf8(*name)});
    }

    std::optional<Point> point(const Json *value, const std::string &where)
    {
        if (!value)
            return std::nullopt;
        // The shape is settled before the values: two integers exactly. whole() then has only the
        // range of each to judge, and the indexes 0 and 1 are known to exist.
        if (!value->is_array() || value->size() != 2
            || !std::all_of(value->begin(), value->end(),
                            [](const Json &n) { return n.is_number_integer(); })) {
            error(where, Fault::PointExpected);
            return std::nullopt;
        }
        const auto x = whole(&(*value)[0], where, 0, limits::MaxSide);
        const auto y = whole(&(*value)[1], where, 0, limits::MaxSide);
        if (!x || !y)
            return std::nullopt;
        // A line may end on the right or bottom edge itself: in a window 800 wide, x = 800 passes
        // and 801 does not. rect() is stricter and refuses a left of 800, since nothing of such an
        // element would show.
        if (m_windowKnown && (*x > m_exercise.width || *y > m_exercise.height)) {
            error(where, Fault::OutsideWindow);
            return std::nullopt;
        }
        return Point{*x, *y};
    }

    std::optional<Rect> rect(const Json *value, const std::string &where, bool maySizeItself)
    {
        if (!value)
            return std::nullopt;
        const bool wholeNumbers =
            value->is_array() && std::all_of(value->begin(), value->end(), [](const Json &n) {
                return n.is_number_integer();
            });
        // Two numbers give a place without a size, for a label only. Its width and height stay 0,
        // which is what Element::sizes_itself() looks for. With four numbers both start at 1, so a
        // label with a stated size is never taken for one that sizes itself.
        const bool twoNumbers = maySizeItself && value->size() == 2;
        // An empty array passes the test on its members, having none, and is caught here by its
        // size. A value that is no array fails through wholeNumbers, whatever size() says of it.
        if (!wholeNumbers || (value->size() != 4 && !twoNumbers)) {
            error(where, maySizeItself ? Fault::RectOrPlaceExpected : Fault::RectExpected);
            return std::nullopt;
        }
        const auto left = whole(&(*value)[0], where, 0, limits::MaxSide);
        const auto top = whole(&(*value)[1], where, 0, limits::MaxSide);
        if (!left || !top)
            return std::nullopt;
        Rect place{*left, *top, 0, 0};
        if (!twoNumbers) {
            const auto width = whole(&(*value)[2], where, 1, limits::MaxSide);
            const auto height = whole(&(*value)[3], where, 1, limits::MaxSide);
            if (!width || !height)
                return std::nullopt;
            place.width = *width;
            place.height = *height;
        }
        if (m_windowKnown && (place.left >= m_exercise.width || place.top >= m_exercise.height)) {
            error(where, Fault::OutsideWindow);
            return std::nullopt;
        }
        return place;
    }

    void read_role(const Json *value, const std::string &where, Element &element)
    {
        const auto name = text(value, where, limits::NameLength);
        if (!name)
            return;
        const auto role = std::find_if(Roles.begin(), Roles.end(), [&](const RoleInfo &info) {
            return utf16(info.name) == *name;
        });
        if (role == Roles.end()) {
            error(where, Fault::UnknownRole, {utf8(*name)});
            return;
        }
        // The role is stored only when the kind fits, so check_roles and read_after_marking can
        // take a role they find as held by the right kind of element.
        if (role->kind != element.kind) {
            error(where, Fault::RoleOfAnotherKind,
                  {utf8(*name), std::string(kind_name(role->kind)),
                   std::string(kind_name(element.kind))});
            return;
        }
        element.role = role->role;
    }

    // Adds exactly one Element for each entry, faulty or not. An index in m_exercise.elements is
    // therefore also the entry's position in the file, and it matches m_kindKnown and the places
    // given in errors. An entry that is no object adds an element with default values and no name.
    void read_element(const Json &value, const std::string &where)
    {
        Element element;
        bool kindKnown = false;
        if (!value.is_object()) {
            error(where, Fault::ObjectExpected);
        } else {
            Fields fields(*this, value, where);
            const auto name = text(fields.required("name"), fields.at("name"), limits::NameLength);
            if (name) {
                element.name = *name;
                // elements.size() is the index this element will have once it is pushed below.
                // When the name is taken, emplace changes nothing and found points to the earlier
                // holder, whose index goes into the message.
                if (const auto [found, added] = m_names.emplace(*name, m_exercise.elements.size());
                    !added)
                    error(fields.at("name"), Fault::NameTaken,
                          {utf8(*name), std::to_string(found->second)});
            }
            const auto kind = text(fields.required("kind"), fields.at("kind"), limits::NameLength);
            const auto known = std::find_if(KindNames.begin(), KindNames.end(), [&](const auto &k) {
                // With no readable kind the search matches nothing and known is the end, but
                // UnknownKind is kept for a kind that was read and is not in the table.
                return kind && utf16(k.first) == *kind;
            });
            if (kind && known == KindNames.end())
                error(fields.at("kind"), Fault::UnknownKind, {utf8(*kind)});
            // Without a known kind there is no list of permitted fields to hold the entry to, so
            // its other fields are neither read nor refused.
            if (known != KindNames.end()) {
                kindKnown = true;
                element.kind = known->second;
                read_element_fields(fields, element);
                fields.reject_unknown();
            }
        }
        m_exercise.elements.push_back(std::move(element));
        m_kindKnown.push_back(kindKnown);
    }

    void read_element_fields(Fields &fields, Element &element)
    {
        for (const std::string_view name : fields_of(element.kind)) {
            const std::string where = fields.at(name);
            // Decides whether leaving the field out is a fault. A picture may lack a spokenName,
            // but an arrow, a box or a button may not; text and role are compulsory for a button
            // and optional for a label.
            const bool needed = name == "rect" || name == "from" || name == "to"
                                || (name == "spokenName" && element.kind != Kind::Picture)
                                || (name == "picture")
                                || (name == "text" && element.kind == Kind::Button)
                                || (name == "role" && element.kind == Kind::Button);
            const Json *value = needed ? fields.required(name) : fields.optional(name);
            // An optional field that is absent keeps the default from Element: black text, no
            // background, no wrapping, and an empty fontSize, which means the exercise font's
            // size.
            if (!value)
                continue;
            if (name == "rect") {
                element.rect = rect(value, where, element.kind == Kind::Label).value_or(Rect{});
            } else if (name == "from") {
                element.from = point(value, where).value_or(Point{});
            } else if (name == "to") {
                element.to = point(value, where).value_or(Point{});
            } else if (name == "picture") {
                check_picture(value, where, element.picture);
            } else if (name == "spokenName") {
                element.spokenName = text(value, where, limits::TextLength).value_or(u"");
            } else if (name == "text") {
                element.text = text(value, where, limits::TextLength, true).value_or(u"");
            } else if (name == "instruction") {
                read_instruction_line(value, where, element);
            } else if (name == "fontSize") {
                element.fontSize = number(value, where, limits::MinFontSize, limits::MaxFontSize);
            } else if (name == "colour") {
                element.colour = colour(value, where).value_or(0);
            } else if (name == "background") {
                element.background = colour(value, where);
            } else if (name == "centred") {
                element.centred = flag(value, where).value_or(false);
            } else if (name == "wordWrap") {
                element.wordWrap = flag(value, where).value_or(false);
            } else if (name == "role") {
                read_role(value, where, element);
            }
        }
        // The field itself is asked for again because element.text cannot tell an absent text from
        // an empty one. instruction is set for labels only, and only when its line number was
        // good.
        if (element.instruction && fields.optional("text"))
            error(fields.where(), Fault::TextAndInstruction);
    }

    void read_instruction_line(const Json *value, const std::string &where, Element &element)
    {
        // Lines count from 0. This first bound is a coarse one; the next test uses the lines
        // really read, so with 3 lines, 2 passes and 3 is refused. Exercise::shown_text relies on
        // this when it indexes instructions without a check.
        const auto line = whole(value, where, 0, int(limits::InstructionLines));
        if (!line)
            return;
        if (m_instructionsKnown && std::size_t(*line) >= m_exercise.instructions.size()) {
            error(where, Fault::NoInstructionLine, {std::to_string(*line)});
            return;
        }
        element.instruction = std::size_t(*line);
    }

    void read_elements(Fields &fields)
    {
        const Json *elements = array(fields.required("elements"), "elements", 1, limits::Elements,
                                     "un élément", "éléments");
        if (!elements)
            return;
        for (std::size_t i = 0; i < elements->size(); ++i)
            read_element((*elements)[i], item("elements", i));
        // Set even when single elements are at fault, since names can still be looked up and
        // m_kindKnown marks the elements whose kind is unknown. It stays false when there is no
        // usable list, and the lookups by name are then skipped.
        m_elementsKnown = true;
        check_roles();
    }

    void check_roles()
    {
        for (const RoleInfo &role : Roles) {
            // The first element with the role keeps it, and each later one is reported against it:
            // with the same role on elements 2 and 5, the fault is placed on 5 and its message
            // gives 2.
            std::optional<std::size_t> holder;
            for (std::size_t i = 0; i < m_exercise.elements.size(); ++i) {
                if (m_exercise.elements[i].role != role.role)
                    continue;
                if (holder)
                    error(item("elements", i) + ".role", Fault::RoleTaken,
                          {std::string(role.name), std::to_string(*holder)});
                else
                    holder = i;
            }
            if (!holder && !optional_role(role.role))
                error("elements", Fault::RoleMissing, {std::string(role.name)});
        }
    }

    // The element an entry of boxes or arrows names, which must be of that kind and taken by no
    // other entry.
    std::optional<std::size_t> entry_element(Fields &fields, Kind kind, const std::string &entry)
    {
        const std::string where = fields.at("element");
        const auto name = text(fields.required("element"), where, limits::NameLength);
        if (!name || !m_elementsKnown)
            return std::nullopt;
        const auto found = m_names.find(*name);
        if (found == m_names.end()) {
            error(where, Fault::NoElementNamed, {utf8(*name)});
            return std::nullopt;
        }
        const std::size_t index = found->second;
        // Such an element has had its own fault. Comparing its default kind, Picture, with the one
        // wanted would add a misleading second one.
        if (!m_kindKnown[index])
            return std::nullopt;
        if (m_exercise.elements[index].kind != kind) {
            error(where, Fault::NotOfKind,
                  {utf8(*name), std::string(kind_name(m_exercise.elements[index].kind)),
                   std::string(kind_name(kind))});
            return std::nullopt;
        }
        // This comes last, so only an element that exists and fits is marked as taken. emplace
        // keeps the first entry: if boxes 0 and 3 name the same element, the fault falls on 3 and
        // its message names the first. check_every_element_is_used reads this map afterwards.
        if (const auto [taken, added] = m_entryOf.emplace(index, entry); !added) {
            error(where, Fault::EntryTaken, {utf8(*name), taken->second});
            return std::nullopt;
        }
        return index;
    }

    // A box's full or half list: its answers, called one and many ("une réponse juste",
    // "réponses justes").
    std::vector<std::u16string> answers(const Json *value, const std::string &where,
                                        std::size_t least, std::string_view one,
                                        std::string_view many, std::vector<std::u16string> &inBox)
    {
        std::vector<std::u16string> list;
        const Json *entries = array(value, where, least, limits::AnswersPerBox, one, many);
        if (!entries)
            return list;
        for (std::size_t i = 0; i < entries->size(); ++i) {
            const std::string at = item(where, i);
            const auto typed = text(&(*entries)[i], at, limits::AnswerLength);
            if (!typed)
                continue;
            // The key holds normalised answers, so emptiness and repeats are judged on that form:
            // two spellings that normalise alike count as one answer. The length limit was applied
            // to the text as typed.
            std::u16string normalised = rules::normalise(*typed);
            if (normalised.empty()) {
                error(at, Fault::OnlySpaces);
                continue;
            }
            // inBox is shared by the full and half lists of one box, so no answer can earn both.
            // Other boxes have their own and may accept the same answer.
            if (std::find(inBox.begin(), inBox.end(), normalised) != inBox.end()) {
                error(at, Fault::AlreadyAccepted, {utf8(normalised)});
                continue;
            }
            inBox.push_back(normalised);
            list.push_back(std::move(normalised));
        }
        return list;
    }

    void read_boxes(Fields &fields)
    {
        const Json *boxes =
            array(fields.required("boxes"), "boxes", 1, limits::Boxes, "une case", "cases");
        if (!boxes)
            return;
        for (std::size_t i = 0; i < boxes->size(); ++i) {
            const std::string where = item("boxes", i);
            const Json *box = object(&(*boxes)[i], where);
            if (!box)
                continue;
            Fields entry(*this, *box, where);
            // 0 stands in when the entry names no usable element, which keeps boxElements in step
            // with scoring.boxes and tips. It is a real index, so only the noted fault tells the
            // two cases apart.
            m_exercise.boxElements.push_back(
                entry_element(entry, Kind::AnswerBox, where).value_or(0));
            std::vector<std::u16string> inBox;
            rules::BoxKey key;
            // full is read first and needs at least one answer, while half may be an empty list.
            // An answer given in both is therefore reported in half.
            key.full = answers(entry.required("full"), entry.at("full"), 1, "une réponse juste",
                               "réponses justes", inBox);
            key.half = answers(entry.required("half"), entry.at("half"), 0,
                               "une réponse à moitié juste", "réponses à moitié justes", inBox);
            // Each list has been held to the limit by itself; this holds the two together. Were
            // the limit 10, then 6 full and 6 half answers would pass one by one and fail here as
            // 12.
            if (inBox.size() > limits::AnswersPerBox)
                error(where, Fault::TooMany,
                      {std::to_string(inBox.size()), "réponses acceptées",
                       std::to_string(limits::AnswersPerBox)});
            m_exercise.scoring.boxes.push_back(std::move(key));
            m_exercise.tips.push_back(
                entry.optional("tip")
                    ? text(entry.optional("tip"), entry.at("tip"), limits::TextLength).value_or(u"")
                    : std::u16string());
            entry.reject_unknown();
        }
    }

    // The index of the direction whose keyword is given.
    std::optional<std::size_t> direction_of(const Json *value, const std::string &where,
                                            const rules::ArrowKey &arrow, bool directionsKnown)
    {
        const auto keyword = text(value, where, limits::NameLength);
        // When the directions had faults, the keyword sought may belong to the very one that could
        // not be read, so it is not reported as unknown.
        if (!keyword || !directionsKnown)
            return std::nullopt;
        for (std::size_t i = 0; i < arrow.directions.size(); ++i)
            if (arrow.directions[i].keyword == *keyword)
                return i;
        error(where, Fault::NotADirection, {utf8(*keyword)});
        return std::nullopt;
    }

    void read_arrow(const Json &value, const std::string &where)
    {
        const Json *arrow = object(&value, where);
        if (!arrow)
            return;
        Fields fields(*this, *arrow, where);
        m_exercise.arrowElements.push_back(entry_element(fields, Kind::Arrow, where).value_or(0));
        rules::ArrowKey key;
        // Counted after entry_element, so a fault in the arrow's element does not stop initial and
        // scoring from being checked against the directions.
        const std::size_t before = errors.size();
        if (const Json *directions = array(fields.required("directions"), fields.at("directions"),
                                           2, limits::Directions, "une direction", "directions")) {
            for (std::size_t i = 0; i < directions->size(); ++i) {
                const std::string at = item(fields.at("directions"), i);
                const Json *direction = object(&(*directions)[i], at);
                if (!direction)
                    continue;
                Fields parts(*this, *direction, at);
                rules::Direction read;
                read.keyword =
                    text(parts.required("keyword"), parts.at("keyword"), limits::NameLength)
                        .value_or(u"");
                check_picture(parts.required("picture"), parts.at("picture"), read.picture);
                read.description =
                    text(parts.required("description"), parts.at("description"), limits::TextLength)
                        .value_or(u"");
                parts.reject_unknown();
                // An empty keyword stands for one that was missing or faulty. Two of those are not
                // a repeat, so they are left out of the comparison.
                if (std::any_of(key.directions.begin(), key.directions.end(),
                                [&](const rules::Direction &earlier) {
                                    return !read.keyword.empty() && earlier.keyword == read.keyword;
                                }))
                    error(parts.at("keyword"), Fault::GivenTwice, {utf8(read.keyword)});
                key.directions.push_back(std::move(read));
            }
        }
        const bool directionsKnown = errors.size() == before;
        // initial and scoring are given as keywords but kept as indexes into key.directions, so
        // they are read once that list is complete. 0, the first direction, only fills the gap
        // after a fault.
        key.initial =
            direction_of(fields.required("initial"), fields.at("initial"), key, directionsKnown)
                .value_or(0);
        key.scoring =
            direction_of(fields.required("scoring"), fields.at("scoring"), key, directionsKnown)
                .value_or(0);
        fields.reject_unknown();
        m_exercise.scoring.arrows.push_back(std::move(key));
    }

    void read_arrows(Fields &fields)
    {
        const Json *arrows =
            array(fields.required("arrows"), "arrows", 0, limits::Arrows, "une flèche", "flèches");
        if (!arrows)
            return;
        for (std::size_t i = 0; i < arrows->size(); ++i)
            read_arrow((*arrows)[i], item("arrows", i));
    }

    // A caption's wording: which of {points}, {scale}, {mark} and {outOf} it may hold, and
    // which one it must.
    std::u16string wording(const Json *value, const std::string &where, std::u16string_view needed)
    {
        const auto wording = text(value, where, limits::TextLength);
        if (!wording)
            return {};
        static constexpr std::array<std::u16string_view, 4> Words{u"{points}", u"{scale}",
                                                                  u"{mark}", u"{outOf}"};
        // Goes from brace to brace, of either sort. At each, the text must begin with one of Words
        // or with a choice, whose length rules::choice_length gives, 0 meaning none; a brace that
        // starts neither is refused and the whole caption is given up.
        for (std::size_t at = wording->find_first_of(u"{}"); at != std::u16string::npos;
             at = wording->find_first_of(u"{}", at + 1)) {
            const std::u16string_view rest = std::u16string_view(*wording).substr(at);
            const auto word = std::find_if(Words.begin(), Words.end(), [&](std::u16string_view w) {
                return rest.starts_with(w);
            });
            if (const std::size_t choice = rules::choice_length(rest);
                word == Words.end() && choice) {
                // Jumps over the whole choice, so the braces within it are not examined one by
                // one.
                at += choice - 1;
                continue;
            }
            if (word == Words.end()) {
                error(where, Fault::UnknownBrace);
                return {};
            }
            // Stops on the word's last character, because the loop searches again from at + 1. For
            // {mark} at 5, which is 6 characters long, at becomes 10 and the search resumes at 11.
            at += word->size() - 1;
        }
        if (wording->find(needed) == std::u16string::npos) {
            error(where, Fault::CaptionLacks, {utf8(needed)});
            return {};
        }
        return *wording;
    }

    void read_marking(Fields &parent)
    {
        const Json *marking = object(parent.required("marking"), "marking");
        if (!marking)
            return;
        Fields fields(*this, *marking, "marking");
        rules::MarkingScheme &scheme = m_exercise.scoring.scheme;
        scheme.scale =
            whole(fields.required("scale"), "marking.scale", 1, limits::MaxScale).value_or(0);
        scheme.outOf =
            whole(fields.required("outOf"), "marking.outOf", 1, limits::MaxScale).value_or(0);
        m_exercise.highlight =
            colour(fields.required("highlight"), "marking.highlight").value_or(0);
        scheme.pointsCaption =
            wording(fields.required("pointsCaption"), "marking.pointsCaption", u"{points}");
        scheme.markCaption =
            wording(fields.required("markCaption"), "marking.markCaption", u"{mark}");
        fields.reject_unknown();
        // The scale must allow at least one for each box and arrow: 8 boxes and 2 arrows need a
        // scale of 10 or more. That is why both lists are read before this part. A scale of 0
        // marks one already refused and is not reported twice.
        const std::size_t most = m_exercise.scoring.boxes.size() + m_exercise.scoring.arrows.size();
        if (scheme.scale > 0 && std::size_t(scheme.scale) < most)
            error("marking.scale", Fault::ScaleTooSmall,
                  {std::to_string(scheme.scale), std::to_string(most)});
    }

    void read_tab_order(Fields &fields)
    {
        const Json *order =
            array(fields.required("tabOrder"), "tabOrder", 1, limits::Elements, "un nom", "noms");
        if (!order || !m_elementsKnown)
            return;
        for (std::size_t i = 0; i < order->size(); ++i) {
            const std::string where = item("tabOrder", i);
            const auto name = text(&(*order)[i], where, limits::NameLength);
            if (!name)
                continue;
            const auto found = m_names.find(*name);
            if (found == m_names.end()) {
                error(where, Fault::NoElementNamed, {utf8(*name)});
                continue;
            }
            // The reference is only used for its kind and, in messages, beside the name; the kind
            // is looked at after m_kindKnown confirms that it was read.
            const Element &element = m_exercise.elements[found->second];
            if (!m_kindKnown[found->second])
                continue;
            if (element.kind != Kind::AnswerBox && element.kind != Kind::Button
                && element.kind != Kind::Arrow) {
                error(where, Fault::TakesNoFocus,
                      {utf8(*name), std::string(kind_name(element.kind))});
                continue;
            }
            // Compared by element index, which the names have been resolved to. Without this, one
            // element could hold two places in the order.
            if (std::find(m_exercise.tabOrder.begin(), m_exercise.tabOrder.end(), found->second)
                != m_exercise.tabOrder.end()) {
                error(where, Fault::AlreadyInTabOrder, {utf8(*name)});
                continue;
            }
            m_exercise.tabOrder.push_back(found->second);
        }
        // Boxes and buttons must each have a place in the order, or the keyboard would not reach
        // them by tabbing. An arrow may have one, as the loop above permits, but is not asked for
        // here.
        for (std::size_t i = 0; i < m_exercise.elements.size(); ++i) {
            const Element &element = m_exercise.elements[i];
            if (m_kindKnown[i] && (element.kind == Kind::AnswerBox || element.kind == Kind::Button)
                && std::find(m_exercise.tabOrder.begin(), m_exercise.tabOrder.end(), i)
                       == m_exercise.tabOrder.end())
                error("tabOrder", Fault::LeftOutOfTabOrder, {utf8(element.name)});
        }
    }

    // What follows the marking: each option is off unless the file switches it on, and the
    // correction and another try each have their button, which is there for nothing else.
    void read_after_marking(Fields &parent)
    {
        AfterMarking &after = m_exercise.afterMarking;
        if (const Json *options = object(parent.optional("afterMarking"), "afterMarking")) {
            Fields fields(*this, *options, "afterMarking");
            // The pointers write straight into m_exercise.afterMarking. An option that is absent
            // keeps its default, off, and so does one whose value is not a readable flag.
            for (auto [name, option] :
                 {std::pair{"marks", &after.marks}, std::pair{"correction", &after.correction},
                  std::pair{"tryAgain", &after.tryAgain}})
                if (const Json *value = fields.optional(name))
                    *option = flag(value, fields.at(name)).value_or(false);
            fields.reject_unknown();
        }
        if (!m_elementsKnown)
            return;
        // Gives the first element with the role. If there are more, check_roles has already
        // reported them.
        const auto holder = [&](Role role) {
            for (std::size_t i = 0; i < m_exercise.elements.size(); ++i)
                if (m_exercise.elements[i].role == role)
                    return std::optional<std::size_t>(i);
            return std::optional<std::size_t>();
        };
        struct Asked {
            bool option;
            Role role;
            std::string_view roleName;
            std::string_view field;
        };
        // Holds options and buttons together both ways: correction switched on without its button
        // is a fault of the option, and a correction button on element 4 with the option off is a
        // fault of that element's role. check_roles leaves these two roles to this test. marks has
        // no button and so no row.
        for (const Asked &asked :
             {Asked{after.correction, Role::CorrectionButton, "correctionButton", "correction"},
              Asked{after.tryAgain, Role::TryAgainButton, "tryAgainButton", "tryAgain"}}) {
            const std::optional<std::size_t> button = holder(asked.role);
            const std::string roleName(asked.roleName);
            const std::string field(asked.field);
            if (asked.option && !button)
                error("afterMarking." + field, Fault::ButtonMissing, {roleName});
            else if (!asked.option && button)
                error(item("elements", *button) + ".role", Fault::RoleWithoutOption,
                      {roleName, field});
        }
    }

    void check_every_element_is_used()
    {
        // The counterpart of entry_element: that refuses a second entry for an element, this
        // refuses a box or an arrow with none. m_entryOf is filled by read_boxes and read_arrows,
        // so this has to run after both.
        for (std::size_t i = 0; i < m_exercise.elements.size(); ++i) {
            const Element &element = m_exercise.elements[i];
            if (!m_kindKnown[i] || m_entryOf.contains(i))
                continue;
            if (element.kind == Kind::AnswerBox)
                error(item("elements", i), Fault::BoxWithoutEntry, {utf8(element.name)});
            else if (element.kind == Kind::Arrow)
                error(item("elements", i), Fault::ArrowWithoutEntry, {utf8(element.name)});
        }
    }
};

// The offset of the first byte that is not part of well-formed UTF-8 (no overlong form, no
// surrogate, nothing past U+10FFFF), or nothing.
std::optional<std::size_t> first_invalid_utf8(std::string_view bytes)
{
    std::size_t at = 0;
    while (at < bytes.size()) {
        // char may be signed. Without the cast, a byte such as 0xC3 would be negative there and
        // pass for ASCII in the next test.
        const auto lead = static_cast<unsigned char>(bytes[at]);
        if (lead < 0x80) {
            ++at;
            continue;
        }
        // The lead byte gives the length: 0xC3, which starts é, means 2, and 0xE2, which starts ’,
        // means 3. 0xC0 and 0xC1 could only start overlong forms, 0xF5 and above lie past
        // U+10FFFF, and 0x80 to 0xBF only continue a character, so these give 0.
        const std::size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                                   : lead >= 0xE0 && lead <= 0xEF ? 3
                                   : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                  : 0;
        // Also catches a character cut off by the end of the text, which keeps the reads below
        // within bounds. Here and below, the offset returned is that of the lead byte, even when a
        // later byte is the wrong one.
        if (length == 0 || at + length > bytes.size())
            return at;
        const auto second = static_cast<unsigned char>(bytes[at + 1]);
        // The second byte's range is narrower after the leads that could start an overlong form,
        // a surrogate or a code point past U+10FFFF.
        const unsigned char least = lead == 0xE0 ? 0xA0 : lead == 0xF0 ? 0x90 : 0x80;
        // Each limit is the last value before trouble: ED A0 would begin U+D800, the first
        // surrogate, and F4 90 would begin U+110000. Likewise E0 9F would spell a code point below
        // U+0800, which two bytes can hold.
        const unsigned char most = lead == 0xED ? 0x9F : lead == 0xF4 ? 0x8F : 0xBF;
        if (second < least || second > most)
            return at;
        // The third and fourth bytes have no narrower range: their two top bits must be 10. For a
        // two-byte character the loop does not run.
        for (std::size_t i = 2; i < length; ++i)
            if ((static_cast<unsigned char>(bytes[at + i]) & 0xC0) != 0x80)
                return at;
        at += length;
    }
    return std::nullopt;
}

Loaded failed(std::vector<LoadError> errors)
{
    return {std::nullopt, std::move(errors)};
}

// For a fault of the file as a whole: the place in the error is left empty, and the list holds
// this one error.
Loaded failed(Fault fault, std::initializer_list<std::string> words = {})
{
    return failed({LoadError{{}, say(fault, words)}});
}

Loaded parse_and_check(std::string_view json)
{
    // The checks run from the cheapest to the dearest, and the size comes first so that an
    // oversized text is not scanned at all. Up to the parser, the first fault ends the work; only
    // ExerciseReader can return several.
    if (json.size() > limits::FileBytes)
        return failed(Fault::FileTooBig,
                      {std::to_string(json.size()), std::to_string(limits::FileBytes)});
    // Said in our words: each version of the library words an empty input its own way.
    if (json.find_first_not_of(" \t\r\n") == json.npos)
        return failed(Fault::FileEmpty);
    // The parser would name the line and column of a bad byte within a text only; a teacher's
    // editor or a sister program finds the byte by its offset.
    if (const std::optional<std::size_t> bad = first_invalid_utf8(json))
        return failed(Fault::NotUtf8, {std::to_string(*bad)});
    Json root;
    if (std::optional<LoadError> error = parse_json(json, root))
        return failed({*error});
    // errors is a member of the reader, so it is moved out only after read() has come back without
    // an exercise. On success it is empty, and an empty list is returned in its place.
    ExerciseReader reader;
    std::optional<Exercise> exercise = reader.read(root);
    if (!exercise)
        return failed(std::move(reader.errors));
    return {std::move(exercise), {}};
}

// The bytes of a picture beside the file: read only from a regular file that lies, its
// symbolic links followed, in the exercise's folder, so that a folder from elsewhere cannot
// bring a file of the machine into a page. The fault, or nothing.
std::optional<std::string> read_picture(const std::filesystem::path &folder,
                                        const std::string &name, std::string &bytes)
{
    // The name comes in UTF-8. Going through u8string tells path so; a plain string would be taken
    // in the system's own encoding, which on Windows may be another one.
    const std::filesystem::path picture =
        folder / std::filesystem::path(std::u8string(name.begin(), name.end()));
    std::error_code failure;
    // canonical follows the links and fails when nothing is there, so a missing picture ends here.
    // folder must be canonical already, as load_exercise_file makes it, because lexically_relative
    // compares the names in the two paths without looking at the disk.
    const std::filesystem::path real = std::filesystem::canonical(picture, failure);
    if (failure)
        return say(Fault::NotBesideTheFile, {name});
    const std::filesystem::path inside = real.lexically_relative(folder);
    // For folder /ex, a picture at /ex/a.svg gives a.svg and passes; one that resolves to
    // /other/a.svg gives ../other/a.svg, whose first part is .., and is refused. An empty result
    // means that no relative path exists, as between two drives.
    if (inside.empty() || *inside.begin() == "..")
        return say(Fault::OutsideTheFolder, {name});
    // A folder or a device can bear a picture's name too. A failure of the query itself gives
    // false and ends here as well.
    if (!std::filesystem::is_regular_file(real, failure))
        return say(Fault::NotARegularFile, {name});
    const std::uintmax_t size = std::filesystem::file_size(real, failure);
    if (failure)
        return say(Fault::CannotReadBecause, {name, failure.message()});
    // Tested before the file is opened, so that a picture over the limit is not first loaded into
    // memory.
    if (size > limits::PictureBytes)
        return say(Fault::PictureFileTooBig,
                   {name, std::to_string(size), std::to_string(limits::PictureBytes)});
    std::ifstream in(real, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that would not open sets the fail bit without the end-of-file bit. Having reached the
    // end is no fault, hence the second test.
    if (!in && !in.eof())
        return say(Fault::CannotRead, {name});
    // Beside the file, only an SVG: text whose first sign past a byte order mark and blanks
    // opens its markup.
    std::string_view text = bytes;
    // Only the view moves past the mark; bytes keeps the file as it was read, and that is what the
    // caller stores.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == text.npos || text[first] != '<')
        return say(Fault::NotAnSvg, {name});
    return std::nullopt;
}

// Reads the pictures the file lists and does not carry itself from beside it.
std::vector<LoadError> read_pictures_beside(Exercise &exercise, const std::filesystem::path &folder)
{
    std::vector<LoadError> errors;
    // A fault does not end the loop, so one load can name several missing pictures. Any picture
    // read here must be an SVG: check_pictures_travel has refused other kinds that are not
    // carried.
    for (std::size_t i = 0; i < exercise.pictures.size(); ++i) {
        if (exercise.pictureFiles.contains(exercise.pictures[i]))
            continue;
        std::string bytes;
        // bytes may be partly or wholly filled when a fault comes back; it is stored only when
        // there is none.
        if (std::optional<std::string> fault =
                read_picture(folder, utf8(exercise.pictures[i]), bytes))
            errors.push_back({item("pictures", i), std::move(*fault)});
        else
            exercise.besidePictures.emplace(exercise.pictures[i], std::move(bytes));
    }
    return errors;
}

} // namespace

Loaded load_exercise(std::string_view json)
{
    // The checks throw nothing by design; what the library or the allocator might throw still
    // ends as an error, never as half an exercise.
    try {
        return parse_and_check(json);
    } catch (const std::bad_alloc &) {
        // bad_alloc is itself a std::exception, so it has to be caught first, or a lack of memory
        // would be reported as an unreadable file.
        return failed(Fault::NoMemory);
    } catch (const std::exception &failure) {
        return failed(Fault::Unreadable, {failure.what()});
    }
}

Loaded load_exercise_file(const std::filesystem::path &file, std::string *text)
{
    try {
        std::error_code failure;
        // The size is asked for before reading, so that the limit also bounds the memory used.
        // parse_and_check measures again, this time the bytes really read.
        const std::uintmax_t bytes = std::filesystem::file_size(file, failure);
        if (failure)
            return failed(Fault::CannotReadBecause, {file.string(), failure.message()});
        if (bytes > limits::FileBytes)
            return failed(Fault::FileTooBig,
                          {std::to_string(bytes), std::to_string(limits::FileBytes)});
        std::ifstream in(file, std::ios::binary);
        std::string json{std::istreambuf_iterator<char>(in), {}};
        if (!in && !in.eof())
            return failed(Fault::CannotRead, {file.string()});
        Loaded loaded = load_exercise(json);
        // Faults in the text end the load before any picture is looked for: the list of pictures
        // is to be relied on only in an exercise that passed its checks.
        if (!loaded.exercise)
            return loaded;
        // absolute comes first because a bare name such as a.json has an empty parent path, which
        // canonical could not resolve. The canonical form is what read_picture needs to judge
        // whether a picture lies inside.
        const std::filesystem::path folder =
            std::filesystem::canonical(std::filesystem::absolute(file).parent_path(), failure);
        if (failure)
            return failed(Fault::CannotReadBecause, {file.string(), failure.message()});
        std::vector<LoadError> errors = read_pictures_beside(*loaded.exercise, folder);
        // One picture that cannot be used fails the whole load; the exercise already built is
        // dropped with loaded.
        if (!errors.empty())
            return failed(std::move(errors));
        // The caller may pass null when it does not want the text. The string is written only on
        // success, so after a failed load it still holds what it held before.
        if (text)
            *text = std::move(json);
        return loaded;
    } catch (const std::bad_alloc &) {
        return failed(Fault::NoMemory);
    } catch (const std::exception &failure) {
        return failed(Fault::Unreadable, {failure.what()});
    }
}

} // namespace exercise
