// The text parser: setting Texte on a master builds the tree, or tells the user
// why it cannot, and ReconsTexte writes the formula back.
#include "fixture.h"

#include <platform/testing/test_main.h>

using namespace morvane;
using platform::MsgAnswer;
using namespace testing;

namespace {
// Title that every box raised while parsing must carry; parse checks it on each shown request, not
// only on the expected strings.
const QString kTitle = QStringLiteral("Création d'un contrôle Iif");
// Hint appended to the syntax messages below (too many, missing, parentheses), so those
// expectations only match when the parser adds it too.
const QString kSyntax = QStringLiteral("\r\n(Erreur de syntaxe donnée à titre indicatif)");

// Boxes as describeBox() writes them.
QString errorBox(QChar icon, int help, const QString& message)
{
    // Builds the expected description of an error box: icon letter, help number, the fixed lead
    // line, then the message. For example, errorBox(u'E', 11, kMissing) gives "E11 Le texte à
    // insérer ... : \r\n" followed by the missing-argument text and kSyntax.
    return icon + QString::number(help) +
           QStringLiteral(" Le texte à insérer dans le contrôle comporte une erreur : \r\n") +
           message;
}
// Message bodies that errorBox wraps. parse compares whole strings, so each must equal the shown
// text character for character, spelling included.
const QString kNoCall = QStringLiteral("Pas de fonction Immeditate If dans le texte à traiter.");
const QString kPreceded = QStringLiteral("La fonction Immeditate If est précédée par du texte.");
const QString kQuotedCall =
    QStringLiteral("La fonction Immediate If est incluse dans une citation de texte.");
const QString kTooMany =
    QStringLiteral("Arguments en surnombre dans la fonction Immeditate If.") + kSyntax;
const QString kMissing =
    QStringLiteral("Argument manquant dans la fonction Immeditate If.") + kSyntax;
const QString kParentheses = QStringLiteral("Cohérence des parenthèses non respectée.") + kSyntax;
// A complete box description, with its icon and number already written in, so it is used as is
// rather than through errorBox. It appears both when the master itself is refused and when only a
// child is refused and the master stays built.
const QString kConditionBox =
    QStringLiteral("E7 Cet éditeur ne permet pas l'insertion d'une fonction Immeditate If dans "
                   "l'argument \"Condition\" d'une fonction Immeditate If.");
// Only question boxes get an answer from the row's script. With No the master is refused; with Yes
// parsing goes on and then fails on the parentheses.
const QString kUnterminatedBox =
    QStringLiteral("Q Caractère fermant de la citation de texte non trouvé. Continuer ?");
// Information boxes that do not stop the build. A value preceded by text is kept in the tree but
// marked Err with a "!". A call inside quotes stays a plain Str value.
const QString kValuePrecededBox =
    QStringLiteral("I9 Fonction Immeditate If précédée par du texte.\r\nLa construction de "
                   "l'arborescence ne sera pas complète.");
const QString kValueQuotedBox =
    QStringLiteral("I70 Une fonction Immediate If incluse dans une citation de texte a été "
                   "trouvée. Elle ne sera pas prise en compte dans la construction de "
                   "l'arborescence.");
// Only the prefix is known, because the failure's own description follows it; parse checks this
// entry with startsWith and a longer length instead of equality.
const QString kUnhandledBox = QStringLiteral("E Survenue d'une erreur non gérée pendant "
                                             "l'insertion du texte dans le contrôle : \r\n");

// Body of the trailing-text message without an icon. This lets it be appended after kGap to
// another box. For example, the missing-argument error plus kGap plus trailingText(" & d") forms
// the single box of the "refused child, then trailing text" row.
QString trailingText(const QString& rest)
{
    return QStringLiteral("Du texte a été trouvé à la fin de la fonction Immeditate If. La "
                          "partie de texte : \r\n\"") +
           rest + QStringLiteral("\"\r\nreste dans la formule, sans contrôle qui lui soit propre.");
}

// The same message shown on its own, as an information box with no help number.
QString trailingBox(const QString& rest)
{
    return QStringLiteral("I ") + trailingText(rest);
}

// Blank line that joins two messages into one box, so several findings in one parse give a single
// box rather than several.
const QString kGap = QStringLiteral("\r\n\r\n");

// The argument is the first call as the parser keeps it, with a space after the name. In the "two
// calls in a row" row this is "Iif (a, b)", while the second call stays only in the caption.
QString twoCallsBox(const QString& texte)
{
    return QStringLiteral("I Cet éditeur ne peut afficher l'arborescence que d'une seule "
                          "imbrication de fonctions Iif. Il ne peut pas traiter deux fonctions "
                          "Iif consécutives. Traitez séparément les fonctions Iif consécutives."
                          "\r\rSeule la fonction suivante sera prise en compte dans le "
                          "traitement en cours : \r\r") +
           texte;
}

// In the rows below, this question comes up only when the marker parameter is empty and at least
// two line breaks are each preceded by the same non-blank character. One break, breaks after a
// space, or differing characters are processed without asking.
QString lineBreakQuestion(QChar marker)
{
    return QStringLiteral("Q Le texte à analyser semble comporter un caractère de saut de "
                          "ligne.\r\nSi le caractère \"") +
           marker +
           QStringLiteral("\" est utilisé comme caractère de saut de ligne, il peut fausser la "
                          "recherche des fonctions Iif dans le texte à traiter.\r\rChoisissez Oui "
                          "pour supprimer le caractère de saut de ligne ou Non pour traiter le "
                          "texte tel qu'il est.");
}

// Function name, argument separator, line-continuation marker and quote, in the order LetParams
// takes them. The marker here is " _", while the defaults given for empty parameters leave it
// empty.
const QStringList kDefaults{QStringLiteral("Iif"), QStringLiteral(", "), QStringLiteral(" _"),
                            QStringLiteral("\"")};
// The only event of a refused text, as the refusal rows show; no ControlAdded or StatusMessage
// precedes it.
const QString kRefused = QStringLiteral("ControlRemoved(true)");
// Tree left by a refusal: the master alone, with placeholder captions, both value types Vide and
// an empty caption after them.
const QStringList kUntouched{
    QStringLiteral("P [Condition][Valeur si vrai][Valeur si faux] Vide/Vide ")};

// Expected status line. With one node the levels are not printed, so status(1, 1) gives
// "StatusMessage(Fonction : 1)" and status(2, 2) gives "StatusMessage(Fonctions : 2, Niveaux :
// 2)".
QString status(int nodes, int levels)
{
    return nodes == 1 ? QStringLiteral("StatusMessage(Fonction : 1)")
                      : QStringLiteral("StatusMessage(Fonctions : %1, Niveaux : %2)")
                            .arg(nodes)
                            .arg(levels);
}

// The suffix is the V/F path of the new child below the master. added("FF") matches the node shown
// as "P/F/F" in the tree description.
QString added(const QString& suffix)
{
    return QStringLiteral("ControlAdded(iifMaster") + suffix + u')';
}

// Turns a script such as "YN" into [Yes, No]. Any character other than 'Y' counts as No.
QList<MsgAnswer> answers(const QString& script)
{
    QList<MsgAnswer> out;
    for (QChar c : script)
        out << (c == u'Y' ? MsgAnswer::Yes : MsgAnswer::No);
    return out;
}
} // namespace

// Data-driven tests of the parser on a master node. Each slot builds its own NodeFixture, so
// boxes, events and controls never carry over between rows.
class TestParser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data();
    void parse();
    void emptyParametersTakeDefaults();
    void reconsTexte_data();
    void reconsTexte();
};

void TestParser::parse_data()
{
    QTest::addColumn<QStringList>("params"); // function, separator, marker, quote
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("script"); // answers to the questions, Y or N each
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("events");
    // The master's Erreur() after setTexte. It is true for refusals only; a refused child or an
    // information box leaves it false.
    QTest::addColumn<bool>("erreur");
    // One line per node from describeTree: path, the three argument captions, the two value types,
    // then the node's caption. A "~" marks an absent value if false, and a "!" follows a value
    // marked Err.
    QTest::addColumn<QStringList>("tree");

    // Empty box list for rows where the user sees nothing.
    const QStringList none;
    // QTest::newRow returns a reference; taking its address lets each row be written as *row(name)
    // << ... on one chained expression.
    const auto row = [](const char* name) { return &QTest::newRow(name); };

    // --- Accepted shapes -------------------------------------------------------------
    *row("two arguments") << kDefaults << "Iif(a, b)"
                          << "" << none << QStringList{status(1, 1)} << false
                          << QStringList{"P [a][b]~[] Str/Vide Iif (a, b)"};
    *row("any case, spaces around") << kDefaults << "  IIF ( x>0 ,  \"oui\" , \"non\" )  "
                                    << "" << none << QStringList{status(1, 1)} << false
                                    << QStringList{"P [x>0][\"oui\"][\"non\"] Str/Str "
                                                   "Iif (x>0, \"oui\", \"non\")"};
    *row("empty arguments") << kDefaults << "Iif(,)"
                            << "" << none << QStringList{status(1, 1)} << false
                            << QStringList{"P [][]~[] Str/Vide Iif (, )"};
    *row("nested value if true") << kDefaults << "Iif(a, Iif(b, c, d), e)"
                                 << "" << none
                                 << QStringList{added("V"), status(2, 2), status(2, 2)} << false
                                 << QStringList{
                                        "P [a][Iif(b, c, d)][e] Iif/Str Iif (a, Iif(b, c, d), e)",
                                        "P/V [b][c][d] Str/Str Iif (b, c, d)"};
    *row("nested on both sides, three levels")
        << kDefaults << "iif(a,IIF(b,c),iif (d,e, Iif(f,g,h)))"
        << "" << none << QStringList{added("V"),  status(2, 2), added("F"),  status(3, 2),
                                     added("FF"), status(4, 3), status(4, 3)}
        << false
        << QStringList{"P [a][IIF(b,c)][iif (d,e, Iif(f,g,h))] Iif/Iif "
                       "Iif (a, IIF(b,c), iif (d,e, Iif(f,g,h)))",
                       "P/V [b][c]~[] Str/Vide Iif (b, c)",
                       "P/F [d][e][Iif(f,g,h)] Str/Iif Iif (d, e, Iif(f,g,h))",
                       "P/F/F [f][g][h] Str/Str Iif (f, g, h)"};
    *row("quoted parenthesis and separator")
        << kDefaults << "Iif(a = \"(\", \"x,y\", c)"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [a = \"(\"][\"x,y\"][c] Str/Str Iif (a = \"(\", \"x,y\", c)"};
    *row("doubled quote characters")
        << kDefaults << "Iif(a, \"x\"\"y, (\", c)"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [a][\"x\"\"y, (\"][c] Str/Str Iif (a, \"x\"\"y, (\", c)"};
    *row("nested parentheses hide separators")
        << kDefaults << "Iif(f(a, b), g(c, (d, e)))"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [f(a, b)][g(c, (d, e))]~[] Str/Vide Iif (f(a, b), g(c, (d, e)))"};
    *row("ampersands doubled in captions")
        << kDefaults << "Iif(a & b, c && d, \"&\")"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [a && b][c &&&& d][\"&&\"] Str/Str Iif (a & b, c && d, \"&\")"};
    *row("separator \" ; \"") << QStringList{"Iif", " ; ", " _", "\""}
                              << "Iif(a ; f(b; c) ; \"d;\")"
                              << "" << none << QStringList{status(1, 1)} << false
                              << QStringList{
                                     "P [a][f(b; c)][\"d;\"] Str/Str Iif (a ; f(b; c) ; \"d;\")"};
    *row("own function name and quote")
        << QStringList{"Si", ", ", " _", "'"} << "si(a, 'it''s, (', SI(b, c))"
        << "" << none << QStringList{added("F"), status(2, 2), status(2, 2)} << false
        << QStringList{"P [a]['it''s, ('][SI(b, c)] Str/Iif Si (a, 'it''s, (', SI(b, c))",
                       "P/F [b][c]~[] Str/Vide Si (b, c)"};

    *row("function name beyond ASCII")
        << QStringList{"Síí", ", ", " _", "\""} << "SÍÍ(a, síí(b, c))"
        << "" << none << QStringList{added("V"), status(2, 2), status(2, 2)} << false
        << QStringList{"P [a][síí(b, c)]~[] Iif/Vide Síí (a, síí(b, c))",
                       "P/V [b][c]~[] Str/Vide Síí (b, c)"};
    // The Kelvin sign lower-cases to an ASCII "k".
    *row("letter lower-cased to ASCII")
        << QStringList{"kif", ", ", " _", "\""} << QString::fromUtf8("\u212AIF(a, b)") << "" << none
        << QStringList{status(1, 1)} << false << QStringList{"P [a][b]~[] Str/Vide kif (a, b)"};

    // --- The function name is a whole word, of any length ------------------------------
    *row("name inside a longer name in the condition")
        << QStringList{"SI", "; ", " _", "\""} << "SI(NB.SI(A:A; A2)>1; \"doublon\"; \"\")"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [NB.SI(A:A; A2)>1][\"doublon\"][\"\"] Str/Str "
                       "SI (NB.SI(A:A; A2)>1; \"doublon\"; \"\")"};
    *row("name inside a longer name in a value")
        << QStringList{"SI", "; ", " _", "\""} << "SI(A2>0; SOMME.SI(B:B; \">0\"); 0)"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [A2>0][SOMME.SI(B:B; \">0\")][0] Str/Str SI (A2>0; SOMME.SI(B:B; "
                       "\">0\"); 0)"};
    *row("name at the end of a longer name")
        << kDefaults << "Iif(a, MyIif(b), x_iif(c) + d.Iif (e))"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [a][MyIif(b)][x_iif(c) + d.Iif (e)] Str/Str "
                       "Iif (a, MyIif(b), x_iif(c) + d.Iif (e))"};
    *row("only a longer name") << kDefaults << "MyIif(a, b)"
                               << "" << QStringList{errorBox(u'I', 7, kNoCall)}
                               << QStringList{kRefused} << true << kUntouched;
    *row("one-letter name") << QStringList{"S", ", ", " _", "\""} << "s(a, S (b, c))"
                            << "" << none << QStringList{added("V"), status(2, 2), status(2, 2)}
                            << false
                            << QStringList{"P [a][S (b, c)]~[] Iif/Vide S (a, S (b, c))",
                                           "P/V [b][c]~[] Str/Vide S (b, c)"};
    *row("blanks before the call") << kDefaults << "\t Iif(a, b)"
                                   << "" << none << QStringList{status(1, 1)} << false
                                   << QStringList{"P [a][b]~[] Str/Vide Iif (a, b)"};

    // --- Line breaks ------------------------------------------------------------------
    *row("marker and line break removed") << kDefaults << "Iif(a, _\r\nb, _\r\n c)"
                                          << "" << none << QStringList{status(1, 1)} << false
                                          << QStringList{"P [a][b][c] Str/Str Iif (a, b, c)"};
    *row("bare line feeds removed") << QStringList{"Iif", ", ", "", "\""} << "Iif(a,\nb)"
                                    << "" << none << QStringList{status(1, 1)} << false
                                    << QStringList{"P [a][b]~[] Str/Vide Iif (a, b)"};
    *row("line-end character, Yes removes it")
        << QStringList{"Iif", ", ", "", "\""} << "Iif(a,_\r\nb,_\r\nc)"
        << "Y" << QStringList{lineBreakQuestion(u'_')} << QStringList{status(1, 1)} << false
        << QStringList{"P [a][b][c] Str/Str Iif (a, b, c)"};
    *row("line-end character, No keeps it")
        << QStringList{"Iif", ", ", "", "\""} << "Iif(a,_\r\nb,_\r\nc)"
        << "N" << QStringList{lineBreakQuestion(u'_')} << QStringList{status(1, 1)} << false
        << QStringList{"P [a][_ b][_ c] Str/Str Iif (a, _ b, _ c)"};
    *row("line ends with a space: not asked")
        << QStringList{"Iif", ", ", "", "\""} << "Iif(a, \r\nb, \r\nc)"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [a][b][c] Str/Str Iif (a, b, c)"};
    *row("lines end differently: not asked")
        << QStringList{"Iif", ", ", "", "\""} << "Iif(a,_\r\nb,-\r\nc)"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [a][_ b][- c] Str/Str Iif (a, _ b, - c)"};
    *row("one line break: not asked") << QStringList{"Iif", ", ", "", "\""} << "Iif(a,_\r\nb)"
                                      << "" << none << QStringList{status(1, 1)} << false
                                      << QStringList{"P [a][_ b]~[] Str/Vide Iif (a, _ b)"};
    // A line break between two words reads as a space; next to a blank it goes.
    *row("line break between words") << QStringList{"Iif", ", ", "", "\""}
                                     << "Iif([DateFin] Is\r\nNull, \"ouvert\",\r\n\"clos\")"
                                     << "" << none << QStringList{status(1, 1)} << false
                                     << QStringList{"P [[DateFin] Is Null][\"ouvert\"][\"clos\"] "
                                                    "Str/Str Iif ([DateFin] Is Null, \"ouvert\", "
                                                    "\"clos\")"};
    *row("continued line keeps its words apart")
        << kDefaults << "Iif([DateFin] Is _\r\nNull, 1, 2)"
        << "" << none << QStringList{status(1, 1)} << false
        << QStringList{"P [[DateFin] Is Null][1][2] Str/Str Iif ([DateFin] Is Null, 1, 2)"};
    *row("text begins with a line break")
        << QStringList{"Iif", ", ", "", "\""} << "\r\n\r\n  Iif(a,_\r\nb,_\r\nc)"
        << "Y" << QStringList{lineBreakQuestion(u'_')} << QStringList{status(1, 1)} << false
        << QStringList{"P [a][b][c] Str/Str Iif (a, b, c)"};

    // --- Values that are not built as children ------------------------------------------
    *row("value preceded by text")
        << kDefaults << "Iif(a, 2 * Iif(b, c, d), e)"
        << "" << QStringList{kValuePrecededBox} << QStringList{status(1, 1)} << false
        << QStringList{"P [a][2 * Iif(b, c, d)]![e] Err/Str Iif (a, 2 * Iif(b, c, d), e)"};
    *row("value if false preceded by text")
        << kDefaults << "Iif(a, b, x&Iif(c, d))"
        << "" << QStringList{kValuePrecededBox} << QStringList{status(1, 1)} << false
        << QStringList{"P [a][b][x&&Iif(c, d)]! Str/Err Iif (a, b, x&Iif(c, d))"};
    *row("call inside quotes in a value")
        << kDefaults << "Iif(a, \"Iif(b, c)\", d)"
        << "" << QStringList{kValueQuotedBox} << QStringList{status(1, 1)} << false
        << QStringList{"P [a][\"Iif(b, c)\"][d] Str/Str Iif (a, \"Iif(b, c)\", d)"};

    // --- Failed children ------------------------------------------------------------------
    *row("refused child on the value if true")
        << kDefaults << "Iif(a, Iif(b), c)"
        << "" << QStringList{errorBox(u'E', 11, kMissing)}
        << QStringList{added("V"), status(2, 2), status(1, 1)} << false
        << QStringList{"P [a][Iif(b)]![c] Err/Str Iif (a, Iif(b), c)"};
    *row("refused child on the value if false")
        << kDefaults << "Iif(a, b, Iif(Iif(c, d), e))"
        << "" << QStringList{kConditionBox} << QStringList{added("F"), status(2, 2), status(1, 1)}
        << false
        << QStringList{"P [a][b][Iif(Iif(c, d), e)]! Str/Err Iif (a, b, Iif(Iif(c, d), e))"};
    *row("refused child, then trailing text")
        << kDefaults << "Iif(a, Iif(b), c) & d"
        << ""
        << QStringList{errorBox(u'E', 11, kMissing) + kGap + trailingText(QStringLiteral(" & d"))}
        << QStringList{added("V"), status(2, 2), status(1, 1)} << false
        << QStringList{"P [a][Iif(b)]![c] Err/Str Iif (a, Iif(b), c) & d"};
    *row("refused grandchild stays below the master")
        << kDefaults << "Iif(a, Iif(b, Iif(c, d, e, f), g), Iif(h, i) + 1)"
        << ""
        << QStringList{errorBox(u'E', 10, kTooMany) + kGap + trailingText(QStringLiteral(" + 1"))}
        << QStringList{added("V"), status(2, 2), added("VV"), status(3, 3),
                       added("F"), status(3, 2), status(3, 2)}
        << false
        << QStringList{"P [a][Iif(b, Iif(c, d, e, f), g)][Iif(h, i) + 1] Iif/Iif "
                       "Iif (a, Iif(b, Iif(c, d, e, f), g), Iif(h, i) + 1)",
                       "P/V [b][Iif(c, d, e, f)]![g] Err/Str Iif (b, Iif(c, d, e, f), g)",
                       "P/F [h][i]~[] Str/Vide Iif (h, i) + 1"};

    // --- Trailing text -------------------------------------------------------------------
    *row("text after the call") << kDefaults << "Iif(a, b, c) + 1"
                                << "" << QStringList{trailingBox(QStringLiteral(" + 1"))}
                                << QStringList{status(1, 1)} << false
                                << QStringList{"P [a][b][c] Str/Str Iif (a, b, c) + 1"};
    *row("text after a nested call stays in its value")
        << kDefaults << "Iif(a, Iif(b, c, d) & \" kg\", e)"
        << "" << QStringList{trailingBox(QStringLiteral(" & \" kg\""))}
        << QStringList{added("V"), status(2, 2), status(2, 2)} << false
        << QStringList{
               "P [a][Iif(b, c, d) && \" kg\"][e] Iif/Str Iif (a, Iif(b, c, d) & \" kg\", e)",
               "P/V [b][c][d] Str/Str Iif (b, c, d) & \" kg\""};
    *row("texts after two calls: one box")
        << kDefaults << "Iif(a, Iif(b, c, d) - x, Iif(e, f)) + 1"
        << ""
        << QStringList{trailingBox(QStringLiteral(" - x")) + kGap +
                       trailingText(QStringLiteral(" + 1"))}
        << QStringList{added("V"), status(2, 2), added("F"), status(3, 2), status(3, 2)} << false
        << QStringList{"P [a][Iif(b, c, d) - x][Iif(e, f)] Iif/Iif Iif (a, Iif(b, c, d) - x, "
                       "Iif(e, f)) + 1",
                       "P/V [b][c][d] Str/Str Iif (b, c, d) - x",
                       "P/F [e][f]~[] Str/Vide Iif (e, f)"};
    *row("two calls in a row") << kDefaults << "Iif(a, b) iif (c, d, e)"
                               << "" << QStringList{twoCallsBox(QStringLiteral("Iif (a, b)"))}
                               << QStringList{status(1, 1)} << false
                               << QStringList{"P [a][b]~[] Str/Vide Iif (a, b) iif (c, d, e)"};

    // --- Refusals ---------------------------------------------------------------------------
    *row("call in the condition") << kDefaults << "Iif(Iif(a, b, c), d, e)"
                                  << "" << QStringList{kConditionBox} << QStringList{kRefused}
                                  << true << kUntouched;
    *row("call inside the condition")
        << kDefaults << "Iif(x + IIF (a, b), d)"
        << "" << QStringList{kConditionBox} << QStringList{kRefused} << true << kUntouched;
    *row("too many arguments") << kDefaults << "Iif(a, b, c, d)"
                               << "" << QStringList{errorBox(u'E', 10, kTooMany)}
                               << QStringList{kRefused} << true << kUntouched;
    *row("missing argument") << kDefaults << "Iif(a)"
                             << "" << QStringList{errorBox(u'E', 11, kMissing)}
                             << QStringList{kRefused} << true << kUntouched;
    *row("two-character separator is never found")
        << QStringList{"Iif", " ;; ", " _", "\""} << "Iif(a ;; b ;; c)"
        << "" << QStringList{errorBox(u'E', 11, kMissing)} << QStringList{kRefused} << true
        << kUntouched;
    *row("call preceded by text") << kDefaults << "x + Iif(a, b, c)"
                                  << "" << QStringList{errorBox(u'E', 9, kPreceded)}
                                  << QStringList{kRefused} << true << kUntouched;
    *row("unbalanced inside the call") << kDefaults << "Iif(a, b), c)"
                                       << "" << QStringList{errorBox(u'E', 8, kParentheses)}
                                       << QStringList{kRefused} << true << kUntouched;
    *row("unterminated quote, No")
        << kDefaults << "Iif(a, \"b, c)"
        << "N" << QStringList{kUnterminatedBox} << QStringList{kRefused} << true << kUntouched;
    // The closing parenthesis then lies in the open quote: the call has no partner.
    *row("unterminated quote, Yes")
        << kDefaults << "Iif(a, \"b, c)"
        << "Y" << QStringList{kUnterminatedBox, errorBox(u'I', 8, kParentheses)}
        << QStringList{kRefused} << true << kUntouched;

    // --- The failure path: information icon after a recorded error, else exclamation ---
    *row("no parenthesis at all") << kDefaults << "a + b"
                                  << "" << QStringList{errorBox(u'I', 7, kNoCall)}
                                  << QStringList{kRefused} << true << kUntouched;
    *row("whole call quoted") << kDefaults << " \"Iif(a, b, c)\""
                              << "" << QStringList{errorBox(u'I', 70, kQuotedCall)}
                              << QStringList{kRefused} << true << kUntouched;
    *row("call without partner") << kDefaults << "Iif(a, (b, c)"
                                 << "" << QStringList{errorBox(u'I', 8, kParentheses)}
                                 << QStringList{kRefused} << true << kUntouched;
    *row("opening parenthesis too early") << kDefaults << "(a, b)"
                                          << "" << QStringList{errorBox(u'I', 7, kNoCall)}
                                          << QStringList{kRefused} << true << kUntouched;
}

// Runs one parse_data row. It queues the user's answers, sets the text, then checks the boxes, the
// events, the error flag, the tree and the controls left in the form.
void TestParser::parse()
{
    QFETCH(QStringList, params);
    QFETCH(QString, text);
    QFETCH(QString, script);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, events);
    QFETCH(bool, erreur);
    QFETCH(QStringList, tree);

    // The fixture records shown boxes and emitted events from zero, so the whole expected lists
    // can be compared.
    NodeFixture f;
    CtlIif* master = f.createMaster();
    // The row's parameters must be in place before the text is set, because setTexte parses with
    // them.
    master->LetParams(params[0], params[1], params[2], params[3]);
    // The user answers each expected question from the script and closes every other box.
    const QList<MsgAnswer> replies = answers(script);
    // Index of the next scripted reply; only question boxes advance it.
    qsizetype next = 0;
    for (const QString& box : boxes)
        f.services.answer(box.startsWith(u'Q') ? replies.value(next++) : MsgAnswer::Ok);
    // Parsing, boxes and events all happen inside this call, since everything is checked straight
    // after it returns.
    master->setTexte(text);

    // describeBoxes writes each shown request in the same letter, number and text form as the
    // expected strings.
    const QStringList shown = describeBoxes(f.services.shown());
    // Sizes are compared first so the indexed loop below cannot run past the shown list.
    QCOMPARE(shown.size(), boxes.size());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (boxes[i] == kUnhandledBox) // the failure's own description follows
            QVERIFY2(shown[i].startsWith(kUnhandledBox) && shown[i].size() > kUnhandledBox.size(),
                     qPrintable(shown[i]));
        else
            QCOMPARE(shown[i], boxes[i]);
    }
    for (const platform::MessageRequest& box : f.services.shown()) {
        QCOMPARE(box.title, kTitle);
        // A box offers Yes/No exactly when it carries the question icon, so a question shown with
        // other buttons fails here.
        QCOMPARE(box.buttons == platform::MsgButtons::YesNo,
                 box.icon == platform::MsgIcon::Question);
        // A help context must be set exactly when the help file is the one checked here.
        QCOMPARE(box.helpFile.endsWith(u"/Brelok.hlp"), box.helpContext != 0);
    }
    // Each child adds a ControlAdded followed by a status line, and a final status follows the
    // build. For a refused child the last status falls back, for example added("V"), status(2, 2),
    // status(1, 1).
    QCOMPARE(f.events, events);
    QCOMPARE(master->Erreur(), erreur);
    QCOMPARE(describeTree(master), tree);
    // Exactly the nodes of the tree are left in the form, with the surface they draw on,
    // and one line joins each child to its parent.
    QCOMPARE(f.form->controls().count(), 1 + tree.size());
    // A lone master draws no line, so tree.size() minus one is zero there.
    QCOMPARE(f.picIntern->strokes().size(), tree.size() - 1);
    // Every box must have found a queued answer, and every queued answer must have been used, so a
    // missing or extra question fails the row.
    QVERIFY(f.services.unscripted().isEmpty());
    QCOMPARE(f.services.pendingAnswers(), 0);
}

// Empty parameters must fall back to defaults. Unlike kDefaults, the line-continuation marker
// default is empty.
void TestParser::emptyParametersTakeDefaults()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    master->LetParams({}, {}, {}, {});
    // The quoted comma in "b, c" is only skipped if the default quote applies. The value if false
    // is a call, which checks that the default reaches the child too.
    master->setTexte(QStringLiteral("Iif(a, \"b, c\", Iif(d, e))"));
    QCOMPARE(master->NomFonction(), u"Iif");
    QCOMPARE(master->SepArg(), u", ");
    QCOMPARE(master->SautLigne(), u"");
    QCOMPARE(master->Citation(), u"\"");
    // After parsing, Texte puts a space between the name and the parenthesis and joins arguments
    // with the separator; the quoted argument stays as one piece.
    QCOMPARE(master->Texte(), u"Iif (a, \"b, c\", Iif(d, e))");
    // The child built for the value if false takes the same quote as its master.
    QCOMPARE(master->extFaux()->Citation(), u"\"");
    QCOMPARE(master->extFaux()->Texte(), u"Iif (d, e)");
    // Defaults are applied silently: no box of any kind is shown.
    QVERIFY(f.services.shown().isEmpty());
}

// Rows for ReconsTexte. The separator column is set on the master before parsing; each row also
// gives the rebuilt formula and the tree once ReconsTexte has run.
void TestParser::reconsTexte_data()
{
    QTest::addColumn<QString>("separator");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("rebuilt");
    QTest::addColumn<QStringList>("tree"); // after ReconsTexte

    // Unlike the parse rows, a caption rewritten by ReconsTexte has no space after the function
    // name.
    QTest::newRow("two arguments") << ", "
                                   << "Iif(a, b)"
                                   << "Iif(a, b)" << QStringList{"P [a][b]~[] Str/Vide Iif(a, b)"};
    // The name is written back in its stored casing, and blanks around the parenthesis and
    // arguments are dropped.
    QTest::newRow("name, spaces, trimmed arguments")
        << ", "
        << "IIF ( x , y , z )"
        << "Iif(x, y, z)" << QStringList{"P [x][y][z] Str/Str Iif(x, y, z)"};
    // Captions double "&", as the tree line shows "a && b", but the rebuilt text holds it once.
    QTest::newRow("ampersand read back once") << ", "
                                              << "iif(a & b,c,d)"
                                              << "Iif(a & b, c, d)"
                                              << QStringList{"P [a && b][c][d] Str/Str "
                                                             "Iif(a & b, c, d)"};
    // Children are rebuilt first and their text goes into the parent's argument. The blanks inside
    // "c&d" are kept as they were, while those around arguments are trimmed.
    QTest::newRow("children rebuilt into the captions")
        << ", "
        << "Iif(a,IIF( b,c&d, iif(e , f) ),g)"
        << "Iif(a, Iif(b, c&d, Iif(e, f)), g)"
        << QStringList{
               "P [a][Iif(b, c&&d, Iif(e, f))][g] Iif/Str Iif(a, Iif(b, c&d, Iif(e, f)), g)",
               "P/V [b][c&&d][Iif(e, f)] Str/Iif Iif(b, c&d, Iif(e, f))",
               "P/V/F [e][f]~[] Str/Vide Iif(e, f)"};
    // The text uses a bare ";", yet parses with the stored " ; ". The rebuilt formula writes the
    // stored separator back whole, at every level.
    QTest::newRow("separator as stored") << " ; "
                                         << "Iif(a;Iif(b;c);d)"
                                         << "Iif(a ; Iif(b ; c) ; d)"
                                         << QStringList{"P [a][Iif(b ; c)][d] Iif/Str "
                                                        "Iif(a ; Iif(b ; c) ; d)",
                                                        "P/V [b][c]~[] Str/Vide Iif(b ; c)"};
}

// Parses a valid text, then checks that ReconsTexte returns the rebuilt formula, stores it as
// Texte and rewrites the tree captions.
void TestParser::reconsTexte()
{
    QFETCH(QString, separator);
    QFETCH(QString, text);
    QFETCH(QString, rebuilt);
    QFETCH(QStringList, tree);

    NodeFixture f;
    CtlIif* master = f.createMaster();
    // Only the separator is set here; the rebuilt strings show the name "Iif" and the double quote
    // in use.
    master->setSepArg(separator);
    master->setTexte(text);
    // The rebuild is only compared for texts the parser accepted.
    QCOMPARE(master->Erreur(), false);
    QCOMPARE(master->ReconsTexte(), rebuilt);
    // ReconsTexte both returns the formula and replaces Texte, so later reads see the rebuilt
    // form.
    QCOMPARE(master->Texte(), rebuilt);
    QCOMPARE(describeTree(master), tree);
    // None of these rows raises a box, so a question or warning here would be a change in parsing.
    QVERIFY(f.services.shown().isEmpty());
}

// Entry point that runs the TestParser slots; the class is declared in this file, hence the moc
// include after it.
BRELOK_TEST_MAIN(TestParser)
#include "tst_parser.moc"
