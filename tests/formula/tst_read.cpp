// Reading formulas into plain values: the calls read and every box reading shows or
// asks, in order, for the formulas users write; and where each part stands in the text.
#include <formula/reader.h>

#include <QTest>
#include <QThread>

using formula::Diagnosis;

namespace {
// Each message constant below is compared with the box text the reader builds, character for
// character, so an accent, space or line break changed here fails every row that uses it.
const QString kSyntax = QStringLiteral("\r\n(Erreur de syntaxe donnée à titre indicatif)");
// The prefix of each refusal: the read() rows append the reason to it and put the icon letter and
// help topic before it.
const QString kError =
    QStringLiteral("Le texte à insérer dans le contrôle comporte une erreur : \r\n");
const QString kMissing =
    QStringLiteral("Argument manquant dans la fonction Immeditate If.") + kSyntax;
const QString kTooMany =
    QStringLiteral("Arguments en surnombre dans la fonction Immeditate If.") + kSyntax;
const QString kParentheses = QStringLiteral("Cohérence des parenthèses non respectée.") + kSyntax;
// Unlike the syntax messages, this one carries no kSyntax suffix after it.
const QString kNoCall = QStringLiteral("Pas de fonction Immeditate If dans le texte à traiter.");
// The icon letter and help topic are written into this constant and the next three, so a row can
// list them as a whole box without going through describe().
const QString kConditionCall =
    QStringLiteral("E7 Cet éditeur ne permet pas l'insertion d'une fonction Immeditate If dans "
                   "l'argument \"Condition\" d'une fonction Immeditate If.");
const QString kValueAfterText =
    QStringLiteral("I9 Fonction Immeditate If précédée par du texte.\r\nLa construction de "
                   "l'arborescence ne sera pas complète.");
const QString kValueQuoted =
    QStringLiteral("I70 Une fonction Immediate If incluse dans une citation de texte a été "
                   "trouvée. Elle ne sera pas prise en compte dans la construction de "
                   "l'arborescence.");
const QString kOpenQuote =
    QStringLiteral("Q Caractère fermant de la citation de texte non trouvé. Continuer ?");

// The notice for text found after a call, without its icon prefix: this is how it appears when it
// follows another notice inside one joined box.
QString trailingText(const QString& rest)
{
    return QStringLiteral("Du texte a été trouvé à la fin de la fonction Immeditate If. La "
                          "partie de texte : \r\n\"") +
           rest + QStringLiteral("\"\r\nreste dans la formule, sans contrôle qui lui soit propre.");
}

// The notice as a box of its own: "I" with a space and no number, which is what describe() gives
// for an information box whose help is zero.
QString trailing(const QString& rest)
{
    return QStringLiteral("I ") + trailingText(rest);
}

// The question asked when a line-end character is found, with the marker character placed inside
// the quotes of the message.
QString lineEnds(QChar marker)
{
    return QStringLiteral("Q Le texte à analyser semble comporter un caractère de saut de "
                          "ligne.\r\nSi le caractère \"") +
           marker +
           QStringLiteral("\" est utilisé comme caractère de saut de ligne, il peut fausser la "
                          "recherche des fonctions Iif dans le texte à traiter.\r\rChoisissez Oui "
                          "pour supprimer le caractère de saut de ligne ou Non pour traiter le "
                          "texte tel qu'il est.");
}

// A box in one line: icon letter, the help topic when there is one, then the text.
QString describe(const Diagnosis& d)
{
    // Any icon other than Question or Exclamation reads as 'I'.
    const QChar icon = d.icon == Diagnosis::Icon::Question      ? u'Q'
                       : d.icon == Diagnosis::Icon::Exclamation ? u'E'
                                                                : u'I';
    return icon + (d.help ? QString::number(d.help) : QString()) + u' ' + d.text;
}

// Answers the questions from a script of Y and N, and remembers the ones it had no answer for.
class Script : public formula::Questions
{
public:
    // Holds one character per expected question, used in order from the first.
    explicit Script(const QString& answers) : m_answers(answers) {}
    bool yes(const Diagnosis&) override
    {
        // Past the end of the script, the question is counted as unscripted and answered No.
        if (m_next >= m_answers.size()) {
            ++m_unscripted;
            return false;
        }
        // Only 'Y' answers Yes; any other character answers No.
        return m_answers.at(m_next++) == u'Y';
    }
    // For read() to pass, this and unscripted() must both be 0, so a row's answers string has
    // exactly one character per question asked. With "Y" and one question, m_next ends at 1 and
    // unused() gives 0.
    int unused() const { return int(m_answers.size()) - int(m_next); }
    int unscripted() const { return m_unscripted; }

private:
    QString m_answers;
    qsizetype m_next = 0;
    int m_unscripted = 0;
};

// The order is function name, separator, continuation marker, quote character, as the params
// column expects.
const QStringList kDefaults{QStringLiteral("Iif"), QStringLiteral(", "), QStringLiteral(" _"),
                            QStringLiteral("\"")};
// With no marker, a "_" that ends a line is not removed as a continuation. In the rows that use
// this list and have such line ends, the line-end question is asked.
const QStringList kNoMarker{QStringLiteral("Iif"), QStringLiteral(", "), QString(),
                            QStringLiteral("\"")};
} // namespace

// Each private slot is a test function that Qt Test runs. A slot named with _data supplies rows to
// the slot of the same name without that suffix.
class TestRead : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void read_data();
    void read();
    void emptyParametersTakeTheDefaults();
    void tooLongIsRefusedWithItsLength();
    void spansPointIntoTheTextGiven();
    void nestedCallsAreReadInLinearTime();
    void deepestFormulaReadsOnASmallStack();
    void oneBoxOnceTheTreeStands_data();
    void oneBoxOnceTheTreeStands();
};

// Builds one row for each text, with its parameters, the scripted answers, the expected outline
// and the boxes in the order they are shown.
void TestRead::read_data()
{
    QTest::addColumn<QStringList>("params"); // function, separator, marker, quote
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answers");
    // In the expected outlines, "P" is the top call, "/V" and "/F" follow its true and false
    // values, "[*]" is a value that holds a nested call, "~" ends a call that has no false value,
    // "!" follows a value kept as text with a notice, and "+[...]" is the text after a call.
    QTest::addColumn<QStringList>("calls"); // formula::outline(), empty when refused
    QTest::addColumn<QStringList>("boxes"); // in the order the window shows them

    // The empty list, for rows where no call is read or no box is shown.
    const QStringList none;
    // Returns the address of the new row so each statement can start with *row(...) and chain its
    // values with <<.
    const auto row = [](const char* name) { return &QTest::newRow(name); };

    // --- What reads -------------------------------------------------------------------
    *row("two arguments") << kDefaults << "Iif(a, b)"
                          << "" << QStringList{"P [a][b]~"} << none;
    *row("any case, spaces around") << kDefaults << "  IIF ( x>0 ,  \"oui\" , \"non\" )  "
                                    << "" << QStringList{"P [x>0][\"oui\"][\"non\"]"} << none;
    *row("empty arguments") << kDefaults << "Iif(,)"
                            << "" << QStringList{"P [][]~"} << none;
    *row("nested on both sides") << kDefaults << "iif(a,IIF(b,c),iif (d,e, Iif(f,g,h)))"
                                 << ""
                                 << QStringList{"P [a][*][*]", "P/V [b][c]~", "P/F [d][e][*]",
                                                "P/F/F [f][g][h]"}
                                 << none;
    *row("quotes hide parentheses and separators")
        << kDefaults << "Iif(a = \"(\", \"x,y\", \"say \"\"hi, (\"\"\")"
        << "" << QStringList{"P [a = \"(\"][\"x,y\"][\"say \"\"hi, (\"\"\"]"} << none;
    *row("nested parentheses hide separators")
        << kDefaults << "Iif(f(a, b), g(c, (d, e)))"
        << "" << QStringList{"P [f(a, b)][g(c, (d, e))]~"} << none;
    *row("separator \" ; \"") << QStringList{"Iif", " ; ", " _", "\""}
                              << "Iif(a ; f(b; c) ; \"d;\")"
                              << "" << QStringList{"P [a][f(b; c)][\"d;\"]"} << none;
    *row("own name and quote") << QStringList{"Si", ", ", " _", "'"}
                               << "si(a, 'it''s, (', SI(b, c))"
                               << "" << QStringList{"P [a]['it''s, ('][*]", "P/F [b][c]~"} << none;
    *row("name as a whole word")
        << QStringList{"SI", "; ", " _", "\""}
        << "SI(NB.SI(A:A; A2)>1; SOMME.SI(B:B; \">0\"); MySI(x))"
        << "" << QStringList{"P [NB.SI(A:A; A2)>1][SOMME.SI(B:B; \">0\")][MySI(x)]"} << none;
    // A quote character that is also the separator or a parenthesis reads as it always did,
    // character by character.
    *row("quote character is the separator")
        << QStringList{"Iif", ",", " _", ","} << "Iif(a, (b), c)"
        << "" << QStringList{"P [a][(b)][c]"} << none;
    *row("one-letter name") << QStringList{"S", ", ", " _", "\""} << "s(a, S (b, c))"
                            << "" << QStringList{"P [a][*]~", "P/V [b][c]~"} << none;

    // --- Line breaks -------------------------------------------------------------------
    *row("continued lines") << kDefaults << "Iif(a, _\r\nb, _\r\n   c)"
                            << "" << QStringList{"P [a][b][c]"} << none;
    // The marker continues a line only at its end: elsewhere it is the user's text.
    *row("marker kept where no line ends")
        << kDefaults << "Iif([Nom _Prénom] = \"x _y\", a _b, c) _  \r\n & d _"
        << "" << QStringList{"P [[Nom _Prénom] = \"x _y\"][a _b][c] +[   & d]"}
        << QStringList{trailing("   & d")};
    *row("a line break between words is a space")
        << kNoMarker << "Iif([DateFin] Is\r\nNull, 1,\r\n2)"
        << "" << QStringList{"P [[DateFin] Is Null][1][2]"} << none;
    *row("line-end character, Yes takes it out")
        << kNoMarker << "\r\nIif(a,_\r\nb,_\r\nc)"
        << "Y" << QStringList{"P [a][b][c]"} << QStringList{lineEnds(u'_')};
    *row("line-end character, No keeps it")
        << kNoMarker << "Iif(a,_\r\nb,_\r\nc)"
        << "N" << QStringList{"P [a][_ b][_ c]"} << QStringList{lineEnds(u'_')};

    // --- Values kept as text -------------------------------------------------------------
    *row("call after text in a value")
        << kDefaults << "Iif(a, 2 * Iif(b, c, d), e)"
        << "" << QStringList{"P [a][2 * Iif(b, c, d)]![e]"} << QStringList{kValueAfterText};
    *row("call in quotes in a value")
        << kDefaults << "Iif(a, \"Iif(b, c)\", d)"
        << "" << QStringList{"P [a][\"Iif(b, c)\"][d]"} << QStringList{kValueQuoted};
    *row("refused nested call, the other value read on")
        << kDefaults << "Iif(a, Iif(b), Iif(c, d))"
        << "" << QStringList{"P [a][Iif(b)]![*]", "P/F [c][d]~"}
        << QStringList{u'E' + QString::number(11) + u' ' + kError + kMissing};

    // --- Text after a call ---------------------------------------------------------------
    *row("text after the call") << kDefaults << "Iif(a, b, c) & \" (\" & [Unité] & \")\""
                                << "" << QStringList{"P [a][b][c] +[ & \" (\" & [Unité] & \")\"]"}
                                << QStringList{trailing(" & \" (\" & [Unité] & \")\"")};
    *row("text after a nested call, in its value")
        << kDefaults << "Iif(a, Iif(b, c) & \" kg\", d) + 1"
        << "" << QStringList{"P [a][*][d] +[ + 1]", "P/V [b][c]~ +[ & \" kg\"]"}
        << QStringList{trailing(" & \" kg\""), trailing(" + 1")};
    *row("two calls in a row") << kDefaults << "IIF(a,b) iif (c, d, e)"
                               << "" << QStringList{"P [a][b]~ +[ iif (c, d, e)]"}
                               << QStringList{QStringLiteral(
                                      "I Cet éditeur ne peut afficher l'arborescence que d'une "
                                      "seule imbrication de fonctions Iif. Il ne peut pas traiter "
                                      "deux fonctions Iif consécutives. Traitez séparément les "
                                      "fonctions Iif consécutives.\r\rSeule la fonction suivante "
                                      "sera prise en compte dans le traitement en cours : \r\r"
                                      "Iif (a, b)")};

    // --- No tree ---------------------------------------------------------------------------
    *row("call in the condition") << kDefaults << "Iif(x + IIF (a, b), d)"
                                  << "" << none << QStringList{kConditionCall};
    *row("too many arguments") << kDefaults << "Iif(a, b, c, d)"
                               << "" << none << QStringList{u"E10 " + kError + kTooMany};
    *row("missing argument") << kDefaults << "Iif(a)"
                             << "" << none << QStringList{u"E11 " + kError + kMissing};
    *row("call after text") << kDefaults << "x + Iif(a, b, c)"
                            << "" << none
                            << QStringList{u"E9 " + kError +
                                           u"La fonction Immeditate If est précédée par du texte."};
    *row("unbalanced") << kDefaults << "Iif(a, b), c)"
                       << "" << none << QStringList{u"E8 " + kError + kParentheses};
    *row("open quote, No") << kDefaults << "Iif(a, \"b, c)"
                           << "N" << none << QStringList{kOpenQuote};
    *row("open quote, Yes") << kDefaults << "Iif(a, \"b, c)"
                            << "Y" << none
                            << QStringList{kOpenQuote, u"I8 " + kError + kParentheses};
    *row("no call") << kDefaults << "a + b"
                    << "" << none << QStringList{u"I7 " + kError + kNoCall};
    *row("only a longer name") << kDefaults << "MyIif(a, b)"
                               << "" << none << QStringList{u"I7 " + kError + kNoCall};
    *row("whole call quoted")
        << kDefaults << " \"Iif(a, b, c)\""
        << "" << none
        << QStringList{u"I70 " + kError +
                       u"La fonction Immediate If est incluse dans une citation de texte."};
}

// Reads each row's text, checks the outline and boxes, checks that the script was used up exactly,
// and for simple texts writes the result back and reads it again.
void TestRead::read()
{
    QFETCH(QStringList, params);
    QFETCH(QString, text);
    QFETCH(QString, answers);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, boxes);

    Script script(answers);
    // The four strings from the row are passed in column order as the text parameters.
    const formula::Reading reading =
        formula::read(text, {params[0], params[1], params[2], params[3]}, script);

    // A refused text has no call, so it compares as an empty outline.
    QCOMPARE(reading.call() ? formula::outline(*reading.call()) : QStringList(), calls);
    QStringList shown;
    for (const Diagnosis& d : reading.diagnoses())
        shown << describe(d);
    QCOMPARE(shown, boxes);
    QCOMPARE(script.unused(), 0);
    QCOMPARE(script.unscripted(), 0);
    // A call is present exactly when the row expects an outline.
    QCOMPARE(reading.call() == nullptr, calls.isEmpty());
    // Written back, what was read reads the same.
    if (reading.call() && reading.call()->trailing.isEmpty() && !text.contains(u'\r')) {
        // This runs only for calls with no trailing text and for texts with no carriage return.
        // Writing, reading the written text again and writing once more must give the same formula
        // and the same text.
        const QString written = formula::write(*reading.call(), reading.params);
        formula::FixedAnswers no(false);
        const formula::Reading again = formula::read(written, reading.params, no);
        QVERIFY(again.call());
        QVERIFY(formula::sameFormula(*again.call(), *reading.call()));
        QCOMPARE(formula::write(*again.call(), again.params), written);
    }
}

// Empty parameters read as the top-level formula are filled in as "Iif", ", ", an empty marker and
// a double quote; the marker stays empty.
void TestRead::emptyParametersTakeTheDefaults()
{
    formula::FixedAnswers no(false);
    const formula::Reading master =
        formula::read(QStringLiteral("Iif(a, \"b, c\")"), {"", "", "", ""}, no);
    QCOMPARE(master.params, (formula::TextParams{"Iif", ", ", "", "\""}));
    QCOMPARE(formula::outline(*master.call()), QStringList{"P [a][\"b, c\"]~"});
    // Below the master the parameters are taken as given: no quote, no separator found.
    const formula::Reading nested = formula::read(QStringLiteral("Iif(a, \"b, c\")"),
                                                  {"Iif", "", "", ""}, no, formula::Role::Nested);
    QVERIFY(!nested.call());
    QCOMPARE(nested.refusal->help, 11);
}

// The length limit is 32767 characters. A longer text is refused with an Exclamation box with help
// topic 12 that gives its length.
void TestRead::tooLongIsRefusedWithItsLength()
{
    formula::FixedAnswers no(false);
    // The text is 7 characters for "Iif(a, ", then 32760 x and one ')', 32768 characters in all,
    // which is one over the limit.
    const QString text = QStringLiteral("Iif(a, ") + QString(32760, u'x') + u')';
    const formula::Reading reading = formula::read(text, {}, no);
    QVERIFY(!reading.call());
    QCOMPARE(reading.refusal->text,
             kError + QStringLiteral("La formule est trop longue : elle compte 32768 caractères, "
                                     "et une formule en compte au plus 32767."));
    QCOMPARE(reading.refusal->help, 12);
    QCOMPARE(reading.refusal->icon, Diagnosis::Icon::Exclamation);
    // One character less reads.
    formula::FixedAnswers again(false);
    // text.left(32760) keeps "Iif(a, " and 32753 x; with the ')' this makes 32761 characters,
    // under the limit.
    QVERIFY(formula::read(text.left(32760) + u')', {}, again).call());
}

// Every part points at its own characters in what the user typed, across the removed
// continuation markers and line breaks.
void TestRead::spansPointIntoTheTextGiven()
{
    // The text has two leading spaces, continuation markers with their line breaks, a line break
    // inside the nested condition, and text after both calls.
    const QString text = QStringLiteral("  Iif(a > 0, _\r\n    \"oui\", _\r\n    Iif(b\r\nIs Null, "
                                        "1, 2) & \" kg\") & x");
    formula::FixedAnswers no(false);
    const formula::Reading reading = formula::read(text, {}, no);
    QVERIFY(reading.call());
    const formula::Call& call = *reading.call();
    // A span starts at start and ends before end, in indexes of the original text.
    const auto at = [&text](formula::Span span) {
        return text.mid(span.start, span.end - span.start);
    };
    // The call starts after the two leading spaces, at index 2, and ends just before the trailing
    // " & x".
    QCOMPARE(at(call.span), text.mid(2, text.indexOf(u" & x") - 2));
    QCOMPARE(at(call.condition.span), u"a > 0");
    QCOMPARE(at(call.ifTrue.span), u"\"oui\"");
    QCOMPARE(at(call.ifFalse->span), u"Iif(b\r\nIs Null, 1, 2) & \" kg\"");
    QCOMPARE(at(call.trailingSpan), u" & x");
    const formula::Call& nested = *call.ifFalse->call;
    QCOMPARE(at(nested.condition.span), u"b\r\nIs Null");
    // The span still covers the "\r\n" in the typed text, while the condition's text has the line
    // break replaced by one space.
    QCOMPARE(nested.condition.text, u"b Is Null");
    QCOMPARE(at(nested.trailingSpan), u" & \" kg\"");
    // textAsRead gives the value as read, with its line break turned into a space, while its span
    // covers the typed characters.
    QCOMPARE(reading.textAsRead(*call.ifFalse), u"Iif(b Is Null, 1, 2) & \" kg\"");
    // A box points where its reason stands.
    const std::vector<Diagnosis> boxes = reading.diagnoses();
    QCOMPARE(boxes.size(), size_t(2));
    QCOMPARE(at(boxes[0].span), u" & \" kg\"");
    QCOMPARE(at(boxes[1].span), u" & x");
}

// A value that nests 3,000 calls deep is read without reading any of its text again at
// each level: the nested texts are never copied, only pointed at.
void TestRead::nestedCallsAreReadInLinearTime()
{
    // Each level wraps the text in "Iif(a,b," and ')', 9 characters, so 3000 levels make 27001
    // characters, within the length limit.
    QString text = QStringLiteral("x");
    for (int level = 0; level < 3000; ++level)
        text = QStringLiteral("Iif(a,b,") + text + u')';
    formula::FixedAnswers no(false);
    // The separator is "," with no space, to match the generated text, and there is no
    // continuation marker.
    const formula::Reading reading = formula::read(text, {"Iif", ",", "", "\""}, no);
    QVERIFY(reading.call());
    const formula::Call* call = reading.call();
    int levels = 1;
    // The loop follows the chain of false values down to the innermost call, counting one level
    // for each call.
    while (call->ifFalse && call->ifFalse->call) {
        // When a value holds a nested call, its text string is empty.
        QVERIFY(call->ifFalse->text.isEmpty()); // pointed at, not copied
        call = call->ifFalse->call.get();
        ++levels;
    }
    QCOMPARE(levels, 3000);
    // Writing the whole tree back must give the exact text that was read.
    QCOMPARE(formula::write(*reading.call(), reading.params), text);
}

// Reading never recurses: the deepest formula a text can hold (3,640 calls in 32,767
// characters) is read, written and let go of on a stack of 256 KB.
void TestRead::deepestFormulaReadsOnASmallStack()
{
    QString text = QStringLiteral("x");
    // Each level adds 9 characters to a start of 1. The loop stops when one more level would pass
    // 32767, after 3640 levels and 32761 characters.
    while (text.size() + 9 <= 32767)
        text = QStringLiteral("Iif(a,b,") + text + u')';
    bool read = false;
    // The lambda captures text and read by reference. The wait below keeps both alive while the
    // thread runs.
    QThread* thread = QThread::create([&text, &read] {
        formula::FixedAnswers no(false);
        formula::Reading reading = formula::read(text, {"Iif", ",", "", "\""}, no);
        // Comparing the tree with itself walks it again on the small stack, after reading and
        // writing it.
        read = reading.call() && formula::write(*reading.call(), reading.params) == text &&
               formula::sameFormula(*reading.call(), *reading.call());
    });
    // The stack size has to be set before start(), or the new thread uses the default size.
    thread->setStackSize(256 * 1024);
    thread->start();
    // The thread has 60 seconds to read, write, compare and free the tree.
    QVERIFY(thread->wait(60000));
    delete thread;
    QVERIFY(read);
}

// For each row, the one box shown once the tree stands, or an empty string when none is shown.
void TestRead::oneBoxOnceTheTreeStands_data()
{
    QTest::addColumn<QStringList>("params"); // function, separator, marker, quote
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("answers");
    QTest::addColumn<QString>("box"); // empty for none
    const QStringList defaults{"Iif", ", ", " _", "\""};
    // Notices inside one box are joined with two line breaks.
    const QString gap = QStringLiteral("\r\n\r\n");
    QTest::newRow("nothing to tell") << defaults << "Iif(a, Iif(b, 1, 2), c)"
                                     << "" << QString();
    QTest::newRow("text after the call") << defaults << "Iif(a, b, c) + 1"
                                         << "" << trailing(" + 1");
    // The three notices appear in tree order: only the first carries the "I " prefix, and the
    // others are added with trailingText().
    QTest::newRow("texts after three calls")
        << defaults << "Iif(a, Iif(b, 1, 2) & \" kg\", Iif(c, 3, 4) & \" g\") & \"!\""
        << ""
        << trailing(" & \" kg\"") + gap + trailingText(" & \" g\"") + gap +
               trailingText(" & \"!\"");
    // Two identical trailing texts are told only once.
    QTest::newRow("the same text after two calls, told once")
        << defaults << "Iif(a, Iif(b, 1, 2) & x, Iif(c, 3, 4) & x)"
        << "" << trailing(" & x");
    // The refusal of the nested call comes first, so the box takes its icon and help topic, E11;
    // the trailing notice follows it.
    QTest::newRow("a call that cannot be read, then text after the call")
        << defaults << "Iif(a, Iif(b), c) & d"
        << "" << QStringLiteral("E11 ") + kError + kMissing + gap + trailingText(" & d");
    // The quoted call brings help topic 70, and the box opens with it, ahead of the trailing
    // notice.
    QTest::newRow("the first help topic: a quoted call")
        << defaults << "Iif(a, \"Iif(b, c)\", d) + 1"
        << "" << kValueQuoted + gap + trailingText(" + 1");
    // The trailing notice has no help topic, so the box takes topic 9 from the later notice.
    // mid(3) drops that notice's own "I9 " prefix, which is 3 characters.
    QTest::newRow("the first help topic after a notice without one")
        << defaults << "Iif(a, Iif(b, c) & d, 2 * Iif(e, f))"
        << "" << QStringLiteral("I9 ") + trailingText(" & d") + gap + kValueAfterText.mid(3);
    // The line-end question is answered Yes by the script but does not appear in the box; only the
    // trailing notice does.
    QTest::newRow("a question is not in it")
        << QStringList{"Iif", ", ", "", "\""} << "Iif(a,_\r\nb,_\r\nc) + 1"
        << "Y" << trailing(" + 1");
    // A refused text has no tree, so oneBox() gives nothing, and the refusal is left to be shown
    // by itself.
    QTest::newRow("no tree: the refusal comes alone") << defaults << "Iif(a)"
                                                      << "" << QString();
}

// What the window tells in one box once the tree stands: the calls that cannot be read and
// the notices, each once, in the order the tree shows them.
void TestRead::oneBoxOnceTheTreeStands()
{
    QFETCH(QStringList, params);
    QFETCH(QString, text);
    QFETCH(QString, answers);
    QFETCH(QString, box);
    Script script(answers);
    const formula::Reading reading =
        formula::read(text, {params[0], params[1], params[2], params[3]}, script);
    // A row expects no box exactly when oneBox() is empty.
    const std::optional<Diagnosis> one = reading.oneBox();
    QCOMPARE(one ? describe(*one) : QString(), box);
    // This check relies on the questions being listed first in diagnoses(): the first entry after
    // them, at index questions.size(), is where the box points.
    if (one) // it points where the first of them stands
        QCOMPARE(one->span, reading.diagnoses()[reading.questions.size()].span);
}

// Runs the tests without creating a GUI application.
QTEST_GUILESS_MAIN(TestRead)
#include "tst_read.moc"
