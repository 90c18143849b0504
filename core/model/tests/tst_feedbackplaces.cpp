// Where what follows the marking goes: for the heart with the marks and three tips (its right-hand
// column is too crowded for a note under every box), and for the tests' flower, each mark, note and
// right direction lies inside the window and over no box, arrow, button or label (the title
// included), nor over another of them; a mark lies beside its box.
#include "model/exerciseloader.h"
#include "model/feedbackplaces.h"

#include <QTest>

namespace {

bool overlap(const exercise::Rect &a, const exercise::Rect &b)
{
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height
           && b.top < a.top + a.height;
}

QByteArray shown(const exercise::Rect &place)
{
    return QByteArray::number(place.left) + ',' + QByteArray::number(place.top) + ' '
           + QByteArray::number(place.width) + 'x' + QByteArray::number(place.height);
}

exercise::Exercise loaded(const char *file)
{
    exercise::Loaded result = exercise::load_exercise_file(file);
    if (!result.exercise)
        qFatal("%s does not load", file);
    return *result.exercise;
}

} // namespace

class TestFeedbackPlaces : public QObject
{
    Q_OBJECT

private slots:
    void placesAreFree_data();
    void placesAreFree();
};

void TestFeedbackPlaces::placesAreFree_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("the heart, marks and tips") << QStringLiteral("heart");
    QTest::newRow("the heart, all on, a tip for every box") << QStringLiteral("heart, all on");
    QTest::newRow("the flower") << QStringLiteral("flower");
}

void TestFeedbackPlaces::placesAreFree()
{
    QFETCH(QString, which);
    exercise::Exercise exercise =
        which.startsWith(u"heart") ? loaded(HEART_EXERCISE_FILE) : loaded(FLOWER_EXERCISE_FILE);
    if (which == u"heart, all on") {
        // Every box wrong: each shows its correction and its tip.
        exercise.afterMarking = {true, true, true};
        exercise.tips.assign(exercise.boxElements.size(), u"Le sang arrive dans l'oreillette");
    }
    if (which == u"heart") {
        exercise.afterMarking = {true, false, false};
        // Tips as a teacher would write them, on each side of the diagram.
        exercise.tips[2] = u"Le sang arrive dans l'oreillette";
        exercise.tips[6] = u"Le sang des poumons y arrive";
        exercise.tips[4] = u"La paroi du cœur";
    }
    const exercise::FeedbackPlaces places = exercise::feedback_places(exercise);
    QCOMPARE(places.boxMarks.size(), exercise.boxElements.size());
    QCOMPARE(places.notes.size(), exercise.boxElements.size());
    QCOMPARE(places.arrowMarks.size(), exercise.arrowElements.size());

    std::vector<exercise::Rect> fixed;
    for (const exercise::Element &element : exercise.elements)
        if (element.kind == exercise::Kind::AnswerBox || element.kind == exercise::Kind::Button
            || element.kind == exercise::Kind::Arrow || element.kind == exercise::Kind::Label)
            fixed.push_back(element.rect);
    std::vector<exercise::Rect> placed;
    for (const auto *list : {&places.boxMarks, &places.arrowMarks, &places.notes})
        placed.insert(placed.end(), list->begin(), list->end());
    for (std::size_t at = 0; at < placed.size(); ++at) {
        const exercise::Rect &place = placed[at];
        QVERIFY2(place.left >= 0 && place.top >= 0 && place.left + place.width <= exercise.width
                     && place.top + place.height <= exercise.height,
                 shown(place));
        for (const exercise::Rect &other : fixed)
            QVERIFY2(!overlap(place, other), shown(place) + " over " + shown(other));
        for (std::size_t before = 0; before < at; ++before)
            QVERIFY2(!overlap(place, placed[before]),
                     shown(place) + " over " + shown(placed[before]));
    }
    // A box's mark at its side, level with it.
    for (std::size_t box = 0; box < exercise.boxElements.size(); ++box) {
        const exercise::Rect &rect = exercise.elements[exercise.boxElements[box]].rect;
        const exercise::Rect &mark = places.boxMarks[box];
        QVERIFY(mark.top >= rect.top && mark.top + mark.height <= rect.top + rect.height);
        QVERIFY(mark.left >= rect.left + rect.width || mark.left + mark.width <= rect.left);
    }
}

QTEST_APPLESS_MAIN(TestFeedbackPlaces)
#include "tst_feedbackplaces.moc"
