// The exercise file's loader: a good file gives the exercise as written, with its key ready to
// mark; a faulty one gives exactly the errors a teacher would read, and no exercise. Each faulty
// file is the small exercise with one change, written as a JSON Patch (RFC 6902).
#include "model/exerciseloader.h"
#include "model/textcodec.h"
#include "qtext.h"
#include "rules/scoring.h"

#include <nlohmann/json.hpp>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

namespace {

std::string small_exercise_text()
{
    std::ifstream in(EXERCISE_SEEDS_DIR "/small.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

Json small_exercise()
{
    return Json::parse(small_exercise_text());
}

QStringList error_texts(const exercise::Loaded &loaded)
{
    QStringList texts;
    for (const exercise::LoadError &error : loaded.errors)
        texts << QString::fromStdString(error.text());
    return texts;
}

QByteArray operation(const char *op, const char *path, const Json &value = nullptr)
{
    Json change{{"op", op}, {"path", path}};
    if (!value.is_null())
        change["value"] = value;
    return QByteArray::fromStdString(Json::array({change}).dump());
}

QByteArray with(const char *path, const Json &value)
{
    return operation("replace", path, value);
}

QByteArray add(const char *path, const Json &value)
{
    return operation("add", path, value);
}

QByteArray without(const char *path)
{
    return operation("remove", path);
}

// Several changes at once, made in their order.
QByteArray changes(std::initializer_list<QByteArray> patches)
{
    Json all = Json::array();
    for (const QByteArray &patch : patches)
        for (const Json &change : Json::parse(patch.toStdString()))
            all.push_back(change);
    return QByteArray::fromStdString(all.dump());
}

Json button(const char *name, const char *role)
{
    return {{"name", name}, {"kind", "button"},   {"rect", {300, 220, 90, 30}},
            {"text", name}, {"spokenName", name}, {"role", role}};
}

Json numbered_texts(std::size_t count, std::size_t length = 4)
{
    Json texts = Json::array();
    for (std::size_t i = 0; i < count; ++i) {
        // Built up: GCC 12 at -O3 warns falsely (-Wrestrict) on "t" + std::to_string(i).
        std::string text(1, 't');
        text += std::to_string(i);
        text.resize(std::max(length, text.size()), 'x');
        texts.push_back(text);
    }
    return texts;
}

Json copies(const Json &value, std::size_t count)
{
    return Json(std::vector<Json>(count, value));
}

Json nested_arrays(std::size_t depth)
{
    Json value = 0;
    for (std::size_t i = 0; i < depth; ++i)
        value = Json::array({value});
    return value;
}

exercise::Loaded load(const std::string &text)
{
    return exercise::load_exercise(text);
}

bool write_file(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

class TestExerciseLoader : public QObject
{
    Q_OBJECT

private slots:
    void smallExerciseAsWritten();
    void smallExerciseMarks();
    void afterMarkingAsWritten();
    void faultyFile_data();
    void faultyFile();
    void faultyText_data();
    void faultyText();
    void filesBesideIt_data();
    void filesBesideIt();
    void picturesStayInTheFolder_data();
    void picturesStayInTheFolder();
    void carriedPictures_data();
    void carriedPictures();
    void carriedPictureIsNotLookedForBesideIt();
    void everyFaultHasItsSentence();
    void utf8Decoding_data();
    void utf8Decoding();
};

void TestExerciseLoader::smallExerciseAsWritten()
{
    const exercise::Loaded loaded = load(small_exercise_text());
    QCOMPARE(error_texts(loaded), QStringList());
    QVERIFY(loaded.exercise);
    const exercise::Exercise &small = *loaded.exercise;

    QCOMPARE(qs(small.title), u"Une fleur"_s);
    QCOMPARE(small.width, 400);
    QCOMPARE(small.background, 0xFFFFF0u);
    QCOMPARE(small.elements.size(), 9u);
    QCOMPARE(qs(small.elements[6].name), u"pétale"_s);
    QCOMPARE(qs(small.elements[6].spokenName), u"Réponse 1"_s);
    QCOMPARE(small.elements[4].role, exercise::Role::MarkCaption);
    QCOMPARE(small.elements[4].colour, 0xFF0000u);
    QVERIFY(small.elements[4].sizes_itself());
    QVERIFY(!small.elements[3].fontSize);
    QCOMPARE(qs(small.shown_text(small.elements[5])), u"Nommer les deux parties"_s);
    QCOMPARE(small.boxElements, (std::vector<std::size_t>{6, 7}));
    QCOMPARE(small.arrowElements, std::vector<std::size_t>{1});
    QCOMPARE(small.tabOrder, (std::vector<std::size_t>{6, 7, 1, 8}));
    QCOMPARE(small.highlight, 0x80FF80u);

    // The key as the pupil's typing is compared with it: trimmed and upper-cased.
    const rules::BoxKey &petal = small.scoring.boxes[0];
    QCOMPARE(petal.full, (std::vector<std::u16string>{u"PÉTALE", u"PETALE"}));
    QCOMPARE(petal.half, std::vector<std::u16string>{u"FLEUR"});
    QCOMPARE(small.scoring.boxes[1].half, std::vector<std::u16string>{});

    const rules::ArrowKey &sap = small.scoring.arrows[0];
    QCOMPARE(qs(sap.directions[sap.initial].keyword), u"bas"_s);
    QCOMPARE(qs(sap.directions[sap.initial].picture), u"bas.svg"_s);
    QCOMPARE(qs(sap.directions[sap.scoring].keyword), u"haut"_s);
    QCOMPARE(qs(sap.directions[2].description), u"vers la droite"_s);
}

void TestExerciseLoader::smallExerciseMarks()
{
    const exercise::Loaded loaded = load(small_exercise_text());
    QVERIFY(loaded.exercise);
    const rules::Scoring &scoring = loaded.exercise->scoring;

    // Three directions: each click turns to the next, the last back to the first.
    const rules::ArrowKey &sap = scoring.arrows[0];
    QCOMPARE(qs(rules::flip(sap, u"bas")), u"droite"_s);
    QCOMPARE(qs(rules::flip(sap, u"droite")), u"haut"_s);
    QCOMPARE(qs(rules::flip(sap, u"haut")), u"bas"_s);

    const std::u16string_view answers[] = {u"  pétale ", u"Tige"};
    const std::u16string_view keywords[] = {u"haut"};
    const rules::MarkingResult all = rules::mark_exercise(scoring, answers, keywords, u",");
    QCOMPARE(all.points, 3.0);
    QCOMPARE(qs(all.pointsCaption), u"3 sur 4"_s);
    QCOMPARE(qs(all.markCaption), u"Note : 15 / 20"_s);
    QCOMPARE(all.fullyCorrect, (std::vector<int>{0, 1}));

    const std::u16string_view half[] = {u"fleur", u""};
    const std::u16string_view untouched[] = {u"bas"};
    const rules::MarkingResult some = rules::mark_exercise(scoring, half, untouched, u",");
    QCOMPARE(qs(some.pointsCaption), u"0,5 sur 4"_s);
    QCOMPARE(qs(some.markCaption), u"Note : 2,5 / 20"_s);
    QCOMPARE(some.fullyCorrect, std::vector<int>{});
}

// A file that says nothing of what follows the marking gets nothing of it, as the heart; one
// that switches the options on gets them, its buttons and its tips.
void TestExerciseLoader::afterMarkingAsWritten()
{
    const exercise::Loaded plain = load(small_exercise_text());
    QVERIFY(plain.exercise);
    QVERIFY(!plain.exercise->afterMarking.marks);
    QVERIFY(!plain.exercise->afterMarking.correction);
    QVERIFY(!plain.exercise->afterMarking.tryAgain);
    QCOMPARE(plain.exercise->tips, (std::vector<std::u16string>{u"", u""}));

    const QByteArray patch =
        changes({add("/afterMarking", {{"marks", true}, {"correction", true}, {"tryAgain", true}}),
                 add("/elements/-", button("voir", "correctionButton")),
                 add("/elements/-", button("encore", "tryAgainButton")), add("/tabOrder/-", "voir"),
                 add("/tabOrder/-", "encore"), add("/boxes/1/tip", "Elle porte la fleur")});
    const exercise::Loaded loaded =
        load(small_exercise().patch(Json::parse(patch.toStdString())).dump());
    QCOMPARE(error_texts(loaded), QStringList());
    const exercise::Exercise &options = *loaded.exercise;
    QVERIFY(options.afterMarking.marks);
    QVERIFY(options.afterMarking.correction);
    QVERIFY(options.afterMarking.tryAgain);
    QCOMPARE(options.elements[9].role, exercise::Role::CorrectionButton);
    QCOMPARE(options.elements[10].role, exercise::Role::TryAgainButton);
    QCOMPARE(options.tips, (std::vector<std::u16string>{u"", u"Elle porte la fleur"}));
}

void TestExerciseLoader::faultyFile_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QStringList>("errors");

    // What follows the marking.
    QTest::newRow("a correction without its button")
        << add("/afterMarking", {{"correction", true}})
        << QStringList{
               u"afterMarking.correction : aucun bouton n'a le rôle « correctionButton »"_s};
    QTest::newRow("a try-again button without its option")
        << changes({add("/elements/-", button("encore", "tryAgainButton")),
                    add("/tabOrder/-", "encore")})
        << QStringList{
               u"elements[9].role : « tryAgainButton » ne sert que si afterMarking.tryAgain vaut true"_s};
    QTest::newRow("two correction buttons")
        << changes({add("/afterMarking", {{"correction", true}}),
                    add("/elements/-", button("voir", "correctionButton")),
                    add("/elements/-", button("revoir", "correctionButton")),
                    add("/tabOrder/-", "voir"), add("/tabOrder/-", "revoir")})
        << QStringList{
               u"elements[10].role : « correctionButton » est déjà le rôle de elements[9]"_s};
    QTest::newRow("an option that is no flag")
        << add("/afterMarking", {{"marks", "oui"}})
        << QStringList{u"afterMarking.marks : true ou false est attendu"_s};
    QTest::newRow("an unknown option")
        << add("/afterMarking", {{"solution", true}})
        << QStringList{u"afterMarking.solution : ce champ n'existe pas ici"_s};
    QTest::newRow("a tip with a line break")
        << add("/boxes/0/tip", "Une partie\nde la fleur")
        << QStringList{
               u"boxes[0].tip : contient un caractère de contrôle (un saut de ligne, une tabulation…)"_s};

    // Places and sizes.
    QTest::newRow("a box beyond the window's right edge")
        << with("/elements/6/rect", {400, 10, 90, 30})
        << QStringList{u"elements[6].rect : hors de la fenêtre"_s};
    QTest::newRow("a line's end below the window")
        << with("/elements/2/to", {180, 301})
        << QStringList{u"elements[2].to : hors de la fenêtre"_s};
    QTest::newRow("a box of no width")
        << with("/elements/6/rect", {5, 45, 0, 30})
        << QStringList{u"elements[6].rect : un nombre entier de 1 à 4096 est attendu"_s};
    QTest::newRow("a box that would size itself")
        << with("/elements/6/rect", {5, 45})
        << QStringList{
               u"elements[6].rect : [gauche, haut, largeur, hauteur], quatre nombres entiers, est attendu"_s};
    QTest::newRow("a place with a fraction")
        << with("/elements/6/rect", {5, 45.5, 90, 30})
        << QStringList{
               u"elements[6].rect : [gauche, haut, largeur, hauteur], quatre nombres entiers, est attendu"_s};
    QTest::newRow("a window too wide")
        << with("/window/width", 4097)
        << QStringList{u"window.width : un nombre entier de 64 à 4096 est attendu"_s};
    QTest::newRow("a window wider than any number")
        << with("/window/width", Json(std::uint64_t(18446744073709551615ULL)))
        << QStringList{u"window.width : un nombre entier de 64 à 4096 est attendu"_s};
    QTest::newRow("a width in quotes")
        << with("/window/width", "400")
        << QStringList{u"window.width : un nombre entier est attendu"_s};

    // Fields.
    QTest::newRow("no title") << without("/title") << QStringList{u"title : ce champ manque"_s};
    QTest::newRow("a title that is a number")
        << with("/title", 5) << QStringList{u"title : un texte entre guillemets est attendu"_s};
    QTest::newRow("a line break in the title")
        << with("/title", "Une\nfleur")
        << QStringList{
               u"title : contient un caractère de contrôle (un saut de ligne, une tabulation…)"_s};
    QTest::newRow("a field a picture does not have")
        << add("/elements/0/colour", "#000000")
        << QStringList{u"elements[0].colour : ce champ n'existe pas ici"_s};
    QTest::newRow("a misspelt field")
        << add("/marking/hilight", "#80FF80")
        << QStringList{u"marking.hilight : ce champ n'existe pas ici"_s};
    QTest::newRow("a colour by its name")
        << with("/window/background", "white")
        << QStringList{u"window.background : une couleur \"#RRGGBB\" est attendue"_s};
    QTest::newRow("a colour of three digits")
        << with("/marking/highlight", "#8F8")
        << QStringList{u"marking.highlight : une couleur \"#RRGGBB\" est attendue"_s};
    QTest::newRow("an unknown kind")
        << with("/elements/2/kind", "circle")
        << QStringList{
               u"elements[2].kind : « circle » n'est aucun des genres picture, arrow, line, label, answerBox, button"_s};
    QTest::newRow("two elements of one name")
        << with("/elements/2/name", "fleur")
        << QStringList{u"elements[2].name : « fleur » est déjà le nom de elements[0]"_s};
    QTest::newRow("an answer box without a spoken name")
        << without("/elements/6/spokenName")
        << QStringList{u"elements[6].spokenName : ce champ manque"_s};
    QTest::newRow("an instructions line that is not there")
        << with("/elements/5/instruction", 2)
        << QStringList{
               u"elements[5].instruction : les consignes n'ont pas de ligne 2 (elles se comptent à partir de 0)"_s};
    QTest::newRow("a label with a text and an instructions line")
        << add("/elements/5/text", "Nommer")
        << QStringList{u"elements[5] : « text » et « instruction » sont donnés tous deux : une "
                       u"étiquette n'en "
                       u"montre qu'un"_s};
    QTest::newRow("a newer format, and more faults")
        << QByteArray(R"([{"op": "replace", "path": "/format", "value": 2},
                          {"op": "remove", "path": "/title"}])")
        << QStringList{
               u"format : ce programme lit la version 1 du format ; il ne connaît pas de version 2"_s};

    // Pictures.
    QTest::newRow("a picture in another folder")
        << with("/pictures/0", "../fleur.svg")
        << QStringList{u"pictures[0] : « ../fleur.svg » n'est pas un nom de fichier d'image (sans "
                       u"dossier, finissant par .svg, .png, .jpg, .jpeg ou .webp)"_s};
    QTest::newRow("a picture listed twice")
        << add("/pictures/-", "bas.svg")
        << QStringList{u"pictures[4] : « bas.svg » est deux fois dans la liste"_s};
    QTest::newRow("an arrow's picture not listed")
        << with("/arrows/0/directions/2/picture", "gauche.svg")
        << QStringList{
               u"arrows[0].directions[2].picture : « gauche.svg » n'est pas dans pictures"_s};
    QTest::newRow("a picture element's picture not listed")
        << with("/elements/0/picture", "rose.svg")
        << QStringList{u"elements[0].picture : « rose.svg » n'est pas dans pictures"_s};

    // Roles.
    QTest::newRow("no mark caption")
        << without("/elements/4/role")
        << QStringList{u"elements : aucun élément n'a le rôle « markCaption »"_s};
    QTest::newRow("two points captions")
        << add("/elements/5/role", "pointsCaption")
        << QStringList{u"elements[5].role : « pointsCaption » est déjà le rôle de elements[3]"_s};
    QTest::newRow("a label as the finish button")
        << add("/elements/5/role", "finishButton")
        << QStringList{
               u"elements[5].role : « finishButton » est le rôle d'un button, pas d'un label"_s};
    QTest::newRow("a button with no role")
        << without("/elements/8/role")
        << QStringList{u"elements[8].role : ce champ manque"_s,
                       u"elements : aucun élément n'a le rôle « finishButton »"_s};

    // Boxes.
    QTest::newRow("a box with no full-credit answer")
        << with("/boxes/1/full", Json::array())
        << QStringList{u"boxes[1].full : il faut au moins une réponse juste"_s};
    QTest::newRow("an answer of spaces only")
        << with("/boxes/1/full/0", "   ")
        << QStringList{u"boxes[1].full[0] : rien que des espaces"_s};
    QTest::newRow("an answer over two lines")
        << with("/boxes/1/full/0", "ti\nge")
        << QStringList{
               u"boxes[1].full[0] : contient un caractère de contrôle (un saut de ligne, une "
               u"tabulation…)"_s};
    QTest::newRow("an answer in both lists, in another case")
        << with("/boxes/0/half/0", "PÉTALE")
        << QStringList{
               u"boxes[0].half[0] : « PÉTALE » est déjà une réponse acceptée dans cette case"_s};
    QTest::newRow("a box on a line")
        << with("/boxes/1/element", "trait")
        << QStringList{u"boxes[1].element : « trait » est un line, pas un answerBox"_s,
                       u"elements[7] : la case de réponse « tige » n'a pas d'entrée dans boxes"_s};
    QTest::newRow("a box on no element")
        << with("/boxes/1/element", "racine")
        << QStringList{u"boxes[1].element : aucun élément ne s'appelle « racine »"_s,
                       u"elements[7] : la case de réponse « tige » n'a pas d'entrée dans boxes"_s};
    QTest::newRow("two entries for one box")
        << with("/boxes/1/element", "pétale")
        << QStringList{u"boxes[1].element : « pétale » a déjà son entrée, boxes[0]"_s,
                       u"elements[7] : la case de réponse « tige » n'a pas d'entrée dans boxes"_s};

    // Arrows.
    QTest::newRow("an initial direction the arrow lacks")
        << with("/arrows/0/initial", "nord")
        << QStringList{
               u"arrows[0].initial : « nord » n'est aucune des directions de cette flèche"_s};
    QTest::newRow("a scoring direction the arrow lacks")
        << with("/arrows/0/scoring", "Haut")
        << QStringList{
               u"arrows[0].scoring : « Haut » n'est aucune des directions de cette flèche"_s};
    QTest::newRow("one keyword for two directions")
        << with("/arrows/0/directions/2/keyword", "haut")
        << QStringList{u"arrows[0].directions[2].keyword : « haut » est donné deux fois"_s};
    QTest::newRow("an arrow with one direction")
        << with("/arrows/0/directions",
                Json::array({small_exercise()["arrows"][0]["directions"][0]}))
        << QStringList{u"arrows[0].directions : il faut au moins 2 directions"_s};
    QTest::newRow("an arrow element with no entry")
        << with("/arrows", Json::array())
        << QStringList{u"elements[1] : la flèche « sève » n'a pas d'entrée dans arrows"_s};

    // Marking and tab order.
    QTest::newRow("a scale below what the exercise gives")
        << with("/marking/scale", 2)
        << QStringList{
               u"marking.scale : 2 est moins que les 3 points que l'exercice peut donner"_s};
    QTest::newRow("a points caption without the points")
        << with("/marking/pointsCaption", "sur {scale}")
        << QStringList{u"marking.pointsCaption : ne dit nulle part {points}"_s};
    QTest::newRow("a word between braces that means nothing")
        << with("/marking/markCaption", "{mark} / {note}")
        << QStringList{u"marking.markCaption : une accolade ne peut ouvrir que {points}, {scale}, "
                       u"{mark} ou "
                       u"{outOf}"_s};
    QTest::newRow("a choice of words by the points, taken")
        << with("/marking/pointsCaption", "{points} {point|points} sur {scale}") << QStringList{};
    QTest::newRow("a tab stop on no element")
        << with("/tabOrder/1", "tiges")
        << QStringList{u"tabOrder[1] : aucun élément ne s'appelle « tiges »"_s,
                       u"tabOrder : laisse de côté « tige », que le clavier doit atteindre"_s};
    QTest::newRow("a tab stop on a label")
        << add("/tabOrder/-", "points")
        << QStringList{
               u"tabOrder[4] : « points » est un label, qui ne prend pas le focus du clavier"_s};
    QTest::newRow("the button left out of the tab order")
        << without("/tabOrder/3")
        << QStringList{u"tabOrder : laisse de côté « fini », que le clavier doit atteindre"_s};
    QTest::newRow("a box twice in the tab order")
        << add("/tabOrder/-", "tige")
        << QStringList{u"tabOrder[4] : « tige » est déjà dans l'ordre de tabulation"_s};

    // Limits, and the largest files within them.
    QTest::newRow("201 accepted answers")
        << with("/boxes/1/full", numbered_texts(201))
        << QStringList{u"boxes[1].full : 201 réponses justes, au-delà du maximum de 200"_s};
    QTest::newRow("201 accepted answers in two lists")
        << QByteArray::fromStdString(
               Json::array(
                   {{{"op", "replace"}, {"path", "/boxes/1/full"}, {"value", numbered_texts(101)}},
                    {{"op", "replace"},
                     {"path", "/boxes/1/half"},
                     {"value", numbered_texts(100, 6)}}})
                   .dump())
        << QStringList{u"boxes[1] : 201 réponses acceptées, au-delà du maximum de 200"_s};
    QTest::newRow("an answer of 201 characters")
        << with("/boxes/1/full/0", std::string(201, 'a'))
        << QStringList{u"boxes[1].full[0] : 201 caractères, au-delà du maximum de 200"_s};
    QTest::newRow("an answer of 200 characters")
        << with("/boxes/1/full/0", std::string(200, 'a')) << QStringList{};
    QTest::newRow("a name of 65 characters")
        << with("/elements/2/name", std::string(65, 'n'))
        << QStringList{u"elements[2].name : 65 caractères, au-delà du maximum de 64"_s};
    QTest::newRow("9 directions")
        << with("/arrows/0/directions", copies(small_exercise()["arrows"][0]["directions"][0], 9))
        << QStringList{u"arrows[0].directions : 9 directions, au-delà du maximum de 8"_s};
    QTest::newRow("101 boxes")
        << with("/boxes", copies(small_exercise()["boxes"][1], 101))
        << QStringList{u"boxes : 101 cases, au-delà du maximum de 100"_s,
                       u"elements[6] : la case de réponse « pétale » n'a pas d'entrée dans boxes"_s,
                       u"elements[7] : la case de réponse « tige » n'a pas d'entrée dans boxes"_s};
    QTest::newRow("51 arrows")
        << with("/arrows", copies(small_exercise()["arrows"][0], 51))
        << QStringList{u"arrows : 51 flèches, au-delà du maximum de 50"_s,
                       u"elements[1] : la flèche « sève » n'a pas d'entrée dans arrows"_s};
    QTest::newRow("501 elements") << with("/elements", copies(small_exercise()["elements"][2], 501))
                                  << QStringList{
                                         u"elements : 501 éléments, au-delà du maximum de 500"_s};
    QTest::newRow("101 pictures") << with("/pictures", numbered_texts(101))
                                  << QStringList{
                                         u"pictures : 101 images, au-delà du maximum de 100"_s};
    QTest::newRow("16 levels of nesting")
        << add("/extra", nested_arrays(15)) << QStringList{u"extra : ce champ n'existe pas ici"_s};
    QTest::newRow("17 levels of nesting")
        << add("/extra", nested_arrays(16))
        << QStringList{u"extra[0][0][0][0][0][0][0][0][0][0][0][0][0][0] : plus de 16 niveaux de "
                       u"listes et d'objets imbriqués"_s};
}

void TestExerciseLoader::faultyFile()
{
    QFETCH(QByteArray, patch);
    QFETCH(QStringList, errors);

    const std::string text = small_exercise().patch(Json::parse(patch.toStdString())).dump(2);
    const exercise::Loaded loaded = load(text);
    QCOMPARE(error_texts(loaded), errors);
    QCOMPARE(bool(loaded.exercise), errors.isEmpty());
}

void TestExerciseLoader::faultyText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("errors");

    QTest::newRow("nothing") << QByteArray() << QStringList{u"le fichier est vide"_s};
    QTest::newRow("blank lines") << QByteArray(" \r\n\t\n")
                                 << QStringList{u"le fichier est vide"_s};
    QTest::newRow("a comma before a closing brace")
        << QByteArray("{\n  \"format\": 1,\n}")
        << QStringList{u"le texte n'est pas du JSON correct à la ligne 3, colonne 1 (syntax error "
                       u"while parsing object key - unexpected '}'; expected string literal)"_s};
    // Each by the offset of its first bad byte, in a text or between values.
    const auto notUtf8 = [](int offset) {
        return QStringList{u"le fichier n'est pas en UTF-8 : l'octet à la position %1 (en comptant "
                           u"depuis 0) n'en est pas"_s.arg(offset)};
    };
    QTest::newRow("a Latin-1 letter") << QByteArray("{\"title\": \"caf\xE9\"}") << notUtf8(14);
    QTest::newRow("a byte past a value") << QByteArray("{}\xFF") << notUtf8(2);
    QTest::newRow("an overlong slash") << QByteArray("{\"a\xC0\xAF\": 1}") << notUtf8(3);
    QTest::newRow("an overlong of three bytes")
        << QByteArray("{\"\xE0\x80\xAF\": 1}") << notUtf8(2);
    QTest::newRow("a surrogate") << QByteArray("{\"\xED\xA0\x80\": 1}") << notUtf8(2);
    QTest::newRow("past U+10FFFF") << QByteArray("{\"\xF4\x90\x80\x80\": 1}") << notUtf8(2);
    QTest::newRow("a sequence cut short at the end") << QByteArray("{}\xE2\x82") << notUtf8(2);
    QTest::newRow("a continuation byte alone") << QByteArray("{\"\x80\"}") << notUtf8(2);
    // A byte order mark is UTF-8: the file reads as without it.
    QTest::newRow("a byte order mark")
        << QByteArray::fromStdString("\xEF\xBB\xBF" + small_exercise_text()) << QStringList{};
    QTest::newRow("a byte order mark alone")
        << QByteArray("\xEF\xBB\xBF")
        << QStringList{u"le texte n'est pas du JSON correct à la "
                       u"ligne 1, colonne 4 (syntax error "
                       u"while parsing value - unexpected end "
                       u"of input; expected '[', '{', or a "
                       u"literal)"_s};
    QTest::newRow("a field given twice") << QByteArray(R"({"format": 1, "format": 1})")
                                         << QStringList{u"« format » est donné deux fois"_s};
    QTest::newRow("a nested field given twice")
        << QByteArray(R"({"elements": [{}, {"name": "a", "name": "b"}]})")
        << QStringList{u"elements[1] : « name » est donné deux fois"_s};
    QTest::newRow("a list instead of an exercise")
        << QByteArray("[]")
        << QStringList{u"le fichier ne contient pas d'exercice : un objet { } est attendu"_s};
    QTest::newRow("more than 16 MiB")
        << QByteArray::fromStdString(small_exercise_text() + std::string(16 << 20, ' '))
        << QStringList{u"le fichier fait %1 octets, au-delà du maximum de 16777216"_s.arg(
               small_exercise_text().size() + (16 << 20))};
    QTest::newRow("16 MiB") << QByteArray::fromStdString(
        small_exercise_text() + std::string((16 << 20) - small_exercise_text().size(), ' '))
                            << QStringList{};
}

void TestExerciseLoader::faultyText()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, errors);

    const exercise::Loaded loaded = load(text.toStdString());
    QCOMPARE(error_texts(loaded), errors);
    QCOMPARE(bool(loaded.exercise), errors.isEmpty());
}

void TestExerciseLoader::filesBesideIt_data()
{
    QTest::addColumn<QStringList>("pictures");
    QTest::addColumn<qsizetype>("largestPicture");
    QTest::addColumn<QStringList>("errors");

    const QStringList all{u"fleur.svg"_s, u"haut.svg"_s, u"bas.svg"_s, u"droite.svg"_s};
    QTest::newRow("every picture") << all << qsizetype(100) << QStringList{};
    QTest::newRow("a picture of 4 MiB") << all << qsizetype(4 << 20) << QStringList{};
    QTest::newRow("a picture missing")
        << QStringList{u"fleur.svg"_s, u"haut.svg"_s, u"droite.svg"_s} << qsizetype(100)
        << QStringList{u"pictures[2] : « bas.svg » n'est pas à côté du fichier d'exercice"_s};
    QTest::newRow("a picture over 4 MiB")
        << all << qsizetype((4 << 20) + 1)
        << QStringList{
               u"pictures[0] : « fleur.svg » fait 4194305 octets, au-delà du maximum de 4194304"_s};
}

void TestExerciseLoader::filesBesideIt()
{
    QFETCH(QStringList, pictures);
    QFETCH(qsizetype, largestPicture);
    QFETCH(QStringList, errors);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(write_file(folder.filePath(u"fleur.json"_s),
                       QByteArray::fromStdString(small_exercise_text())));
    for (const QString &picture : pictures) {
        const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
        QVERIFY(write_file(folder.filePath(picture), picture == u"fleur.svg"_s
                                                         ? svg.leftJustified(largestPicture, ' ')
                                                         : svg));
    }

    const exercise::Loaded loaded =
        exercise::load_exercise_file(folder.filePath(u"fleur.json"_s).toStdString());
    QCOMPARE(error_texts(loaded), errors);
    QCOMPARE(bool(loaded.exercise), errors.isEmpty());
}

// How fleur.svg lies beside the exercise file, in a folder that also holds dessins/ and sits
// beside a folder ailleurs/ with a secret.svg of its own.
enum class Beside {
    File,
    LinkInside,
    LinkOutside,
    LinkToSystem,
    DanglingLink,
    Folder,
    Pipe,
    LinkToFolder,
    NotSvg
};
Q_DECLARE_METATYPE(Beside)

void TestExerciseLoader::picturesStayInTheFolder_data()
{
    QTest::addColumn<Beside>("beside");
    QTest::addColumn<QString>("error");
    const QString outside =
        u"pictures[0] : « fleur.svg » mène hors du dossier de l'exercice : seul "
        u"un fichier de ce dossier est lu"_s;
    const QString notAFile = u"pictures[0] : « fleur.svg » n'est pas un fichier ordinaire"_s;
    QTest::newRow("a file") << Beside::File << QString();
    QTest::newRow("a link to a file of the folder") << Beside::LinkInside << QString();
    QTest::newRow("a link out of the folder") << Beside::LinkOutside << outside;
    QTest::newRow("a link to a file elsewhere on the machine") << Beside::LinkToSystem << outside;
    QTest::newRow("a link to nothing")
        << Beside::DanglingLink
        << u"pictures[0] : « fleur.svg » n'est pas à côté du fichier d'exercice"_s;
    QTest::newRow("a folder") << Beside::Folder << notAFile;
#ifndef _WIN32
    QTest::newRow("a named pipe, which would never end") << Beside::Pipe << notAFile;
#endif
    QTest::newRow("a link to the folder itself") << Beside::LinkToFolder << notAFile;
    QTest::newRow("not an SVG")
        << Beside::NotSvg
        << u"pictures[0] : « fleur.svg » n'est pas une image SVG, comme son nom le dit"_s;
}

void TestExerciseLoader::picturesStayInTheFolder()
{
    QFETCH(Beside, beside);
    QFETCH(QString, error);
    namespace fs = std::filesystem;

    QTemporaryDir top;
    QVERIFY(top.isValid());
    const fs::path folder = fs::path(top.path().toStdString()) / "exercice";
    fs::create_directories(folder / "dessins");
    fs::create_directories(fs::path(top.path().toStdString()) / "ailleurs");
    QVERIFY(write_file(top.filePath(u"exercice/fleur.json"_s),
                       QByteArray::fromStdString(small_exercise_text())));
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"/>";
    for (const char *const name : {"haut.svg", "bas.svg", "droite.svg", "dessins/fleur.svg"})
        QVERIFY(write_file(QString::fromStdString((folder / name).string()), svg));
    QVERIFY(write_file(top.filePath(u"ailleurs/secret.svg"_s), "<svg>secret</svg>"));

    const fs::path picture = folder / "fleur.svg";
    std::error_code failure;
    switch (beside) {
    case Beside::File:
        QVERIFY(write_file(QString::fromStdString(picture.string()), svg));
        break;
    case Beside::LinkInside:
        fs::create_symlink("dessins/fleur.svg", picture, failure);
        break;
    case Beside::LinkOutside:
        fs::create_symlink("../ailleurs/secret.svg", picture, failure);
        break;
    case Beside::LinkToSystem:
        fs::create_symlink(EXERCISE_SEEDS_DIR "/small.json", picture, failure);
        break;
    case Beside::DanglingLink:
        fs::create_symlink("dessins/nulle-part.svg", picture, failure);
        break;
    case Beside::Folder:
        fs::create_directory(picture);
        break;
    case Beside::Pipe:
#ifndef _WIN32
        QCOMPARE(mkfifo(picture.c_str(), 0600), 0);
#endif
        break;
    case Beside::LinkToFolder:
        fs::create_directory_symlink(".", picture, failure);
        break;
    case Beside::NotSvg:
        QVERIFY(write_file(QString::fromStdString(picture.string()), "\x89PNG\r\n\x1A\n"));
        break;
    }
    if (failure)
        QSKIP("no symbolic links here");

    const exercise::Loaded loaded = exercise::load_exercise_file(folder / "fleur.json");
    QCOMPARE(error_texts(loaded), error.isEmpty() ? QStringList() : QStringList{error});
    QCOMPARE(bool(loaded.exercise), error.isEmpty());
    if (!loaded.exercise)
        return;
    // Every picture beside the file, read: the one shown is the link's target.
    QCOMPARE(loaded.exercise->besidePictures.size(), std::size_t(4));
    QCOMPARE(QByteArray::fromStdString(loaded.exercise->besidePictures.at(u"fleur.svg")), svg);
}

namespace {

const QByteArray png = QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(40, 'p');
const QByteArray jpeg = QByteArray("\xFF\xD8\xFF\xE0", 4) + QByteArray(40, 'j');
const QByteArray webp = QByteArray("RIFF\x20\0\0\0WEBPVP8 ", 16) + QByteArray(40, 'w');
const QByteArray svg = "\xEF\xBB\xBF\n  <svg xmlns=\"http://www.w3.org/2000/svg\"/>";

// The small exercise with its flower drawn by a picture the file carries.
QByteArray carrying(const QString &name, const Json &carried)
{
    const Json changes = Json::array(
        {{{"op", "add"}, {"path", "/pictures/-"}, {"value", name.toStdString()}},
         {{"op", "replace"}, {"path", "/elements/0/picture"}, {"value", name.toStdString()}},
         {{"op", "add"}, {"path", "/pictureFiles"}, {"value", carried}}});
    return QByteArray::fromStdString(changes.dump());
}

std::string base64(const QByteArray &bytes)
{
    return bytes.toBase64().toStdString();
}

} // namespace

void TestExerciseLoader::carriedPictures_data()
{
    QTest::addColumn<QByteArray>("patch");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes"); // what the exercise holds for that picture
    QTest::addColumn<QStringList>("errors");

    for (const auto &[name, bytes] : {std::pair{u"fleur.png"_s, png},
                                      {u"fleur.jpg"_s, jpeg},
                                      {u"fleur.jpeg"_s, jpeg},
                                      {u"fleur.webp"_s, webp},
                                      {u"rose.svg"_s, svg}})
        QTest::newRow(qPrintable(name)) << carrying(name, {{name.toStdString(), base64(bytes)}})
                                        << name << bytes << QStringList{};
    // Every length of the last group of four.
    for (const QByteArray &bytes : {png + "a", png + "ab", png + "abc"})
        QTest::newRow(qPrintable(u"padding of %1"_s.arg(bytes.size() % 3)))
            << carrying(u"fleur.png"_s, {{"fleur.png", base64(bytes)}}) << u"fleur.png"_s << bytes
            << QStringList{};

    QTest::newRow("a PNG not carried")
        << carrying(u"fleur.png"_s, Json::object()) << QString() << QByteArray()
        << QStringList{
               u"pictures[4] : « fleur.png » n'est pas un SVG : le fichier doit le porter dans "
               u"pictureFiles, il ne peut pas être à côté du fichier d'exercice"_s};
    QTest::newRow("a picture carried but not listed")
        << carrying(u"fleur.png"_s, {{"fleur.png", base64(png)}, {"rose.png", base64(png)}})
        << QString() << QByteArray()
        << QStringList{u"pictureFiles.rose.png : « rose.png » n'est pas dans pictures"_s};
    QTest::newRow("not a text") << carrying(u"fleur.png"_s, {{"fleur.png", 12}}) << QString()
                                << QByteArray()
                                << QStringList{u"pictureFiles.fleur.png : les octets de l'image "
                                               u"en base64, un texte entre guillemets, sont "
                                               u"attendus"_s};
    const QString notBase64 =
        u"pictureFiles.fleur.png : ce n'est pas du base64 (A-Z, a-z, 0-9, + et /, "
        u"complété par des =, rien d'autre)"_s;
    QTest::newRow("a data: address")
        << carrying(u"fleur.png"_s, {{"fleur.png", "data:image/png;base64,iVBO"}}) << QString()
        << QByteArray() << QStringList{notBase64};
    // A line break inside the text, put in by hand: GCC 12 at -O3 warns falsely (-Wrestrict) on
    // inserting a string literal.
    std::string brokenLine = base64(png);
    brokenLine.insert(brokenLine.begin() + 8, '\n');
    QTest::newRow("lines in the base64") << carrying(u"fleur.png"_s, {{"fleur.png", brokenLine}})
                                         << QString() << QByteArray() << QStringList{notBase64};
    QTest::newRow("padding inside") << carrying(u"fleur.png"_s, {{"fleur.png", "iV==iVBO"}})
                                    << QString() << QByteArray() << QStringList{notBase64};
    QTest::newRow("a JPEG named .png")
        << carrying(u"fleur.png"_s, {{"fleur.png", base64(jpeg)}}) << QString() << QByteArray()
        << QStringList{
               u"pictureFiles.fleur.png : ce n'est pas une image png, comme son nom le dit"_s};
    QTest::newRow("a PNG named .svg")
        << carrying(u"rose.svg"_s, {{"rose.svg", base64(png)}}) << QString() << QByteArray()
        << QStringList{
               u"pictureFiles.rose.svg : ce n'est pas une image svg+xml, comme son nom le dit"_s};
    QTest::newRow("a picture over 4 MiB")
        << carrying(u"fleur.png"_s, {{"fleur.png", base64(png.leftJustified((4 << 20) + 1, 'x'))}})
        << QString() << QByteArray()
        << QStringList{u"pictureFiles.fleur.png : l'image fait 4194305 octets, au-delà du maximum "
                       u"de 4194304"_s};
    const std::string threeMiB = base64(png.leftJustified(3 << 20, 'x'));
    QTest::newRow("pictures over 8 MiB together")
        << QByteArray::fromStdString(
               Json::array(
                   {{{"op", "replace"},
                     {"path", "/pictures"},
                     {"value",
                      {"fleur.svg", "haut.svg", "bas.svg", "droite.svg", "a.png", "b.png",
                       "c.png"}}},
                    {{"op", "add"},
                     {"path", "/pictureFiles"},
                     {"value", {{"a.png", threeMiB}, {"b.png", threeMiB}, {"c.png", threeMiB}}}}})
                   .dump())
        << QString() << QByteArray()
        << QStringList{u"pictureFiles.c.png : les images portées font ensemble 9437184 octets, "
                       u"au-delà du maximum de 8388608"_s};
}

void TestExerciseLoader::carriedPictures()
{
    QFETCH(QByteArray, patch);
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, errors);

    const exercise::Loaded loaded =
        load(small_exercise().patch(Json::parse(patch.toStdString())).dump());
    QCOMPARE(error_texts(loaded), errors);
    if (!errors.isEmpty())
        return;
    QCOMPARE(loaded.exercise->pictureFiles.size(), 1u);
    const auto carried = loaded.exercise->pictureFiles.find(name.toStdU16String());
    QVERIFY(carried != loaded.exercise->pictureFiles.end());
    QCOMPARE(QByteArray::fromStdString(carried->second), bytes);
}

// Only the SVGs beside the file are looked for there.
void TestExerciseLoader::carriedPictureIsNotLookedForBesideIt()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const Json text = small_exercise().patch(
        Json::parse(carrying(u"fleur.png"_s, {{"fleur.png", base64(png)}}).toStdString()));
    QVERIFY(write_file(folder.filePath(u"fleur.json"_s), QByteArray::fromStdString(text.dump())));
    for (const QString &picture : {u"fleur.svg"_s, u"haut.svg"_s, u"bas.svg"_s, u"droite.svg"_s})
        QVERIFY(write_file(folder.filePath(picture), svg));

    const exercise::Loaded loaded =
        exercise::load_exercise_file(folder.filePath(u"fleur.json"_s).toStdString());
    QCOMPARE(error_texts(loaded), QStringList());
    QCOMPARE(QByteArray::fromStdString(loaded.exercise->pictureFiles.at(u"fleur.png")), png);
}

// The table of sentences: every fault has one, each different, each to follow its place
// ("boxes[3].full : ..."), its blanks %1, %2... numbered without a gap and filled in order.
void TestExerciseLoader::everyFaultHasItsSentence()
{
    QSet<QString> seen;
    int faults = 0;
    for (;; ++faults) {
        const auto fault = exercise::Fault(faults);
        const std::string_view sentence = exercise::sentence(fault);
        if (sentence.empty())
            break;
        const QString text = QString::fromUtf8(sentence.data(), qsizetype(sentence.size()));
        QVERIFY2(!seen.contains(text), qPrintable(text));
        seen << text;
        QVERIFY2(!text.front().isUpper() && !text.endsWith(u'.') && text.trimmed() == text,
                 qPrintable(text));
        int blanks = 0;
        while (text.contains(u"%"_s + QString::number(blanks + 1)))
            ++blanks;
        QVERIFY2(!text.contains(u"%"_s + QString::number(blanks + 2)), qPrintable(text));
        const std::string said = exercise::say(fault, {"<1>", "<2>", "<3>"});
        QVERIFY2(!QString::fromStdString(said).contains(QRegularExpression(u"%[1-9]"_s)),
                 said.c_str());
        for (int blank = 1; blank <= blanks; ++blank)
            QVERIFY(said.find('<' + std::to_string(blank) + '>') != std::string::npos);
        QVERIFY(said.find('<' + std::to_string(blanks + 1) + '>') == std::string::npos);
    }
    QVERIFY(faults > int(exercise::Fault::ExerciseMissing));
}

void TestExerciseLoader::utf8Decoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    const QString bad = u"\uFFFD"_s;
    QTest::newRow("ASCII") << "a/b"_ba << u"a/b"_s;
    QTest::newRow("two bytes") << "c\xC5\x93ur"_ba << u"cœur"_s;
    QTest::newRow("three bytes") << "\xE2\x86\x91"_ba << u"↑"_s;
    QTest::newRow("four bytes") << "\xF0\x9F\xAB\x80"_ba << u"\U0001FAC0"_s;
    QTest::newRow("the last code point") << "\xF4\x8F\xBF\xBF"_ba << u"\U0010FFFF"_s;
    QTest::newRow("a byte order mark") << "\xEF\xBB\xBF"
                                          "a"_ba
                                       << u"\uFEFFa"_s;
    QTest::newRow("U+FFFD itself") << "\xEF\xBF\xBD"_ba << bad;

    QTest::newRow("overlong, two bytes") << "a\xC0\xAF"
                                            "b"_ba
                                         << u"a"_s + bad + u"b"_s;
    QTest::newRow("overlong, three bytes") << "a\xE0\x80\xAF"
                                              "b"_ba
                                           << u"a"_s + bad + u"b"_s;
    QTest::newRow("overlong, four bytes") << "a\xF0\x80\x80\xAF"
                                             "b"_ba
                                          << u"a"_s + bad + u"b"_s;
    QTest::newRow("overlong NUL") << "\xC0\x80"_ba << bad;
    QTest::newRow("a high surrogate") << "\xED\xA0\x80"_ba << bad;
    QTest::newRow("a low surrogate") << "\xED\xBF\xBF"_ba << bad;
    QTest::newRow("a surrogate pair in UTF-8") << "\xED\xA0\xBD\xED\xB8\x80"_ba << bad + bad;
    QTest::newRow("past U+10FFFF") << "\xF4\x90\x80\x80"_ba << bad;
    QTest::newRow("a lead past F4") << "\xF5\x80\x80\x80"_ba << bad;
    QTest::newRow("bytes no UTF-8 has") << "\xFE\xFF"
                                           "a"_ba
                                        << bad + bad + u"a"_s;
    QTest::newRow("a lone continuation byte") << "a\x80"
                                                 "b"_ba
                                              << u"a"_s + bad + u"b"_s;
    QTest::newRow("a sequence cut short") << "\xE2\x86"
                                             "a"_ba
                                          << bad + u"a"_s;
    QTest::newRow("a sequence cut by the end") << "a\xF0\x9F\xAB"_ba << u"a"_s + bad;
    QTest::newRow("Latin-1") << "caf\xE9"_ba << u"caf"_s + bad;
}

// A malformed sequence becomes U+FFFD, never a character it was not, nor bytes read past.
void TestExerciseLoader::utf8Decoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QCOMPARE(qs(exercise::utf16(bytes.toStdString())), text);
}

QTEST_APPLESS_MAIN(TestExerciseLoader)
#include "tst_exerciseloader.moc"
