// Applying the text of an edited part: ModifTexte on the master finds the node in
// edit and replaces the part's text, building or removing nested calls.
#include "fixture.h"

#include <platform/testing/test_main.h>

using namespace morvane;
using namespace testing;
using platform::MsgAnswer;

namespace {
// Expected message texts as describeBoxes renders them. modifTexte answers every box whose text
// begins with Q from the row's script and every other box with Ok. This one refuses a call typed
// into a condition.
const QString kConditionRefusal =
    QStringLiteral("E Cet éditeur ne permet pas l'insertion d'une fonction Immeditate If dans le "
                   "test de condition d'une fonction Immeditate If.");
// Asked when plain text would replace a part that holds a call. Yes removes the subtree and
// applies the text; No leaves the tree and the edit untouched.
const QString kRemovedQuestion =
    QStringLiteral("Q L'arborescence à partir de cette partie du contrôle sera supprimée par le "
                   "nouveau texte.\r\nContinuer ? ");
// Asked when a new call would replace a part that already holds a call. Yes rebuilds that subtree
// from the new text.
const QString kRedefinedQuestion =
    QStringLiteral("Q L'arborescence à partir de cette partie du contrôle sera redéfinie par le "
                   "nouveau texte.\r\nContinuer ? ");
// Refuses an argument separator typed at the top level of the text. The rows that expect it also
// expect the tree unchanged and the edit still open.
const QString kSeparatorRefusal =
    QStringLiteral("E Le texte contient le séparateur d'arguments « , » en dehors des citations "
                   "de texte et des parenthèses : il ajouterait un argument à la fonction.\r\n"
                   "Placez-le entre parenthèses ou dans une citation de texte.");
// Refuses a text whose citation is left open, as in "a, ""b, where the doubled quote stays inside
// the open citation.
const QString kOpenQuoteRefusal =
    QStringLiteral("E Le texte ouvre une citation de texte sans la fermer : il manque un "
                   "caractère de citation « \" ».");
// The box shown by the new child's own parse for a call with a single argument. Unlike the others,
// modifTexte expects it to carry the child-creation title.
const QString kMissingBox = QStringLiteral(
    "E11 Le texte à insérer dans le contrôle comporte une erreur : \r\nArgument manquant dans la "
    "fonction Immeditate If.\r\n(Erreur de syntaxe donnée à titre indicatif)");

// One line of the fixture's event log: a TextChanged carrying the whole rebuilt formula.
QString changed(const QString& text)
{
    return QStringLiteral("TextChanged(") + text + u')';
}

// The rebuilt formula, then the same again from the master's DeselectAll.
QStringList changedTwice(const QString& text)
{
    return {changed(text), changed(text)};
}

// status(1, 1) gives "StatusMessage(Fonction : 1)" with no level count; status(3, 3) gives
// "StatusMessage(Fonctions : 3, Niveaux : 3)".
QString status(int nodes, int levels)
{
    return nodes == 1 ? QStringLiteral("StatusMessage(Fonction : 1)")
                      : QStringLiteral("StatusMessage(Fonctions : %1, Niveaux : %2)")
                            .arg(nodes)
                            .arg(levels);
}
} // namespace

class TestModifTexte : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Table-driven. Each row sets a formula, opens an edit on one part of one node and applies a
    // new text through the master. It then checks the boxes, the events, the edit state and the
    // resulting tree.
    void modifTexte_data();
    void modifTexte();
    void editMatchingAnotherNodesOldTextIsApplied();
    void valueInErrorEditedIntoText();
    void textAfterCallsKeptThroughEdits();
};

void TestModifTexte::modifTexte_data()
{
    QTest::addColumn<QString>("formula");
    QTest::addColumn<QString>("node"); // control name of the node in edit
    QTest::addColumn<int>("part");
    QTest::addColumn<QString>("before"); // the part's text when its edit started
    QTest::addColumn<QString>("newText");
    QTest::addColumn<QString>("script"); // answers to the questions, Y or N each
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QStringList>("events");
    QTest::addColumn<bool>("stillEditing");
    // One string per node from describeTree: the path, the three parts as bracketed label texts,
    // the Vrai/Faux part types and the node's text. A ! after a part marks it as in error.
    QTest::addColumn<QStringList>("tree");

    const QString abc = QStringLiteral("Iif(a, b, c)");
    const QStringList none;
    const QStringList abcTree{"P [a][b][c] Str/Str Iif (a, b, c)"};
    const QString nested = QStringLiteral("Iif(a, Iif(b, c, Iif(d, e)), f)");
    const QStringList nestedTree{
        "P [a][Iif(b, c, Iif(d, e))][f] Iif/Str Iif (a, Iif(b, c, Iif(d, e)), f)",
        "P/V [b][c][Iif(d, e)] Str/Iif Iif (b, c, Iif(d, e))",
        "P/V/F [d][e]~[] Str/Vide Iif (d, e)"};

    // Typing the part's own text back gives a single TextChanged, carrying the formula as the node
    // lays it out, and no second one.
    QTest::newRow("text as it was")
        << abc << "iifMaster" << 2 << "b"
        << "b"
        << "" << none << QStringList{changed("Iif (a, b, c)"), status(1, 1)} << false << abcTree;
    // The typed text differs from the part's earlier text only in its ampersands. The part keeps
    // "b & c" and the formula comes back unchanged.
    QTest::newRow("only ampersands differ")
        << "Iif(a, b & c, d)"
        << "iifMaster" << 2 << "b & c"
        << "b && c&"
        << "" << none << changedTwice("Iif(a, b & c, d)") + QStringList{status(1, 1)} << false
        << QStringList{"P [a][b && c][d] Str/Str Iif(a, b & c, d)"};
    // Spaces typed around a condition are kept in the formula, and the label shows each & doubled.
    QTest::newRow("condition") << abc << "iifMaster" << 1 << "a"
                               << " x & y "
                               << "" << none
                               << changedTwice("Iif( x & y , b, c)") + QStringList{status(1, 1)}
                               << false
                               << QStringList{"P [ x && y ][b][c] Str/Str Iif( x & y , b, c)"};
    // A call in the condition is recognised despite the leading space and the upper-case name, and
    // refused before anything changes.
    QTest::newRow("condition refuses a call")
        << abc << "iifMaster" << 1 << "a"
        << " IIF (x, y)"
        << "" << QStringList{kConditionRefusal} << none << true << abcTree;
    // A call that follows other text is not a nested call: the condition keeps it as plain text
    // and no child is built.
    QTest::newRow("condition takes a call after text")
        << abc << "iifMaster" << 1 << "a"
        << "x + Iif(a, b, c)"
        << "" << none << changedTwice("Iif(x + Iif(a, b, c), b, c)") + QStringList{status(1, 1)}
        << false << QStringList{"P [x + Iif(a, b, c)][b][c] Str/Str Iif(x + Iif(a, b, c), b, c)"};
    // The same rule holds in a value: the call after text stays plain, so there is still one node.
    QTest::newRow("plain value")
        << abc << "iifMaster" << 3 << "c"
        << "x + Iif(a, b, c)"
        << "" << none << changedTwice("Iif(a, b, x + Iif(a, b, c))") + QStringList{status(1, 1)}
        << false << QStringList{"P [a][b][x + Iif(a, b, c)] Str/Str Iif(a, b, x + Iif(a, b, c))"};
    // Turning a plain value into a call builds the child iifMasterV first. Its events come before
    // the two TextChanged of the master.
    QTest::newRow("plain value to call, value if true")
        << abc << "iifMaster" << 2 << "b"
        << "iif(c, d, e)"
        << "" << none
        << QStringList{"ControlAdded(iifMasterV)", status(2, 2), "AreaChange()", "AreaChange()"} +
               changedTwice("Iif(a, Iif(c, d, e), c)") + QStringList{status(2, 2)}
        << false
        << QStringList{"P [a][Iif(c, d, e)][c] Iif/Str Iif(a, Iif(c, d, e), c)",
                       "P/V [c][d][e] Str/Str Iif(c, d, e)"};
    // A two-argument call makes a child whose value if false is empty, shown as ~[] with type
    // Vide.
    QTest::newRow("plain value to call, value if false")
        << abc << "iifMaster" << 3 << "c"
        << "Iif(c, d)"
        << "" << none
        << QStringList{"ControlAdded(iifMasterF)", status(2, 2), "AreaChange()"} +
               changedTwice("Iif(a, b, Iif(c, d))") + QStringList{status(2, 2)}
        << false
        << QStringList{"P [a][b][Iif(c, d)] Str/Iif Iif(a, b, Iif(c, d))",
                       "P/F [c][d]~[] Str/Vide Iif(c, d)"};
    // With Yes the nested subtree is removed before the text is applied, and the counts fall back
    // to one node on one level.
    QTest::newRow("call to plain value, Yes")
        << nested << "iifMaster" << 2 << "Iif(b, c, Iif(d, e))"
        << "z"
        << "Y" << QStringList{kRemovedQuestion}
        << QStringList{"ControlRemoved(false)"} + changedTwice("Iif(a, z, f)") +
               QStringList{status(1, 1)}
        << false << QStringList{"P [a][z][f] Str/Str Iif(a, z, f)"};
    // With No nothing happens: no event, the edit stays on the same part and the three-node tree
    // is intact.
    QTest::newRow("call to plain value, No")
        << nested << "iifMaster" << 2 << "Iif(b, c, Iif(d, e))"
        << "z"
        << "N" << QStringList{kRemovedQuestion} << none << true << nestedTree;
    // With Yes the old subtree is removed first, then a two-argument child is built in its place.
    QTest::newRow("call to call, Yes")
        << nested << "iifMaster" << 2 << "Iif(b, c, Iif(d, e))"
        << "Iif(x, y)"
        << "Y" << QStringList{kRedefinedQuestion}
        << QStringList{"ControlRemoved(false)", "ControlAdded(iifMasterV)", status(2, 2),
                       "AreaChange()", "AreaChange()"} +
               changedTwice("Iif(a, Iif(x, y), f)") + QStringList{status(2, 2)}
        << false
        << QStringList{"P [a][Iif(x, y)][f] Iif/Str Iif(a, Iif(x, y), f)",
                       "P/V [x][y]~[] Str/Vide Iif(x, y)"};
    QTest::newRow("call to call, No")
        << nested << "iifMaster" << 2 << "Iif(b, c, Iif(d, e))"
        << "Iif(x, y)"
        << "N" << QStringList{kRedefinedQuestion} << none << true << nestedTree;
    // The child for " Iif(x) " is built and then refused by its own parse. The part keeps the
    // typed text, marked in error (! and type Err), and the status falls back to one node.
    QTest::newRow("refused call stays as typed")
        << abc << "iifMaster" << 2 << "b"
        << " Iif(x) "
        << "" << QStringList{kMissingBox}
        << QStringList{"ControlAdded(iifMasterV)", status(2, 2), "AreaChange()", "AreaChange()"} +
               changedTwice("Iif(a,  Iif(x) , c)") + QStringList{status(1, 1)}
        << false << QStringList{"P [a][ Iif(x) ]![c] Err/Str Iif(a,  Iif(x) , c)"};
    // A text that would change the call's arguments is refused; the edit stays open.
    QTest::newRow("separator in a value")
        << abc << "iifMaster" << 2 << "b"
        << "[Prix] * [Quantité], 0"
        << "" << QStringList{kSeparatorRefusal} << none << true << abcTree;
    // The condition follows the same separator rule as the values.
    QTest::newRow("separator in the condition")
        << abc << "iifMaster" << 1 << "a"
        << "a, b"
        << "" << QStringList{kSeparatorRefusal} << none << true << abcTree;
    // A separator after the call's closing parenthesis is refused as well.
    QTest::newRow("separator after a call")
        << nested << "iifMaster" << 3 << "f"
        << "Iif(x, y), 0"
        << "" << QStringList{kSeparatorRefusal} << none << true << nestedTree;
    // The doubled quote counts as a quote inside the citation, so the citation is never closed.
    QTest::newRow("quote left open")
        << abc << "iifMaster" << 2 << "b"
        << "\"a, \"\"b"
        << "" << QStringList{kOpenQuoteRefusal} << none << true << abcTree;
    // Separators inside a citation, even one holding a doubled quote, or inside parentheses do not
    // count.
    QTest::newRow("separators quoted or in parentheses")
        << abc << "iifMaster" << 2 << "b"
        << "\"x, \"\"y\" & f(a, b)"
        << "" << none
        << changedTwice("Iif(a, \"x, \"\"y\" & f(a, b), c)") + QStringList{status(1, 1)} << false
        << QStringList{
               "P [a][\"x, \"\"y\" && f(a, b)][c] Str/Str Iif(a, \"x, \"\"y\" & f(a, b), c)"};
    // The edit is made three levels down through the master. The rebuilt text climbs back into the
    // value of every ancestor.
    QTest::newRow("in a child, deep in the tree")
        << nested << "iifMasterVF" << 2 << "e"
        << "g & h"
        << "" << none
        << changedTwice("Iif(a, Iif(b, c, Iif(d, g & h)), f)") + QStringList{status(3, 3)} << false
        << QStringList{"P [a][Iif(b, c, Iif(d, g && h))][f] Iif/Str "
                       "Iif(a, Iif(b, c, Iif(d, g & h)), f)",
                       "P/V [b][c][Iif(d, g && h)] Str/Iif Iif(b, c, Iif(d, g & h))",
                       "P/V/F [d][g && h]~[] Str/Vide Iif(d, g & h)"};
}

// Builds the formula without any box, opens the edit on the named node, queues one answer per
// expected box, then applies the text through the master.
void TestModifTexte::modifTexte()
{
    QFETCH(QString, formula);
    QFETCH(QString, node);
    QFETCH(int, part);
    QFETCH(QString, before);
    QFETCH(QString, newText);
    QFETCH(QString, script);
    QFETCH(QStringList, boxes);
    QFETCH(QStringList, events);
    QFETCH(bool, stillEditing);
    QFETCH(QStringList, tree);

    NodeFixture f;
    CtlIif* master = f.createMaster();
    master->setTexte(formula);
    QVERIFY(f.services.shown().isEmpty());
    CtlIif* edited = f.node(node);
    QVERIFY(edited);
    // Puts the node in edit on the given part, as if the part had held `before` when the edit
    // started.
    CtlIifTestAccess::setEdition(edited, ESelectedPart(part), before);
    f.takeEvents();
    // next moves through the script only for question boxes, so the script holds one letter per Q
    // box, in order.
    qsizetype next = 0;
    for (const QString& box : boxes)
        f.services.answer(!box.startsWith(u'Q')       ? MsgAnswer::Ok
                          : script.at(next++) == u'Y' ? MsgAnswer::Yes
                                                      : MsgAnswer::No);

    // Called on the master even when the node in edit is a child: the master finds the editing
    // node itself.
    master->ModifTexte(newText);

    // Every box shown must match the row in number and order.
    QCOMPARE(describeBoxes(f.services.shown()), boxes);
    for (const platform::MessageRequest& box : f.services.shown()) {
        // A new child's parse speaks with its own title; ModifTexte's boxes have none.
        if (box.title.isEmpty())
            QVERIFY(box.helpFile.isEmpty() && box.helpContext == 0);
        else
            QCOMPARE(box.title, u"Création d'un contrôle Iif");
    }
    QCOMPARE(f.events, events);
    // A refused or declined edit leaves the node editing the same part; an applied edit ends it
    // and clears the selection.
    QCOMPARE(edited->Edition(), stillEditing);
    QCOMPARE(edited->SelectedPart(), stillEditing ? ESelectedPart(part) : ESelectedPartAucun);
    QCOMPARE(describeTree(master), tree);
    QVERIFY(f.services.unscripted().isEmpty());
    // Every queued answer must have been used, so a question that was expected but not asked fails
    // here.
    QCOMPARE(f.services.pendingAnswers(), 0);
    // Every value held as text is shown on the window colour again once validated.
    if (!stillEditing && part != ESelectedPartCond && !tree.first().contains(u"]!"))
        QCOMPARE(edited->partLabel(part)->backColor(), kColorWindow);
}

// An earlier edit of another node left its old text behind; a new edit that
// happens to type that text is applied all the same.
void TestModifTexte::editMatchingAnotherNodesOldTextIsApplied()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    master->setTexte(QStringLiteral("Iif(a, Iif(b, c), d)"));
    CtlIifTestAccess::setEdition(master, ESelectedPartCond, QStringLiteral("a"));
    // The master's edit of its condition is applied, yet msTexteAvant still holds "a", the text
    // from before that edit.
    master->ModifTexte(QStringLiteral("old"));
    QCOMPARE(master->msTexteAvant(), u"a");
    CtlIif* child = master->extVrai();
    // A second edit, on the child's value if true, whose earlier text is c.
    CtlIifTestAccess::setEdition(child, ESelectedPartVrai, QStringLiteral("c"));
    f.takeEvents();

    // The typed text equals the master's leftover earlier text; the child's part still receives
    // it.
    master->ModifTexte(QStringLiteral("a"));

    QCOMPARE(child->Caption(ESelectedPartVrai), u"a");
    QCOMPARE(master->Texte(), u"Iif(old, Iif(b, a), d)");
    QCOMPARE(f.events.first(), u"TextChanged(Iif(old, Iif(b, a), d))");
    QVERIFY(!child->Edition());
    QVERIFY(f.services.shown().isEmpty());
}

// A value whose call was refused, edited into plain text, is plain text again.
void TestModifTexte::valueInErrorEditedIntoText()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    // Queued before setTexte, which shows one box for the call written after text in the value if
    // true.
    f.services.answer(MsgAnswer::Ok); // the value's call comes after text
    master->setTexte(QStringLiteral("Iif(a, 2 * Iif(b, c), d)"));
    QCOMPARE(master->TypeVrai(), ETpValErr);
    CtlIifTestAccess::setEdition(master, ESelectedPartVrai, QStringLiteral("2 * Iif(b, c)"));

    // Plain text with no call: the part drops its error type and its highlight.
    master->ModifTexte(QStringLiteral("2 * b"));

    QCOMPARE(master->TypeVrai(), ETpValString);
    QCOMPARE(master->partLabel(ESelectedPartVrai)->backColor(), kColorWindow);
    QCOMPARE(describeTree(master), QStringList{"P [a][2 * b][d] Str/Str Iif(a, 2 * b, d)"});
    // The only box is the one from setTexte; the edit itself shows none.
    QCOMPARE(f.services.shown().size(), 1);
    QVERIFY(f.services.unscripted().isEmpty());
}

// Text after a call, at the top or inside a value, stays in the formula after every edit.
void TestModifTexte::textAfterCallsKeptThroughEdits()
{
    NodeFixture f;
    CtlIif* master = f.createMaster();
    f.services.answer(MsgAnswer::Ok); // both texts after calls, told in one box
    // Text follows a call twice here: inside the value if true, and after the master's own call.
    master->setTexte(
        QStringLiteral("Iif(a, Iif(b, c, d) & \" kg\", e) & \" (\" & [Unité] & \")\""));
    QCOMPARE(f.services.shown().size(), 1);
    // Edits the condition of the nested call, the master's Vrai child.
    CtlIifTestAccess::setEdition(master->extVrai(), ESelectedPartCond, QStringLiteral("b"));
    f.takeEvents();

    master->ModifTexte(QStringLiteral("x"));

    const QString formula =
        QStringLiteral("Iif(a, Iif(x, c, d) & \" kg\", e) & \" (\" & [Unité] & \")\"");
    QCOMPARE(f.events.first(), QStringLiteral("TextChanged(") + formula + u')');
    // The master's formula keeps both trailing texts: the one after the whole call and the one
    // inside the value.
    QCOMPARE(master->Texte(), formula);
    // The master's value if true still holds the call together with the text after it.
    QCOMPARE(master->Caption(ESelectedPartVrai), u"Iif(x, c, d) & \" kg\"");
    QVERIFY(f.services.unscripted().isEmpty());
}

BRELOK_TEST_MAIN(TestModifTexte)
#include "tst_modiftexte.moc"
