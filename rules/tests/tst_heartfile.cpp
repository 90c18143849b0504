// The heart's exercise file against the C++ tables it is to replace: every element, text,
// colour, answer and direction as the tables hold them, and the same marking, case by case, of
// the exercises whose results rules_match_recorded holds the tables to.
#include "design.h"
#include "exercisecases.h"
#include "exerciseloader.h"
#include "qtext.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The file is loaded on the first call and kept for the whole run, so references and pointers into
// it, such as those find() returns, stay valid from one test to the next. On a failed load each
// error is printed before qFatal ends the program; the dereference below is never reached without
// an exercise.
const exercise::Exercise &heart()
{
    static const exercise::Loaded loaded = exercise::load_exercise_file(HEART_EXERCISE_FILE);
    if (!loaded.exercise) {
        for (const exercise::LoadError &error : loaded.errors)
            qWarning("%s", error.text().c_str());
        qFatal("the heart's exercise file does not load");
    }
    return *loaded.exercise;
}

// Gives the first element of that name, or nullptr when there is none. The pointer leads into
// heart().elements itself, which index_of() relies on.
const exercise::Element *find(std::u16string_view name)
{
    for (const exercise::Element &element : heart().elements)
        if (element.name == name)
            return &element;
    return nullptr;
}

// Works by pointer subtraction, so the element must be one inside heart().elements; a copy of it
// has no index.
std::size_t index_of(const exercise::Element *element)
{
    return std::size_t(element - heart().elements.data());
}

QStringList texts(const std::vector<std::u16string> &list)
{
    QStringList all;
    for (const std::u16string &text : list)
        all << qs(text);
    return all;
}

// The tables name a picture without an ending, the file with one: a table's "x" has to match
// "x.svg".
QString picture_file(std::u16string_view picture)
{
    return qs(picture) + u".svg"_s;
}

// Label and AutoSizeLabel both become the file's Label; element() tells them apart by
// sizes_itself(). The switch has no default, so a compiler can warn of an enumerator without a
// case, and the last return serves values that no case takes.
exercise::Kind kind_in_file(design::Kind kind)
{
    switch (kind) {
    case design::Kind::Picture:
        return exercise::Kind::Picture;
    case design::Kind::Arrow:
        return exercise::Kind::Arrow;
    case design::Kind::Line:
        return exercise::Kind::Line;
    case design::Kind::Label:
    case design::Kind::AutoSizeLabel:
        return exercise::Kind::Label;
    case design::Kind::AnswerBox:
        return exercise::Kind::AnswerBox;
    case design::Kind::Button:
        return exercise::Kind::Button;
    }
    return exercise::Kind::Picture;
}

} // namespace

// A failing QCOMPARE leaves its slot at once. Elements, boxes and arrows therefore get a row each,
// so that a difference in one doesn't hide those in the next, and the row's name says where it is.
class TestHeartFile : public QObject
{
    Q_OBJECT

private slots:
    void window();
    void elementsInOrder();
    void element_data();
    void element();
    void roles();
    void tabOrder();
    void box_data();
    void box();
    void arrow_data();
    void arrow();
    void marksAsTheTables();
};

void TestHeartFile::window()
{
    const exercise::Exercise &file = heart();
    QCOMPARE(qs(file.title), qs(design::WindowTitle));
    QCOMPARE(file.width, design::Width);
    QCOMPARE(file.height, design::Height);
    QCOMPARE(file.background, design::Background);
    QCOMPARE(qs(file.fontFamily), qs(design::FontFamily));
    QCOMPARE(file.fontSize, design::DefaultPointSize);
    QCOMPARE(file.lineHeight, design::DefaultLineHeight);
    QCOMPARE(file.lineWidth, design::LeaderLineWidth);
    QCOMPARE(qs(file.instructionsTitle), qs(design::InstructionsTitle));
    // The parentheses round the list are needed: the macro would take the comma between the braces
    // for one between its own arguments.
    QCOMPARE(texts(file.instructions),
             (QStringList{qs(design::Instruction1), qs(design::Instruction2)}));
    QCOMPARE(file.highlight, rules::HighlightColour);
    QCOMPARE(file.scoring.scheme.scale, rules::PointsScale);
}

// Compares names and order together. This is also where an element that only the file has shows
// up, since element() walks the tables' elements and looks each of them up in the file.
void TestHeartFile::elementsInOrder()
{
    QStringList names;
    for (const exercise::Element &element : heart().elements)
        names << qs(element.name);
    QStringList designed;
    for (const design::Element &element : design::elements())
        designed << qs(element.name);
    QCOMPARE(names, designed);
}

void TestHeartFile::element_data()
{
    QTest::addColumn<QString>("name");
    for (const design::Element &element : design::elements())
        QTest::newRow(qPrintable(qs(element.name))) << qs(element.name);
}

void TestHeartFile::element()
{
    QFETCH(QString, name);
    // The row's name came from design::elements(), so this lookup can be dereferenced directly;
    // the one in the file may find nothing and is checked first.
    const design::Element &designed = *design::find_element(view(name));
    const exercise::Element *inFile = find(view(name));
    QVERIFY(inFile);
    const exercise::Element &element = *inFile;

    QCOMPARE(element.kind, kind_in_file(designed.kind));
    QCOMPARE(element.sizes_itself(), designed.kind == design::Kind::AutoSizeLabel);
    // A line is held to its two end points, everything else to its rectangle.
    if (designed.kind == design::Kind::Line) {
        QCOMPARE(element.from.x, designed.line.x1);
        QCOMPARE(element.from.y, designed.line.y1);
        QCOMPARE(element.to.x, designed.line.x2);
        QCOMPARE(element.to.y, designed.line.y2);
    } else {
        QCOMPARE(element.rect.left, designed.rect.left);
        QCOMPARE(element.rect.top, designed.rect.top);
        QCOMPARE(element.rect.width, designed.rect.width);
        QCOMPARE(element.rect.height, designed.rect.height);
    }
    // For a picture the tables' text is the picture's name, not something to show, so it is
    // compared as a file name.
    if (designed.kind == design::Kind::Picture)
        QCOMPARE(qs(element.picture), picture_file(designed.text));
    else
        QCOMPARE(qs(heart().shown_text(element)), qs(designed.text));
    QCOMPARE(qs(element.spokenName), qs(design::spoken_name(designed)));
    // The file may leave the size out where the tables hold 0; no size and a size of 0 count as
    // the same here, as do no background and a background of 0 below.
    QCOMPARE(element.fontSize.value_or(0), designed.pointSize);
    QCOMPARE(element.colour, designed.textColour);
    QCOMPARE(element.background.value_or(0), designed.backColour);
    QCOMPARE(element.centred, designed.centred);
    QCOMPARE(element.wordWrap, designed.wordWrap);

    // A box's or an arrow's number is its place in the file's boxes or arrows.
    const auto &numbered =
        designed.kind == design::Kind::AnswerBox ? heart().boxElements : heart().arrowElements;
    // For other kinds numbered refers to the arrows' list, but neither it nor the number is read.
    if (designed.kind == design::Kind::AnswerBox || designed.kind == design::Kind::Arrow)
        QCOMPARE(numbered.at(std::size_t(designed.number)), index_of(&element));
}

void TestHeartFile::roles()
{
    QCOMPARE(find(u"Label1")->role, exercise::Role::PointsCaption);
    QCOMPARE(find(u"Label3")->role, exercise::Role::MarkCaption);
    QCOMPARE(find(u"Command1")->role, exercise::Role::FinishButton);
}

// The file keeps the tab order as indices into its elements, the tables as names; the indices are
// turned into names so that the two lists compare, order included.
void TestHeartFile::tabOrder()
{
    QStringList order;
    for (const std::size_t element : heart().tabOrder)
        order << qs(heart().elements[element].name);
    QStringList designed;
    for (const std::u16string_view name : design::tab_stops())
        designed << qs(name);
    QCOMPARE(order, designed);
}

void TestHeartFile::box_data()
{
    QTest::addColumn<int>("box");
    for (int box = 0; box < rules::BoxCount; ++box)
        QTest::addRow("box %d", box) << box;
}

// The lists are compared in order, so the same answers in another order fail too.
void TestHeartFile::box()
{
    QFETCH(int, box);
    const rules::AcceptedAnswers tables = rules::accepted_answers(box);
    const rules::BoxKey &file = heart().scoring.boxes.at(std::size_t(box));
    QCOMPARE(texts(file.full), qs(tables.full));
    QCOMPARE(texts(file.half), qs(tables.half));
}

void TestHeartFile::arrow_data()
{
    QTest::addColumn<int>("arrow");
    // The pictures' names start at Image2, so arrow 0 gets the row Image2.
    for (int arrow = 0; arrow < rules::FlowArrowCount; ++arrow)
        QTest::addRow("Image%d", arrow + 2) << arrow;
}

// The tables give the initial and the scoring direction as keywords, the file as indices into
// directions; the indices are resolved before comparing. The size is checked first because places
// 0 and 1 are read right after it.
void TestHeartFile::arrow()
{
    QFETCH(int, arrow);
    const rules::FlowArrowRule &tables =
        rules::flow_arrow_rule(rules::AllFlowArrows[std::size_t(arrow)]);
    const rules::ArrowKey &file = heart().scoring.arrows.at(std::size_t(arrow));

    QCOMPARE(file.directions.size(), 2u);
    QCOMPARE(qs(file.directions[0].keyword), qs(tables.keywordA));
    QCOMPARE(qs(file.directions[1].keyword), qs(tables.keywordB));
    QCOMPARE(qs(file.directions[file.initial].keyword), qs(tables.initial));
    QCOMPARE(qs(file.directions[file.scoring].keyword), qs(tables.scoring));
    for (const rules::Direction &direction : file.directions) {
        const design::Direction *designed = design::find_direction(direction.keyword);
        QVERIFY(designed);
        QCOMPARE(qs(direction.picture), picture_file(designed->picture));
        QCOMPARE(qs(direction.description), qs(designed->description));
    }
}

// The cases of the recorded table: the fuzz corpus and 3,000 answer sets drawn from the key.
void TestHeartFile::marksAsTheTables()
{
    const rules::Scoring &file = heart().scoring;
    std::array<std::vector<std::u16string>, rules::BoxCount> entries;
    // Each box's full answers followed by its half ones, for random_cases to draw from. They are
    // taken from the file; box() holds them to the tables.
    for (std::size_t box = 0; box < entries.size(); ++box) {
        entries[box] = file.boxes[box].full;
        entries[box].insert(entries[box].end(), file.boxes[box].half.begin(),
                            file.boxes[box].half.end());
    }
    std::vector<exercisecases::Case> cases = exercisecases::corpus_cases(FUZZ_CORPUS_DIR);
    const std::vector<exercisecases::Case> drawn =
        exercisecases::random_cases(3000, 20261214, entries);
    cases.insert(cases.end(), drawn.begin(), drawn.end());

    for (const exercisecases::Case &one : cases) {
        // The views point into the strings of this case, which stay in cases throughout the loop.
        // A case must not hold more answers or keywords than these arrays have places.
        std::array<std::u16string_view, rules::BoxCount> answers;
        std::copy(one.answers.begin(), one.answers.end(), answers.begin());
        std::array<std::u16string_view, rules::FlowArrowCount> keywords;
        std::copy(one.keywords.begin(), one.keywords.end(), keywords.begin());

        // Boxes and arrows are compared one by one before the totals: a box a half too high and
        // another a half too low would leave the points equal, and a difference is easier to trace
        // here than in a sum.
        for (std::size_t box = 0; box < answers.size(); ++box) {
            const std::u16string normalised = rules::normalise(answers[box]);
            QCOMPARE(rules::classify(file.boxes[box], normalised),
                     rules::classify(int(box), normalised));
        }
        for (std::size_t arrow = 0; arrow < keywords.size(); ++arrow) {
            const rules::FlowArrow tables = rules::AllFlowArrows[arrow];
            QCOMPARE(qs(rules::flip(file.arrows[arrow], keywords[arrow])),
                     qs(rules::flip(tables, keywords[arrow])));
            QCOMPARE(rules::is_correct(file.arrows[arrow], keywords[arrow]),
                     rules::is_correct(tables, keywords[arrow]));
        }
        const rules::MarkingResult fromFile =
            rules::mark_exercise(file, answers, keywords, one.separator);
        const rules::MarkingResult fromTables =
            rules::mark_exercise(answers, keywords, one.separator);
        QCOMPARE(fromFile.points, fromTables.points);
        QCOMPARE(fromFile.mark, fromTables.mark);
        QCOMPARE(fromFile.fullyCorrect, fromTables.fullyCorrect);
        QCOMPARE(qs(fromFile.pointsCaption), qs(fromTables.pointsCaption));
        QCOMPARE(qs(fromFile.markCaption), qs(fromTables.markCaption));
    }
    // Reached only when every case agreed, since the first difference leaves the slot.
    qInfo("%zu exercises marked alike", cases.size());
}

QTEST_APPLESS_MAIN(TestHeartFile)
#include "tst_heartfile.moc"
