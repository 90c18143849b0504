#include "qtext.h"
#include "rules/uppercase.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The rules upper-case from a table written from Qt 6.4's QString::toUpper (Unicode 14): the
// desktop edition marked answers with that Qt, and every edition must mark them the same way.
class TestUpperCase : public QObject
{
    Q_OBJECT

private slots:
    void everyCodePointAsQt();
    void textsAsQt_data();
    void textsAsQt();
};

void TestUpperCase::everyCodePointAsQt()
{
    // A newer Qt knows letters that Unicode 14 did not have yet; those it may upper-case alone.
    const bool newerUnicode = QChar::currentUnicodeVersion() > QChar::Unicode_14_0;
    int compared = 0;
    int differences = 0;
    for (char32_t code = 0; code <= 0x10FFFF; ++code) {
        if (code >= 0xD800 && code <= 0xDFFF)
            continue;
        if (newerUnicode) {
            const QChar::UnicodeVersion since = QChar::unicodeVersion(code);
            if (since == QChar::Unicode_Unassigned || since > QChar::Unicode_14_0)
                continue;
        }
        // QChar::fromUcs4 keeps U+FFFE, which QString::fromUcs4 takes for a byte order mark.
        const QString text = QStringView(QChar::fromUcs4(code)).toString();
        std::u16string ours;
        rules::append_upper_case(code, ours);
        ++compared;
        if (qs(ours) != text.toUpper() && ++differences <= 10)
            qWarning("U+%04X: rules give %s, Qt gives %s", unsigned(code), qPrintable(qs(ours)),
                     qPrintable(text.toUpper()));
    }
    qInfo("%d code points compared with Qt %s", compared, qVersion());
    QCOMPARE(differences, 0);
    QVERIFY(compared > 280000);
}

void TestUpperCase::textsAsQt_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("French") << u"le ventricule gauche, l'artère, l'œsophage, où, ça"_s;
    QTest::newRow("letters becoming several") << u"straße ŉ ǰ ﬃ ΐ և ᾳ"_s;
    QTest::newRow("beyond 16 bits") << u"\U00010428\U0001E922\U0001F600"_s;
    QTest::newRow("lone surrogates") << u"a"_s + QChar(0xD800) + u"b"_s + QChar(0xDC00) + u"c"_s;
    QTest::newRow("reversed pair") << QString(QChar(0xDC00)) + QChar(0xD800);
    QTest::newRow("NUL") << QString(3, u'\0') + u"aorte"_s;
    QTest::newRow("lone surrogate before the first change") << u"A"_s + QChar(0xD800) + u"b"_s;
    QTest::newRow("high surrogates at the end") << u"a"_s + QChar(0xDC00) + QChar(0xD800);
    QTest::newRow("high surrogate at the end, after growing")
        << u"ﬃ"_s + QChar(0xD800) + QChar(0xD800);
    QTest::newRow("pair changing its second half, then a high surrogate")
        << u"\U00010428"_s + QChar(0xD800);
}

void TestUpperCase::textsAsQt()
{
    QFETCH(QString, text);
    // On a temporary, as the marking upper-cased: Qt then works in place, which treats high
    // surrogates at the end differently once a character has grown.
    QCOMPARE(qs(rules::to_upper(view(text))), QString(text).toUpper());
}

QTEST_APPLESS_MAIN(TestUpperCase)
#include "tst_uppercase.moc"
