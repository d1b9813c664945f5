/*
 * Tests Parenthexte, which scans a text for round parentheses, skips those inside quoted text, and
 * pairs each closing one with the nearest unmatched opening one. Each test calls InitParenth and
 * then reads the Parentheses and Paires collections, the error flags and the links between
 * parentheses and pairs. Parentheses are keyed "P" plus their 1-based position, and pairs are
 * keyed "opening-closing". The two collections treat misses differently: Parentheses returns null
 * or false, while Paires raises Error. A quote character given to InitParenth stays in force for
 * later calls that omit it.
 */
#include <parenthesis/error.h>
#include <parenthesis/parenthexte.h>

#include <QTest>

using namespace tavrin;

namespace {
// Joins the Id of each parenthesis in collection order with single spaces, e.g. "P2 P8", so a
// whole analysis compares as one string.
QString ids(const Parentheses& list)
{
    QStringList out;
    for (const auto& p : list)
        out << p->Id();
    return out.join(u' ');
}

// Same join for pairs, whose keys read as opening-closing positions, e.g. "2-8 4-6".
QString ids(const Paires& list)
{
    QStringList out;
    for (const auto& p : list)
        out << p->Id();
    return out.join(u' ');
}

// Keeps only the parentheses left without a partner, in collection order.
QString isolated(const Parentheses& list)
{
    QStringList out;
    for (const auto& p : list) {
        if (p->Isol())
            out << p->Id();
    }
    return out.join(u' ');
}

// The double quote used as the quote character by most tests; a fresh object given no quote
// argument has none.
const QString kQuote = QStringLiteral("\"");
} // namespace

class TestParenthexte : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void analysesText_data();
    void analysesText();
    void numbersEachDirectionSeparately();
    void linksPairsAndParentheses();
    void emptyQuoteRecordsEveryParenthesis();
    void overLongTextYieldsNothing_data();
    void overLongTextYieldsNothing();
    void badQuoteArgumentKeepsPreviousResults_data();
    void badQuoteArgumentKeepsPreviousResults();
    void quoteCharacterCarriesOver();
    void setCarCitation();
    void pairSel_data();
    void pairSel();
    void parToPairRaisesForIsolated();
    void parenthesesLookupAbsorbsMisses();
    void pairesLookupRaisesOnMisses_data();
    void pairesLookupRaisesOnMisses();
    void deleteShiftsItems();
    void itemsOutliveReanalysis();
    void clientCreatedObjectsAreBlank();
    void deepNestingPairsCorrectly();
};

void TestParenthexte::analysesText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("parentheses");
    QTest::addColumn<QString>("pairs");
    QTest::addColumn<QString>("isolated");
    QTest::addColumn<bool>("citationErr");

    // clang-format off
    QTest::newRow("nested and sibling") << "a(b(c)d)(e)" << "P2 P4 P6 P8 P9 P11" << "2-8 4-6 9-11" << "" << false;
    // In "((a)" the closing at 4 takes the nearest unmatched opening, 2, which leaves P1 isolated;
    // in "(a))" below, P4 has nothing left to close.
    QTest::newRow("extra opening")      << "((a)"        << "P1 P2 P4"           << "2-4"          << "P1" << false;
    QTest::newRow("extra closing")      << "(a))"        << "P1 P3 P4"           << "1-3"          << "P4" << false;
    // A closing before any opening never pairs, even with an opening after it.
    QTest::newRow("reversed")           << ")("          << "P1 P2"              << ""             << "P1 P2" << false;
    // The ( at 4 lies between the quotes at 3 and 5, so it is not recorded.
    QTest::newRow("quoted parenthesis") << "f(\"(\",x)"  << "P2 P8"              << "2-8"          << "" << false;
    // The quote at 3 never closes, so the ) at 5 counts as quoted, P2 stays isolated and
    // CitationErr is raised.
    QTest::newRow("open quote")         << "f(\"x)"      << "P2"                 << ""             << "P2" << true;
    QTest::newRow("empty")              << ""            << ""                   << ""             << "" << false;
    // The ) at 10 lies in quoted text opened at 9 and closed at 11, so only 1-4 and 5-12 pair.
    QTest::newRow("doubled quote")      << "(\"\")(\"a\"\")\")" << "P1 P4 P5 P12"  << "1-4 5-12"   << "" << false;
    // Square and curly brackets are neither recorded nor paired.
    QTest::newRow("brackets ignored")   << "[a]{b}(c)"   << "P7 P9"              << "7-9"          << "" << false;
    // clang-format on
}

void TestParenthexte::analysesText()
{
    QFETCH(QString, text);
    Parenthexte analysis;
    analysis.InitParenth(text, kQuote);

    QCOMPARE(analysis.Texte(), text);
    QFETCH(QString, parentheses);
    QCOMPARE(ids(*analysis.Parentheses()), parentheses);
    QFETCH(QString, pairs);
    QCOMPARE(ids(*analysis.Paires()), pairs);
    QFETCH(QString, isolated);
    // ::isolated names the helper, because the local QString fetched above hides it.
    QCOMPARE(::isolated(*analysis.Parentheses()), isolated);
    // Across all rows, ParErr is expected exactly when some parenthesis is isolated.
    QCOMPARE(analysis.Parentheses()->ParErr(), !isolated.isEmpty());
    QTEST(analysis.CitationErr(), "citationErr");
    // The positions of every pair at once say the same as the pairs' keys.
    QStringList positions;
    for (const auto& pair : analysis.Paires()->positions())
        positions << QString::number(pair.opening) + u'-' + QString::number(pair.closing);
    QCOMPARE(positions.join(u' '), pairs);

    // The index of each parenthesis is its NumAbs, and its key finds it too.
    qint16 k = 0;
    for (const auto& p : *analysis.Parentheses()) {
        QCOMPARE(p->NumAbs(), ++k);
        QCOMPARE(analysis.Parentheses()->Item(p->Id()), p);
        QCOMPARE(analysis.Parentheses()->Item(k), p);
        // Pos is 1-based, hence at(Pos - 1); the direction must match the character found there.
        QCOMPARE(p->SensPar(), text.at(p->Pos() - 1) == u'(' ? ESensParOuv : ESensParFer);
    }
}

void TestParenthexte::numbersEachDirectionSeparately()
{
    Parenthexte analysis;
    // In "(()())" the openings at 1, 2 and 4 are numbered 1, 2, 3, and the closings at 3, 5 and 6
    // get 1, 2, 3 on their own count, which gives 1 2 1 3 2 3 in text order.
    analysis.InitParenth(QStringLiteral("(()())"));
    QList<qint16> numeros;
    for (const auto& p : *analysis.Parentheses())
        numeros << p->Numero();
    QCOMPARE(numeros, (QList<qint16>{1, 2, 1, 3, 2, 3}));
}

void TestParenthexte::linksPairsAndParentheses()
{
    Parenthexte analysis;
    analysis.InitParenth(QStringLiteral("a(b(c)d)(e)"), kQuote);

    const auto inner = analysis.Parentheses()->Item(u"P4");
    QVERIFY(inner);
    // From the opening at 4 the pair is 4-6; PairToParOuvr returns that same object, PairToParFerm
    // returns the one at 6, and that one maps back to the same pair.
    const auto pair = analysis.ParToPair(inner);
    QCOMPARE(pair->Id(), u"4-6");
    QCOMPARE(analysis.PairToParOuvr(pair), inner);
    QCOMPARE(analysis.PairToParFerm(pair)->Pos(), qint16(6));
    QCOMPARE(analysis.ParToPair(analysis.PairToParFerm(pair)), pair);
    // Index 2 because pairs run by opening position: 2-8, 4-6, 9-11.
    QCOMPARE(analysis.Paires()->Item(2), pair);
}

void TestParenthexte::emptyQuoteRecordsEveryParenthesis()
{
    Parenthexte analysis;
    // With no quote character the ( at 4 is recorded and takes the ) at 8, which leaves P2
    // isolated.
    analysis.InitParenth(QStringLiteral("f(\"(\",x)"));
    QCOMPARE(analysis.CarCitation(), QString());
    QCOMPARE(ids(*analysis.Parentheses()), u"P2 P4 P8");
    QCOMPARE(ids(*analysis.Paires()), u"4-8");
    QCOMPARE(isolated(*analysis.Parentheses()), u"P2");
    QVERIFY(!analysis.CitationErr());
}

void TestParenthexte::overLongTextYieldsNothing_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("analysed");
    // 32767 is the largest qint16, the type of positions; one character more and the text is
    // stored but not analysed.
    QTest::newRow("longest analysable") << 32767 << true;
    QTest::newRow("one character more") << 32768 << false;
    QTest::newRow("far longer") << 100000 << false;
}

void TestParenthexte::overLongTextYieldsNothing()
{
    QFETCH(int, length);
    QFETCH(bool, analysed);
    // Unbalanced and with an open quote, so that every flag would be raised if analysed.
    QString text = QStringLiteral("((\"");
    // Pads with x up to exactly length characters.
    text += QString(length - text.size(), u'x');

    Parenthexte analysis;
    // An earlier analysis with results, which shows that a text too long clears them rather than
    // keeping the pair of "(a)"; the quote given here also stays in force for the next call.
    analysis.InitParenth(QStringLiteral("(a)"), kQuote);
    analysis.InitParenth(text);
    QCOMPARE(analysis.Texte().size(), length);
    // When the text is analysed, P1 and P2 both stay isolated and the quote at 3 never closes, so
    // both flags are raised.
    QCOMPARE(analysis.Parentheses()->Count(), analysed ? 2 : 0);
    QCOMPARE(analysis.Paires()->Count(), 0);
    QCOMPARE(analysis.Parentheses()->ParErr(), analysed);
    QCOMPARE(analysis.CitationErr(), analysed);
}

void TestParenthexte::badQuoteArgumentKeepsPreviousResults_data()
{
    QTest::addColumn<QVariant>("quote");
    QTest::newRow("two characters") << QVariant(QStringLiteral("ab"));
    QTest::newRow("not a string") << QVariant(42);
}

void TestParenthexte::badQuoteArgumentKeepsPreviousResults()
{
    QFETCH(QVariant, quote);
    Parenthexte analysis;
    analysis.InitParenth(QStringLiteral("(\")\")"), kQuote);
    QCOMPARE(ids(*analysis.Paires()), u"1-5");

    // With a bad quote the new text is stored but not analysed: the quote, pair 1-5 of the
    // previous text and the clear ParErr all remain, although "a(b" on its own would leave P2
    // isolated.
    analysis.InitParenth(QStringLiteral("a(b"), quote); // must not raise
    QCOMPARE(analysis.Texte(), u"a(b");
    QCOMPARE(analysis.CarCitation(), kQuote);
    QCOMPARE(ids(*analysis.Paires()), u"1-5");
    QVERIFY(!analysis.Parentheses()->ParErr());
}

void TestParenthexte::quoteCharacterCarriesOver()
{
    Parenthexte analysis;
    // With ' as the quote character, the ( at 2 is quoted and nothing is recorded.
    analysis.InitParenth(QStringLiteral("'('"), QStringLiteral("'"));
    QCOMPARE(analysis.Parentheses()->Count(), 0);
    // No quote argument here, so ' stays in force, the quoted ) at 3 is skipped and 1 pairs with
    // 5.
    analysis.InitParenth(QStringLiteral("(')')"));
    QCOMPARE(analysis.CarCitation(), u"'");
    QCOMPARE(ids(*analysis.Paires()), u"1-5");
}

void TestParenthexte::setCarCitation()
{
    Parenthexte analysis;
    analysis.InitParenth(QStringLiteral("(\")\")"), kQuote);
    try {
        // A quote of more than one character raises Error and leaves CarCitation as it was.
        analysis.setCarCitation(QStringLiteral("''"));
        QFAIL("a two-character quote was accepted");
    } catch (const Error& e) {
        // The two checks read the same 32-bit error number, once in hex and once as signed
        // decimal.
        QCOMPARE(e.number(), qint32(0x800405DC));
        QCOMPARE(e.number(), -2147220004);
        QCOMPARE(e.description(), u"Le caractère de citation de texte doit être unique.");
    }
    QCOMPARE(analysis.CarCitation(), kQuote);

    // A new quote character changes nothing until the next analysis.
    analysis.setCarCitation(QString());
    QCOMPARE(ids(*analysis.Paires()), u"1-5");
    // The same text analysed again without a quote: the ) at 3 closes the ( at 1, and the ) at 5
    // is left isolated.
    analysis.InitParenth(analysis.Texte());
    QCOMPARE(ids(*analysis.Paires()), u"1-3");
    QVERIFY(analysis.Parentheses()->ParErr());
}

void TestParenthexte::pairSel_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    // clang-format off
    QTest::newRow("first pair")      << "f(a,b)"      << QVariant(1)                   << true  << 2 << 4;
    QTest::newRow("by key")          << "a(b(c)d)(e)" << QVariant(QStringLiteral("9-11")) << true << 9 << 2;
    // Only three pairs exist, so index 4 is past the end.
    QTest::newRow("past the end")    << "a(b(c)d)(e)" << QVariant(4)                   << false << -7 << -7;
    QTest::newRow("zero")            << "a(b(c)d)(e)" << QVariant(0)                   << false << -7 << -7;
    QTest::newRow("unknown key")     << "a(b(c)d)(e)" << QVariant(QStringLiteral("2-9")) << false << -7 << -7;
    // Keys match literally, so a leading zero does not resolve to 2-8.
    QTest::newRow("malformed key")   << "a(b(c)d)(e)" << QVariant(QStringLiteral("02-8")) << false << -7 << -7;
    // clang-format on
}

void TestParenthexte::pairSel()
{
    QFETCH(QString, text);
    QFETCH(QVariant, index);
    Parenthexte analysis;
    analysis.InitParenth(text, kQuote);
    // Preset to -7 so a miss shows both outputs left untouched; on a hit start is the opening
    // position and length is closing minus opening, e.g. 6 - 2 = 4 for "f(a,b)".
    qint16 start = -7;
    qint16 length = -7;
    // A QVariant holding a string becomes a key Index; anything else becomes an integer Index.
    const Index i = index.metaType().id() == QMetaType::QString ? Index(index.toString())
                                                                : Index(index.toInt());
    QTEST(analysis.PairSel(i, start, length), "found");
    QTEST(int(start), "start");
    QTEST(int(length), "length");
}

void TestParenthexte::parToPairRaisesForIsolated()
{
    Parenthexte analysis;
    analysis.InitParenth(QStringLiteral("((a)"));
    // P1 of "((a)" has no partner, so ParToPair raises Error rather than returning null; a null
    // argument raises as well, while PairToParOuvr given null returns null.
    QVERIFY_THROWS_EXCEPTION(Error, analysis.ParToPair(analysis.Parentheses()->Item(1)));
    QVERIFY_THROWS_EXCEPTION(Error, analysis.ParToPair(nullptr));
    QVERIFY(!analysis.PairToParOuvr(nullptr));
}

void TestParenthexte::parenthesesLookupAbsorbsMisses()
{
    Parenthexte analysis;
    QVERIFY(!analysis.Parentheses()->ParErr()); // empty collection
    analysis.InitParenth(QStringLiteral("a(b)"));
    const auto& list = *analysis.Parentheses();
    QCOMPARE(list.Item(u"p2")->Pos(), qint16(2)); // keys ignore letter case
    QVERIFY(!list.Item(0));
    QVERIFY(!list.Item(list.Count() + 1));
    QVERIFY(!list.Item(u"P3"));
    // A leading zero is not stripped, so P02 does not find P2.
    QVERIFY(!list.Item(u"P02"));
    QVERIFY(!list.Item(u""));
    // Deleting a missing key or index returns false here; Paires raises for the same misses.
    QVERIFY(!analysis.Parentheses()->Delete(u"P9"));
    QVERIFY(!analysis.Parentheses()->Delete(3));
}

void TestParenthexte::pairesLookupRaisesOnMisses_data()
{
    QTest::addColumn<QVariant>("index");
    QTest::addColumn<int>("number");
    // The expected error number is 9 for an index outside 1..Count and 5 for a key that is not
    // found.
    QTest::newRow("zero") << QVariant(0) << 9;
    QTest::newRow("past the end") << QVariant(2) << 9;
    QTest::newRow("unknown key") << QVariant(QStringLiteral("1-3")) << 5;
    QTest::newRow("empty key") << QVariant(QString()) << 5;
}

void TestParenthexte::pairesLookupRaisesOnMisses()
{
    QFETCH(QVariant, index);
    const Index i = index.metaType().id() == QMetaType::QString ? Index(index.toString())
                                                                : Index(index.toInt());
    Parenthexte analysis;
    analysis.InitParenth(QStringLiteral("a(b)"));
    // Attempt 0 looks the pair up and attempt 1 deletes it; both must raise the same number and
    // leave the single pair 2-4 in place.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            if (attempt == 0)
                analysis.Paires()->Item(i);
            else
                analysis.Paires()->Delete(i);
            QFAIL("a missing pair did not raise");
        } catch (const Error& e) {
            QTEST(int(e.number()), "number");
            QVERIFY(!e.description().isEmpty());
        }
    }
    QCOMPARE(analysis.Paires()->Count(), 1);
}

void TestParenthexte::deleteShiftsItems()
{
    Parenthexte analysis;
    analysis.InitParenth(QStringLiteral("a(b(c)d)(e)"));
    auto list = analysis.Parentheses();
    const auto second = list->Item(2);
    // Deleting index 1 shifts the rest down: the old second item becomes Item(1) but keeps NumAbs
    // 2, and its key still finds it.
    QVERIFY(list->Delete(1));
    QCOMPARE(list->Item(1), second);
    QCOMPARE(second->NumAbs(), qint16(2));
    QCOMPARE(list->Item(u"P4"), second);
    QVERIFY(!list->Item(u"P2"));
    // Deleting by key ignores case, as lookup does.
    QVERIFY(list->Delete(u"p11"));
    QCOMPARE(ids(*list), u"P4 P6 P8 P9");

    auto pairs = analysis.Paires();
    // Pairs delete the same way, by key or by 1-based index; after both deletes only 9-11 is left.
    pairs->Delete(u"4-6");
    QCOMPARE(ids(*pairs), u"2-8 9-11");
    pairs->Delete(1);
    QCOMPARE(pairs->Item(1)->Id(), u"9-11");
    QCOMPARE(pairs->Item(u"9-11")->Id(), u"9-11");
}

void TestParenthexte::itemsOutliveReanalysis()
{
    Parenthexte analysis;
    analysis.InitParenth(QStringLiteral("(x)"));
    const auto par = analysis.Parentheses()->Item(1);
    const auto pair = analysis.Paires()->Item(1);
    const auto collection = analysis.Parentheses();
    // Reanalysis builds new items: the objects held from "(x)" keep their old values, including
    // P1's pairing, while the held collection now lists P3 and P4 of "ab((c".
    analysis.InitParenth(QStringLiteral("ab((c"));
    QCOMPARE(par->Id(), u"P1");
    QVERIFY(!par->Isol());
    QCOMPARE(pair->Id(), u"1-3");
    // The collection a client holds is the live one, now with the new results.
    QCOMPARE(ids(*collection), u"P3 P4");
    QVERIFY(collection->Item(1) != par);
}

void TestParenthexte::clientCreatedObjectsAreBlank()
{
    // Objects built directly, outside an analysis, start at zero, with empty keys and not
    // isolated.
    const Parenthese par;
    QCOMPARE(par.Pos(), qint16(0));
    QCOMPARE(par.Id(), QString());
    QCOMPARE(int(par.SensPar()), 0);
    QCOMPARE(par.Numero(), qint16(0));
    QCOMPARE(par.NumAbs(), qint16(0));
    QVERIFY(!par.Isol());
    QCOMPARE(Paire().Id(), QString());
}

void TestParenthexte::deepNestingPairsCorrectly()
{
    // 16383 openings followed by 16383 closings make 32766 characters, within the qint16 range,
    // and the opening at k pairs with the closing at 32767 - k.
    const int depth = 16383;
    const QString text = QString(depth, u'(') + QString(depth, u')');
    Parenthexte analysis;
    analysis.InitParenth(text);
    QCOMPARE(analysis.Paires()->Count(), depth);
    QVERIFY(!analysis.Parentheses()->ParErr());
    // Pairs come in the order of their opening parentheses: outermost first.
    QCOMPARE(analysis.Paires()->Item(1)->Id(), QStringLiteral("1-32766"));
    QCOMPARE(analysis.Paires()->Item(depth)->Id(), QStringLiteral("16383-16384"));
    qint16 start = 0;
    qint16 length = 0;
    // The opening at 100 pairs with 32767 - 100 = 32667, so the length is 32667 - 100 = 32567.
    QVERIFY(analysis.PairSel(u"100-32667", start, length));
    QCOMPARE(length, qint16(32567));
}

QTEST_GUILESS_MAIN(TestParenthexte)
#include "tst_parenthexte.moc"
