// The complete reading: formulas as people copy them out of report designers, database
// queries and spreadsheets, read whole: every call outside quotes, wherever it stands, and
// the text around the calls kept as typed.
#include "generator.h"

#include <formula/calllist.h>
#include <formula/dialects.h>
#include <formula/paths.h>
#include <formula/reader.h>

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// Reads text the way every test here does: the complete grammar, the master role, and a
// FixedAnswers built from false for any box the reading raises. The documented reading, called
// directly further down, leaves the grammar argument out.
formula::Reading readWhole(const QString& text, const formula::TextParams& params)
{
    formula::FixedAnswers no(false);
    return formula::read(text, params, no, formula::Role::Master, formula::Grammar::Complete);
}
} // namespace

class TestComplete : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void realFormulas_data();
    void realFormulas();
    void documentedReadingRefusesWhatTheCompleteReads();
    void callsInQuotesAreText_data();
    void callsInQuotesAreText();
    void piecesPointIntoTheTextGiven();
    void deepestFormulaReadsOnASmallStack();
};

// Each row reads one formula in a named dialect and checks the reading from several sides. In the
// outline, «*» marks a call standing in text, [*] a branch that is a call by itself, and the
// trailing ~ goes with a call read without a false value. A lone branch call is named P/V or P/F,
// while calls in text are numbered: P/V1, P/C1, P/1. Rows that must not read leave calls, titles
// and paths empty and the written text blank.
void TestComplete::realFormulas_data()
{
    QTest::addColumn<QString>("dialect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("calls");  // formula::outline()
    QTest::addColumn<QStringList>("titles"); // of the boxes, in visiting order
    QTest::addColumn<QStringList>("paths");  // what the formula gives, and when
    QTest::addColumn<QString>("written");    // as the tree writes it
    QTest::addColumn<QList<int>>("boxes");   // the help topics of what reading tells
    // Empty lists for the rows whose reading gives no tree; for those only the boxes are compared.
    const QStringList none;

    // clang-format off
    QTest::newRow("report, = first")
        << QStringLiteral("rapports") << QStringLiteral("=IIf(Fields!Etat.Value = \"Clos\", \"Vert\", IIf(Fields!Retard.Value > 0, \"Rouge\", \"Orange\"))")
        << QStringList{"F [=«*»]", "P [Fields!Etat.Value = \"Clos\"][\"Vert\"][*]", "P/F [Fields!Retard.Value > 0][\"Rouge\"][\"Orange\"]"}
        << QStringList{"Principal", "Faux P/F"}
        << QStringList{"Fields!Etat.Value = \"Clos\" → =\"Vert\"", "NON (Fields!Etat.Value = \"Clos\") ET Fields!Retard.Value > 0 → =\"Rouge\"", "NON (Fields!Etat.Value = \"Clos\") ET NON (Fields!Retard.Value > 0) → =\"Orange\""}
        << QStringLiteral("=IIf(Fields!Etat.Value = \"Clos\", \"Vert\", IIf(Fields!Retard.Value > 0, \"Rouge\", \"Orange\"))") << QList<int>{};
    // With the ";" separator. The paths show the negation bracketed only where the condition holds
    // a space: "NON A2>0" here, but "NON ([Etat] = \"Clos\")" below.
    QTest::newRow("French spreadsheet, = first")
        << QStringLiteral("excel-fr") << QStringLiteral("=SI(A2>0;\"oui\";\"non\")")
        << QStringList{"F [=«*»]", "P [A2>0][\"oui\"][\"non\"]"}
        << QStringList{"Principal"}
        << QStringList{"A2>0 → =\"oui\"", "NON A2>0 → =\"non\""}
        << QStringLiteral("=SI(A2>0;\"oui\";\"non\")") << QList<int>{};
    // A single call wrapped in other text still gets only the "Principal" box; each outcome puts
    // its value back into the wrapper, so 1 gives "=Sum(1)".
    QTest::newRow("Access, wrapped in Sum")
        << QStringLiteral("access") << QStringLiteral("=Sum(IIf([Etat] = \"Clos\", 1, 0))")
        << QStringList{"F [=Sum(«*»)]", "P [[Etat] = \"Clos\"][1][0]"}
        << QStringList{"Principal"}
        << QStringList{"[Etat] = \"Clos\" → =Sum(1)", "NON ([Etat] = \"Clos\") → =Sum(0)"}
        << QStringLiteral("=Sum(IIf([Etat] = \"Clos\", 1, 0))") << QList<int>{};
    // The written text keeps the wrapper as typed (", 2)") but writes the call with the dialect's
    // separator: "IF(B2>0, B2*C2, 0)" becomes "IF(B2>0,B2*C2,0)".
    QTest::newRow("spreadsheet, wrapped in ROUND")
        << QStringLiteral("excel") << QStringLiteral("=ROUND(IF(B2>0, B2*C2, 0), 2)")
        << QStringList{"F [=ROUND(«*», 2)]", "P [B2>0][B2*C2][0]"}
        << QStringList{"Principal"}
        << QStringList{"B2>0 → =ROUND(B2*C2, 2)", "NON B2>0 → =ROUND(0, 2)"}
        << QStringLiteral("=ROUND(IF(B2>0,B2*C2,0), 2)") << QList<int>{};
    // Text before the call, with no "=", is kept before every value in the paths.
    QTest::newRow("Access, joined to text")
        << QStringLiteral("access") << QStringLiteral("\"Total : \" & IIf([Qte] > 1, \"pièces\", \"pièce\")")
        << QStringList{"F [\"Total : \" & «*»]", "P [[Qte] > 1][\"pièces\"][\"pièce\"]"}
        << QStringList{"Principal"}
        << QStringList{"[Qte] > 1 → \"Total : \" & \"pièces\"", "NON ([Qte] > 1) → \"Total : \" & \"pièce\""}
        << QStringLiteral("\"Total : \" & IIf([Qte] > 1, \"pièces\", \"pièce\")") << QList<int>{};
    // The wrapper's second argument ", Date())" belongs to the text after the call, not to the
    // call.
    QTest::newRow("Access, wrapped in Nz, a date")
        << QStringLiteral("access") << QStringLiteral("Nz(IIf(IsNull([Livraison]), #01/01/2024#, [Livraison]), Date())")
        << QStringList{"F [Nz(«*», Date())]", "P [IsNull([Livraison])][#01/01/2024#][[Livraison]]"}
        << QStringList{"Principal"}
        << QStringList{"IsNull([Livraison]) → Nz(#01/01/2024#, Date())", "NON IsNull([Livraison]) → Nz([Livraison], Date())"}
        << QStringLiteral("Nz(IIf(IsNull([Livraison]), #01/01/2024#, [Livraison]), Date())") << QList<int>{};
    QTest::newRow("report, wrapped in Left")
        << QStringLiteral("rapports") << QStringLiteral("=Left(IIf(Fields!Code.Value Is Nothing, \"N/A\", Fields!Code.Value), 3)")
        << QStringList{"F [=Left(«*», 3)]", "P [Fields!Code.Value Is Nothing][\"N/A\"][Fields!Code.Value]"}
        << QStringList{"Principal"}
        << QStringList{"Fields!Code.Value Is Nothing → =Left(\"N/A\", 3)", "NON (Fields!Code.Value Is Nothing) → =Left(Fields!Code.Value, 3)"}
        << QStringLiteral("=Left(IIf(Fields!Code.Value Is Nothing, \"N/A\", Fields!Code.Value), 3)") << QList<int>{};
    // Two calls side by side give no "Principal" box, one box per call. Each call's outcomes leave
    // the other call as typed, so four paths result from two calls of two outcomes each.
    QTest::newRow("Access, side by side")
        << QStringLiteral("access") << QStringLiteral("IIf([Urgent], 2, 0) + IIf([Client] = \"VIP\", 1, 0)")
        << QStringList{"F [«*» + «*»]", "P/1 [[Urgent]][2][0]", "P/2 [[Client] = \"VIP\"][1][0]"}
        << QStringList{"Fonction P/1", "Fonction P/2"}
        << QStringList{"[Urgent] → 2 + IIf([Client] = \"VIP\", 1, 0)", "NON [Urgent] → 0 + IIf([Client] = \"VIP\", 1, 0)", "[Client] = \"VIP\" → IIf([Urgent], 2, 0) + 1", "NON ([Client] = \"VIP\") → IIf([Urgent], 2, 0) + 0"}
        << QStringLiteral("IIf([Urgent], 2, 0) + IIf([Client] = \"VIP\", 1, 0)") << QList<int>{};
    QTest::newRow("French spreadsheet, side by side")
        << QStringLiteral("excel-fr") << QStringLiteral("=SI(A1>0;1;0)+SI(B1>0;1;0)")
        << QStringList{"F [=«*»+«*»]", "P/1 [A1>0][1][0]", "P/2 [B1>0][1][0]"}
        << QStringList{"Fonction P/1", "Fonction P/2"}
        << QStringList{"A1>0 → =1+SI(B1>0;1;0)", "NON A1>0 → =0+SI(B1>0;1;0)", "B1>0 → =SI(A1>0;1;0)+1", "NON B1>0 → =SI(A1>0;1;0)+0"}
        << QStringLiteral("=SI(A1>0;1;0)+SI(B1>0;1;0)") << QList<int>{};
    // The whole formula is one call, so there is no F line; the nested call stands inside the true
    // value's text and is numbered V1.
    QTest::newRow("Access, a call after text in a value")
        << QStringLiteral("access") << QStringLiteral("IIf([Remise], 2 * IIf([Qte] > 10, 10, 5), 0)")
        << QStringList{"P [[Remise]][2 * «*»][0]", "P/V1 [[Qte] > 10][10][5]"}
        << QStringList{"Principal", "Vrai P/V1"}
        << QStringList{"[Remise] ET [Qte] > 10 → 2 * 10", "[Remise] ET NON ([Qte] > 10) → 2 * 5", "NON [Remise] → 0"}
        << QStringLiteral("IIf([Remise], 2 * IIf([Qte] > 10, 10, 5), 0)") << QList<int>{};
    // As with ROUND above, the wrapper text inside the value keeps ", 0" with its space while both
    // calls lose theirs.
    QTest::newRow("spreadsheet, a call wrapped in a value")
        << QStringLiteral("excel") << QStringLiteral("=IF(A2>0, ROUNDUP(IF(B2>1, B2, 1), 0), 0)")
        << QStringList{"F [=«*»]", "P [A2>0][ROUNDUP(«*», 0)][0]", "P/V1 [B2>1][B2][1]"}
        << QStringList{"Principal", "Vrai P/V1"}
        << QStringList{"A2>0 ET B2>1 → =ROUNDUP(B2, 0)", "A2>0 ET NON B2>1 → =ROUNDUP(1, 0)", "NON A2>0 → =0"}
        << QStringLiteral("=IF(A2>0,ROUNDUP(IF(B2>1,B2,1), 0),0)") << QList<int>{};
    // A call in the condition gets a box but does not split the paths: only two outcomes, the
    // condition quoted whole with its call as typed.
    QTest::newRow("Access, a call in the condition")
        << QStringLiteral("access") << QStringLiteral("IIf(IIf(IsNull([Fin]), Date(), [Fin]) > [Echeance], \"En retard\", \"A l'heure\")")
        << QStringList{"P [«*» > [Echeance]][\"En retard\"][\"A l'heure\"]", "P/C1 [IsNull([Fin])][Date()][[Fin]]"}
        << QStringList{"Principal", "Condition P/C1"}
        << QStringList{"IIf(IsNull([Fin]), Date(), [Fin]) > [Echeance] → \"En retard\"", "NON (IIf(IsNull([Fin]), Date(), [Fin]) > [Echeance]) → \"A l'heure\""}
        << QStringLiteral("IIf(IIf(IsNull([Fin]), Date(), [Fin]) > [Echeance], \"En retard\", \"A l'heure\")") << QList<int>{};
    QTest::newRow("spreadsheet, a wrapped call in the condition")
        << QStringLiteral("excel") << QStringLiteral("=IF(ABS(IF(A1<0, A1, 0)) > B1, \"écart\", \"\")")
        << QStringList{"F [=«*»]", "P [ABS(«*») > B1][\"écart\"][\"\"]", "P/C1 [A1<0][A1][0]"}
        << QStringList{"Principal", "Condition P/C1"}
        << QStringList{"ABS(IF(A1<0, A1, 0)) > B1 → =\"écart\"", "NON (ABS(IF(A1<0, A1, 0)) > B1) → =\"\""}
        << QStringLiteral("=IF(ABS(IF(A1<0,A1,0)) > B1,\"écart\",\"\")") << QList<int>{};
    // The comma inside the structured reference's brackets does not end the condition.
    QTest::newRow("spreadsheet, a separator in brackets")
        << QStringLiteral("excel") << QStringLiteral("=IF(Tableau1[[#Cette ligne],[Qté]] > 0, \"stock\", \"rupture\")")
        << QStringList{"F [=«*»]", "P [Tableau1[[#Cette ligne],[Qté]] > 0][\"stock\"][\"rupture\"]"}
        << QStringList{"Principal"}
        << QStringList{"Tableau1[[#Cette ligne],[Qté]] > 0 → =\"stock\"", "NON (Tableau1[[#Cette ligne],[Qté]] > 0) → =\"rupture\""}
        << QStringLiteral("=IF(Tableau1[[#Cette ligne],[Qté]] > 0,\"stock\",\"rupture\")") << QList<int>{};
    // The commas inside braces stay in the condition, and the text after the call follows every
    // value.
    QTest::newRow("SQL, a separator in braces, text after")
        << QStringLiteral("sql") << QStringLiteral("IIF(Statut IN { 'A', 'B' }, 'actif', IIF(Statut = 'C', 'clos', 'autre')) + ' (' + Code + ')'")
        << QStringList{"F [«*» + ' (' + Code + ')']", "P [Statut IN { 'A', 'B' }]['actif'][*]", "P/F [Statut = 'C']['clos']['autre']"}
        << QStringList{"Principal", "Faux P/F"}
        << QStringList{"Statut IN { 'A', 'B' } → 'actif' + ' (' + Code + ')'", "NON (Statut IN { 'A', 'B' }) ET Statut = 'C' → 'clos' + ' (' + Code + ')'", "NON (Statut IN { 'A', 'B' }) ET NON (Statut = 'C') → 'autre' + ' (' + Code + ')'"}
        << QStringLiteral("IIF(Statut IN { 'A', 'B' },'actif',IIF(Statut = 'C','clos','autre')) + ' (' + Code + ')'") << QList<int>{};
    // The ";" inside ET(...) is not a separator of SI, since it is inside another function's
    // parentheses.
    QTest::newRow("French spreadsheet, nested as documented")
        << QStringLiteral("excel-fr") << QStringLiteral("=SI(ET(A1>0;B1>0);SI(C1=\"\";\"vide\";C1);\"-\")")
        << QStringList{"F [=«*»]", "P [ET(A1>0;B1>0)][*][\"-\"]", "P/V [C1=\"\"][\"vide\"][C1]"}
        << QStringList{"Principal", "Vrai P/V"}
        << QStringList{"ET(A1>0;B1>0) ET C1=\"\" → =\"vide\"", "ET(A1>0;B1>0) ET NON C1=\"\" → =C1", "NON ET(A1>0;B1>0) → =\"-\""}
        << QStringLiteral("=SI(ET(A1>0;B1>0);SI(C1=\"\";\"vide\";C1);\"-\")") << QList<int>{};
    // A doubled quote inside quoted text does not end it.
    QTest::newRow("Access, a date and doubled quotes")
        << QStringLiteral("access") << QStringLiteral("IIf([Date] < #01/01/2024#, \"Ancien \"\"tarif\"\"\", \"Nouveau\")")
        << QStringList{"P [[Date] < #01/01/2024#][\"Ancien \"\"tarif\"\"\"][\"Nouveau\"]"}
        << QStringList{"Principal"}
        << QStringList{"[Date] < #01/01/2024# → \"Ancien \"\"tarif\"\"\"", "NON ([Date] < #01/01/2024#) → \"Nouveau\""}
        << QStringLiteral("IIf([Date] < #01/01/2024#, \"Ancien \"\"tarif\"\"\", \"Nouveau\")") << QList<int>{};
    // The line continuations are dropped when the tree writes the formula.
    QTest::newRow("report, continued lines")
        << QStringLiteral("rapports") << QStringLiteral("=IIf(Fields!Montant.Value > 1000, _\r\n    \"Grand\", _\r\n    IIf(Fields!Montant.Value > 100, \"Moyen\", \"Petit\"))")
        << QStringList{"F [=«*»]", "P [Fields!Montant.Value > 1000][\"Grand\"][*]", "P/F [Fields!Montant.Value > 100][\"Moyen\"][\"Petit\"]"}
        << QStringList{"Principal", "Faux P/F"}
        << QStringList{"Fields!Montant.Value > 1000 → =\"Grand\"", "NON (Fields!Montant.Value > 1000) ET Fields!Montant.Value > 100 → =\"Moyen\"", "NON (Fields!Montant.Value > 1000) ET NON (Fields!Montant.Value > 100) → =\"Petit\""}
        << QStringLiteral("=IIf(Fields!Montant.Value > 1000, \"Grand\", IIf(Fields!Montant.Value > 100, \"Moyen\", \"Petit\"))") << QList<int>{};
    // IIf(b) is kept as the value's text, marked with "!" in the outline, and told about with help
    // topic 11; the outer call still reads.
    QTest::newRow("a nested call that cannot be read stays text")
        << QStringLiteral("access") << QStringLiteral("IIf(a, IIf(b), c) & \" kg\"")
        << QStringList{"F [«*» & \" kg\"]", "P [a][IIf(b)]![c]"}
        << QStringList{"Principal"}
        << QStringList{"a → IIf(b) & \" kg\"", "NON a → c & \" kg\""}
        << QStringLiteral("IIf(a, IIf(b), c) & \" kg\"") << QList<int>{11};
    // No tree, and one box with help topic 8.
    QTest::newRow("unbalanced parentheses")
        << QStringLiteral("rapports") << QStringLiteral("=IIf(a, b")
        << none
        << none
        << none
        << QStringLiteral("") << QList<int>{8};
    QTest::newRow("no call")
        << QStringLiteral("access") << QStringLiteral("x + y")
        << none
        << none
        << none
        << QStringLiteral("") << QList<int>{7};
    // A call only inside quotes counts as no call; the box is topic 70, the one raised for a
    // quoted call as a whole value in callsInQuotesAreText.
    QTest::newRow("only a quoted call")
        << QStringLiteral("sql") << QStringLiteral("'IIF(a, b, c)' + x")
        << none
        << none
        << none
        << QStringLiteral("") << QList<int>{70};
    // One call with four arguments refuses the whole reading, even though the call beside it would
    // read alone.
    QTest::newRow("a call of the formula with an argument in surplus")
        << QStringLiteral("access") << QStringLiteral("IIf(a, b, c, d) + IIf(e, f)")
        << none
        << none
        << none
        << QStringLiteral("") << QList<int>{10};
    // clang-format on
}

// The boxes are compared first, because the rows without a tree check nothing else. Then the
// outline, the box titles in listCalls order, every outcome as "path → value", and the exact
// written text are compared. The written text must also read back to the same formula.
void TestComplete::realFormulas()
{
    QFETCH(QString, dialect);
    QFETCH(QString, text);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, titles);
    QFETCH(QStringList, paths);
    QFETCH(QString, written);
    QFETCH(QList<int>, boxes);

    // The row's dialect must be one dialectNamed knows, since its result is dereferenced
    // unchecked.
    const formula::Reading reading = readWhole(text, *formula::dialectNamed(dialect));
    QList<int> told;
    for (const formula::Diagnosis& d : reading.diagnoses())
        told << d.help;
    QCOMPARE(told, boxes);
    // A tree must exist exactly when the row lists calls; otherwise the test stops here and the
    // written column goes unchecked.
    QCOMPARE(reading.hasTree(), !calls.isEmpty());
    if (!reading.hasTree())
        return;
    QCOMPARE(formula::outline(reading.formula), calls);
    const std::vector<formula::CallPlace> places = formula::listCalls(reading.formula);
    QStringList named;
    for (int i = 0; i < int(places.size()); ++i)
        named << formula::titleOf(places, i);
    QCOMPARE(named, titles);
    QStringList gives;
    // The quote character from the reading's parameters decides how the outcome texts are quoted.
    formula::visitOutcomes(reading.formula, reading.params.quoteChar(), [&gives](const formula::Outcome& o) {
        gives << formula::pathText(o) + QStringLiteral(" → ") + formula::valueText(o);
    });
    QCOMPARE(gives, paths);
    QCOMPARE(formula::write(reading.formula, reading.params), written);
    // Written, it reads back as the same formula.
    const formula::Reading again = readWhole(written, reading.params);
    // Compared as formulas, not as text, since the written text may differ from what was typed.
    QVERIFY(formula::sameFormula(again.formula, reading.formula));
}

// What the documented reading refuses or leaves without a box, the complete reading reads.
void TestComplete::documentedReadingRefusesWhatTheCompleteReads()
{
    // Each text here is either refused by the documented reading or read with at least one
    // diagnosis, while the complete reading gives a tree with none.
    const formula::TextParams access = *formula::dialectNamed(QStringLiteral("access"));
    for (const QString& text :
         {QStringLiteral("=IIf(a, 1, 2)"), QStringLiteral("x + IIf(a, 1, 2)"),
          QStringLiteral("IIf(IIf(a, b, c), 1, 2)"), QStringLiteral("IIf(a, 2 * IIf(b, 1, 2), 3)"),
          QStringLiteral("IIf(a, 1, 2) + IIf(b, 3, 4)")}) {
        formula::FixedAnswers no(false);
        const formula::Reading documented = formula::read(text, access, no);
        QVERIFY2(!documented.hasTree() || !documented.diagnoses().empty(), qPrintable(text));
        const formula::Reading whole = readWhole(text, access);
        QVERIFY2(whole.hasTree() && whole.diagnoses().empty(), qPrintable(text));
    }
    // The documented reading splits a field name in brackets at its separator, without a word;
    // the complete reading keeps the name whole.
    formula::FixedAnswers no(false);
    // Documented: "[x" becomes the condition, "y]" the true value and "1" the false one. Complete:
    // one condition "[x, y]", a true value "1", and no false value (the ~).
    QCOMPARE(formula::outline(formula::read(QStringLiteral("IIf([x, y], 1)"), access, no).formula),
             (QStringList{"P [[x][y]][1]"}));
    QCOMPARE(formula::outline(readWhole(QStringLiteral("IIf([x, y], 1)"), access).formula),
             (QStringList{"P [[x, y]][1]~"}));
}

// Quoted calls are never read as calls; only a value that is nothing but a quoted call raises a
// box.
void TestComplete::callsInQuotesAreText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QList<int>>("boxes");
    // A value that is a call in quotes is told about, as the documented reading does.
    QTest::newRow("a value that is a quoted call")
        << u"Iif(a, \"Iif(b, c)\", d)"_s << QStringList{u"P [a][\"Iif(b, c)\"][d]"_s}
        << QList<int>{70};
    // Once the quoted call is joined to other text, the value is plain text and nothing is told.
    QTest::newRow("a quoted call after text")
        << u"Iif(a, x & \"Iif(b, c)\", d)"_s << QStringList{u"P [a][x & \"Iif(b, c)\"][d]"_s}
        << QList<int>{};
    QTest::newRow("a quoted call in the condition")
        << u"Iif([Code] = \"Iif(\", 1, 2)"_s << QStringList{u"P [[Code] = \"Iif(\"][1][2]"_s}
        << QList<int>{};
    // The quoted call stays part of the text around the real call.
    QTest::newRow("a quoted call beside a call")
        << u"\"Iif(a, b)\" & Iif(c, d)"_s
        << QStringList{u"F [\"Iif(a, b)\" & «*»]"_s, u"P [c][d]~"_s} << QList<int>{};
}

// Reads with default-constructed parameters, which the rows expect to take Iif, commas and double
// quotes.
void TestComplete::callsInQuotesAreText()
{
    QFETCH(QString, text);
    QFETCH(QStringList, calls);
    QFETCH(QList<int>, boxes);
    const formula::Reading reading = readWhole(text, {});
    QCOMPARE(formula::outline(reading.formula), calls);
    QList<int> told;
    for (const formula::Diagnosis& d : reading.diagnoses())
        told << d.help;
    QCOMPARE(told, boxes);
}

// Each piece, text or call, points at its own characters in what the user typed, across the
// continued lines.
void TestComplete::piecesPointIntoTheTextGiven()
{
    // Four top pieces: "=Sum(", the first call, ") + ", and the second call. Spans are half-open
    // [start, end) into this text, line continuations included.
    const QString text = QStringLiteral("=Sum(IIf(a, _\r\n  1, 0)) + IIf(IIf(b, c, d) > 0, _\r\n"
                                        "  2 * IIf(e, 3, 4), 5)");
    const formula::Reading reading = readWhole(text, {});
    QVERIFY(reading.hasTree());
    const auto at = [&text](formula::Span span) {
        return text.mid(span.start, span.end - span.start);
    };
    const formula::Value& f = reading.formula;
    QCOMPARE(f.kind, formula::Value::Kind::Mixed);
    QCOMPARE(f.pieces.size(), size_t(4));
    QCOMPARE(at(f.pieces[0].span), u"=Sum(");
    QCOMPARE(at(f.pieces[1].span), u"IIf(a, _\r\n  1, 0)");
    QCOMPARE(at(f.pieces[2].span), u") + ");
    // The second call is piece 3, not piece 1: piece 1 is the first call, inside Sum.
    const formula::Call& second = *f.pieces[3].call;
    QCOMPARE(at(second.condition.span), u"IIf(b, c, d) > 0");
    // Piece 0 of the condition is its call, because the call starts the condition's text.
    QCOMPARE(at(second.condition.pieces[0].span), u"IIf(b, c, d)");
    QCOMPARE(at(second.ifTrue.span), u"2 * IIf(e, 3, 4)");
    // Piece 0 of this value is the text "2 * ", so the call is piece 1.
    QCOMPARE(at(second.ifTrue.pieces[1].span), u"IIf(e, 3, 4)");
    QCOMPARE(reading.textAsRead(second.ifTrue), u"2 * IIf(e, 3, 4)");
}

// Text with calls in it nests as deep as plain calls do: read, written and let go of on a
// stack of 256 KB.
void TestComplete::deepestFormulaReadsOnASmallStack()
{
    // Each turn adds 20 characters and two calls, so from "x" the loop wraps 1638 times: 32761
    // characters holding 3276 calls, alternating between a plain call and one after "1+".
    QString text = QStringLiteral("x");
    while (text.size() + 20 <= 32767)
        text = QStringLiteral("Iif(a,1+Iif(b,") + text + QStringLiteral(",c),d)");
    bool read = false;
    QVERIFY(testing::onSmallStack([&text, &read] {
        // Parameters in the order paramsForSeed uses, with the third, where that function puts "
        // _", left empty.
        const formula::Reading reading = readWhole(text, {"Iif", ",", "", "\""});
        // Writing must give back the text exactly, since it uses the same separator with no
        // spaces. Comparing the formula with itself and listing its calls walks the whole depth;
        // the reading is also destroyed inside this lambda on the small stack.
        read = reading.hasTree() && formula::write(reading.formula, reading.params) == text &&
               formula::sameFormula(reading.formula, reading.formula) &&
               !formula::listCalls(reading.formula).empty();
    }));
    // Set on the other thread; it is read only after onSmallStack has seen the thread finish, and
    // stays false on timeout.
    QVERIFY(read);
}

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestComplete)
#include "tst_complete.moc"
