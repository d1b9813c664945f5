// What each character of a formula is, for colouring the text as it is typed.
#include <formula/tokens.h>

#include <QTest>

// Each row gives a formula, its separator and quote, and the kind the tokenizer must give each of
// its characters, one letter per character.
class TestTokens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tokens_data();
    void tokens();
};

void TestTokens::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("quote");
    // One letter a character: . plain, F name, S separator, Q quoted, a digit the depth
    // of a parenthesis, U a parenthesis without partner, O quoted text never closed.
    QTest::addColumn<QString>("kinds");

    // Of the separator ", " only the comma is marked S; the blank after it stays plain, as does
    // every argument.
    QTest::newRow("a call") << "Iif(a, b)"
                            << ", "
                            << "\""
                            << "FFF0.S..0";
    // The name is matched whatever its case and with a blank before its parenthesis; the inner
    // call's parentheses get depth 1, and its comma with no blank after it is still S.
    QTest::newRow("nested, any case, blanks before the parenthesis") << "IIF (a, iif(b,c))"
                                                                     << ", "
                                                                     << "\""
                                                                     << "FFF.0.S.FFF1.S.10";
    QTest::newRow("quoted separators and parentheses are quoted text") << "Iif(a, \"x, (y\")"
                                                                       << ", "
                                                                       << "\""
                                                                       << "FFF0.S.QQQQQQQ0";
    QTest::newRow("a doubled quote stays inside") << "Iif(\"a\"\"b\", c)"
                                                  << ", "
                                                  << "\""
                                                  << "FFF0QQQQQQS..0";
    // The comma inside Mid's parentheses, at depth 1, stays plain: only commas directly inside an
    // Iif's own parentheses are S.
    QTest::newRow("a separator inside another function's parentheses") << "Iif(Mid(a, 1), b)"
                                                                       << ", "
                                                                       << "\""
                                                                       << "FFF0...1....1S..0";
    // Letters before Iif make it part of another word, and with no call found the comma is plain
    // too, while parentheses still get depths.
    QTest::newRow("the name only as a whole word") << "MyIif(a, b)"
                                                   << ", "
                                                   << "\""
                                                   << ".....0....0";
    QTest::newRow("after a dot or an underscore it is part of a longer name") << "NB.SI(a;b)"
                                                                              << ";"
                                                                              << "\""
                                                                              << ".....0...0";
    // The second ')' after c has no partner and is marked U; the blank and x after it stay plain.
    QTest::newRow("a parenthesis never opened") << "Iif(a, (b) c)) x"
                                                << ", "
                                                << "\""
                                                << "FFF0.S.1.1..0U..";
    // The call's '(' is never closed, so it is U, yet it still counts for depth: (b) gets depth 1,
    // and the comma is still S.
    QTest::newRow("a parenthesis never closed") << "Iif(a, (b)"
                                                << ", "
                                                << "\""
                                                << "FFFU.S.1.1";
    // From the opening quote to the end, the line break and ')' included, every character is O,
    // which leaves the call's '(' without a partner.
    QTest::newRow("a quote never closed, over a line break") << "Iif(a, \"b,\nc)"
                                                             << ", "
                                                             << "\""
                                                             << "FFFU.S.OOOOOO";
    QTest::newRow("another quote character and separator") << "SI(a;'x;y';b)"
                                                           << ";"
                                                           << "'"
                                                           << "FF0.SQQQQQS.0";
}

void TestTokens::tokens()
{
    QFETCH(QString, text);
    QFETCH(QString, separator);
    QFETCH(QString, quote);
    QFETCH(QString, kinds);
    // Rows written for SI get it as the function name and all others get Iif, so the MyIif and
    // NB.SI rows check that a longer word holding the name is not matched.
    const QString function = text.startsWith(u"SI") || text.contains(u"NB.SI")
                                 ? QStringLiteral("SI")
                                 : QStringLiteral("Iif");
    const formula::Tokens t = formula::tokensOf(text, {function, separator, QString(), quote});
    QString seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (t.at(i)) {
        case formula::Tokens::Kind::Plain:
            seen += u'.';
            break;
        case formula::Tokens::Kind::Function:
            seen += u'F';
            break;
        case formula::Tokens::Kind::Separator:
            seen += u'S';
            break;
        case formula::Tokens::Kind::Quoted:
            seen += u'Q';
            break;
        case formula::Tokens::Kind::Paren:
            // The depth is written as digits; every row keeps it below 10, so one character still
            // gives one letter.
            seen += QString::number(t.depth[size_t(i)]);
            break;
        case formula::Tokens::Kind::Unmatched:
            seen += u'U';
            break;
        case formula::Tokens::Kind::OpenQuote:
            seen += u'O';
            break;
        }
    }
    QCOMPARE(seen, kinds);
}

QTEST_GUILESS_MAIN(TestTokens)
#include "tst_tokens.moc"
