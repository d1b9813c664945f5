// Long random use of the editor window: random sequences of what a user does with
// the mouse on the nodes, their menus, the toolbar and the text pane, on random
// trees, with every question answered from a script. A small model of the tree
// the user should see follows each step, and predicts every question asked.
// After every step the window, each node, the rebuilt formula, a second tree
// built from that formula elsewhere, the node counts and the connector lines must
// all agree with the model.
//
// BRELOK_SOAK_SEED sets the seed (printed at the start), BRELOK_SOAK_STEPS the
// number of steps. The steps run in episodes of BRELOK_SOAK_EPISODE steps, each
// in a new window. A failure prints its seed and the shortest sequence of steps
// found that still fails; BRELOK_SOAK_REPLAY runs exactly that sequence again.
//
// Built with BRELOK_SOAK_BENCH, the same source is a program that runs a longer
// soak and prints one line of result.
#include <frmiif.h>
#include <textpane.h>

#include "../ctliif/box_input.h"
#include <checkspanel.h>

#include <ctliif/ctliif.h>
#include <ctliif/registration.h>
#include <findbar.h>
#include <formula/call.h>
#include <formula/calllist.h>
#include <formula/checks.h>
#include <formula/reader.h>
#include <formula/whatif.h>
#include <platform/control_collection.h>
#include <platform/control_drag.h>
#include <platform/form.h>
#include <platform/picture_box.h>
#include <platform/testing/scripted_services.h>
#include <platform/twips.h>
#include <settings/baspublics.h>

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>
#include <QUndoStack>
#include <QWheelEvent>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

using namespace morvane;
using brelok::EEtat;
using platform::MsgAnswer;
using platform::testing::ScriptedServices;

namespace soak {

#if defined(__SANITIZE_ADDRESS__)
// True when the build uses AddressSanitizer, which GCC announces with __SANITIZE_ADDRESS__ and
// Clang through __has_feature(address_sanitizer). The flag lowers the default run to 1000 steps
// instead of 2000, and the shortening budget to 4000 replayed steps instead of 30000.
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
// Clang without the sanitizer feature lands here. The #else branch below covers compilers that
// have no __has_feature at all.
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// In resolve, AddNested, Paste and EditCall become Delete once the model holds 40 nodes. A Paste
// also becomes Delete when the tree plus the copy buffer would pass 80 nodes, so the tree cannot
// grow without bound over an episode.
constexpr int kMaxNodes = 40; // growing steps turn into deletions beyond this
// Used when BRELOK_SOAK_SEED is unset. Episode e of a run then draws its steps and its parameters
// from this seed plus e.
constexpr quint32 kDefaultSeed = 20240611;

// The master's identifier, and the start of every node's identifier. placeOf appends the node's
// path, so the true child of the master is "iifMasterV". The second form used by reparse gets a
// master of the same name.
const QString kMaster = QStringLiteral("iifMaster");
// Continuation lines written by Words::write end in CR LF. enterText turns each of them into "\n"
// before it compares the text with the pane's plain text.
const QString kCrLf = QStringLiteral("\r\n");

// --- Questions and messages the user gets -------------------------------------------------

const QString kAskSubtree = QStringLiteral(
    "L'arborescence à partir de cette partie du contrôle sera supprimée.\r\nContinuer ? ");
// remove chooses among three questions. kAskSubtree is for a node below the master that has
// children. This one is for the master when it has children. kAskMasterAlone is for a master
// without any. A leaf below the master is removed without a question.
const QString kAskMasterWithTree =
    QStringLiteral("Tous les contrôles seront supprimés et la zone de texte sera vidée.\r\n"
                   "Continuer ? ");
// Asked when the master is removed while it holds no nested call. If the answer is Yes, the model
// goes back to EtatVide with an empty pane.
const QString kAskMasterAlone = QStringLiteral(
    "La zone de texte sera vidée si vous supprimez le dernier contrôle.\r\nContinuer ? ");
// paste expects this question only when the target value already holds a nested call. With No, the
// model keeps the old call, although the menu item is still chosen.
const QString kAskPasteOver = QStringLiteral(
    "L'arborescence à partir de cette partie du contrôle sera redéfinie par le collage.\r\n"
    "Continuer ? ");
// toggle asks this only when the value if false holds a nested call. Dropping a plain text
// argument happens without a question.
const QString kAskDropFalse = QStringLiteral(
    "La partie d'arborescence dépendante de cet argument sera supprimée. Continuer ?");
// cancelEdit expects this question only when text was typed before the user leaves the edit. An
// untouched edit is left silently, as if the answer were Yes.
const QString kAskCancelEdit = QStringLiteral("Annuler l'édition en cours ?");
// nouveau expects this question when a tree stands. It expects kAskNewOverText when the state is
// not EtatVide but there is no tree, that is, when text waits in the pane.
const QString kAskNewOverTree = QStringLiteral(
    "L'arborescence et le texte existants seront remplacés par ceux du nouveau contrôle.\r\n"
    "Continuer ?");
const QString kAskNewOverText =
    QStringLiteral("Le texte existant sera remplacé par celui du nouveau contrôle.\r\nContinuer ?");
// Expected after EditParenError types a part text that ends with an unclosed parenthesis. The edit
// must stay open after the box, and Escape then drops it.
const QString kParenthesisError =
    QStringLiteral("Le nouveau texte comporte une erreur de parenthèse.");
// Expected when editCondCall types a whole call into a node's condition. The node must still be in
// edit after Enter.
const QString kCallInCondition =
    QStringLiteral("Cet éditeur ne permet pas l'insertion d'une fonction Immeditate If dans le "
                   "test de condition d'une fonction Immeditate If.");
// The start of every refusal that buildRefused expects; the reason follows the line break. The
// refusal about a call in the condition does not use this prefix.
const QString kParseError =
    QStringLiteral("Le texte à insérer dans le contrôle comporte une erreur : \r\n");
// Added after the missing-argument and surplus-argument refusals. It is not added after the
// "preceded by text" refusal.
const QString kSyntaxNote = QStringLiteral("\r\n(Erreur de syntaxe donnée à titre indicatif)");

// --- Parameters ----------------------------------------------------------------------------

// The text parameters the window reads from the settings; the line-continuation
// marker stays " _".
using Params = formula::TextParams;

// Half of the episodes use the defaults, the others other parameters.
Params paramsFor(quint32 seed)
{
    // The seed is XORed with a fixed constant, so the parameters are drawn from a stream other
    // than the one randomOps draws its steps from, even though both use the episode's seed.
    QRandomGenerator rng(seed ^ 0x5bd1e995u);
    Params p;
    // When the coin does not return the defaults, the three choices are drawn in a fixed order: 3
    // names × 4 separators × 2 quotes, which gives 24 combinations. So a seed always gives the
    // same parameters, and a replay needs the episode's BRELOK_SOAK_SEED to get them back.
    if (rng.bounded(2) == 0)
        return p;
    static const char16_t* const functions[] = {u"Iif", u"Si", u"Wenn"};
    static const char16_t* const separators[] = {u", ", u" ; ", u",", u";"};
    static const char16_t* const quotes[] = {u"\"", u"'"};
    p.function = QString::fromUtf16(functions[rng.bounded(3)]);
    p.separator = QString::fromUtf16(separators[rng.bounded(4)]);
    p.quote = QString::fromUtf16(quotes[rng.bounded(2)]);
    return p;
}

// Shown in a failure report, so that a failing episode's parameters can be read without rerunning
// paramsFor.
QString describe(const Params& p)
{
    return QStringLiteral("function %1, separator \"%2\", quote %3")
        .arg(p.function, p.separator, p.quote);
}

// --- Model -------------------------------------------------------------------------------------

// The calls as the user should see them, as values of the formula library. A value
// held by a nested call keeps no text of its own: its text is the nested call's formula.
using Call = formula::Call;
using CallPtr = std::unique_ptr<Call>;

// The model keeps its own Call objects for the copy buffer, revalidate and paste. This makes one
// through Call's copy constructor.
CallPtr clone(const Call& c)
{
    return std::make_unique<Call>(c);
}

// The nested call of a value part (2 or 3), if any.
Call* nestedOf(Call& c, int part)
{
    // Part 2 always exists, because ifTrue is a plain Value. Part 3 exists only when the optional
    // ifFalse is set. Any part number other than 2 is treated as 3, so callers pass only 2 or 3.
    if (part == 2)
        return c.ifTrue.call.get();
    return c.ifFalse ? c.ifFalse->call.get() : nullptr;
}
const Call* nestedOf(const Call& c, int part)
{
    // The const overload reuses the non-const one through const_cast. That is harmless here
    // because the body only reads.
    return nestedOf(const_cast<Call&>(c), part);
}

// A value that is a call from now on, or text.
void holdCall(formula::Value& value, CallPtr call)
{
    // The model's rule is that a value holding a call keeps no text. compareNodes then expects the
    // node's caption to be formulaOf of the nested call, not a stored text.
    value.kind = formula::Value::Kind::Call;
    value.text.clear();
    value.call = std::move(call);
}
void holdText(formula::Value& value, const QString& text)
{
    // Resetting the call makes nestedOf return null for this part from now on. pathsOf, depthOf
    // and the link checks then no longer see the removed subtree.
    value.kind = formula::Value::Kind::Text;
    value.call.reset();
    value.text = text;
}

CallPtr templateCall()
{
    // This is the call that "Nouveau" and "Ajouter un contrôle" are expected to create. Its value
    // texts are the same placeholders that remove puts back in a parent's value when a child is
    // removed.
    auto c = std::make_unique<Call>();
    c->condition = formula::Value::ofText(QStringLiteral("Condition"));
    c->ifTrue.text = QStringLiteral("Valeur si vrai");
    c->ifFalse = formula::Value::ofText(QStringLiteral("Valeur si faux"));
    return c;
}

// The formula as the tree writes it.
QString formulaOf(const Call& c, const Params& p)
{
    // This text is the yardstick for the pane, each node's Texte, ReconsTexte, the clipboard after
    // "Copier le texte du contrôle" and the reparse.
    return formula::write(c, p);
}

// The notice of every text after a call, in the order a parse reads them: a call's
// nested calls before the call itself.
QStringList trailingNotices(const Call& c)
{
    // The recursion visits the true subtree, then the false subtree, then the call itself. If a
    // pasted copy of a call with trailing text sits under a master that has its own trailing text,
    // the child's notice comes first.
    QStringList out;
    if (const Call* v = nestedOf(c, 2))
        out << trailingNotices(*v);
    if (const Call* f = nestedOf(c, 3))
        out << trailingNotices(*f);
    if (!c.trailing.isEmpty())
        out << QStringLiteral("Du texte a été trouvé à la fin de la fonction Immeditate If. La "
                              "partie de texte : \r\n\"") +
                   c.trailing +
                   QStringLiteral(
                       "\"\r\nreste dans la formule, sans contrôle qui lui soit propre.");
    return out;
}

// The box a reading of the call shows once its tree stands: every notice in one, each
// text once, a blank line between them; none when there is nothing to tell.
QStringList noticeBox(const Call& c)
{
    // Duplicates are dropped before joining. The notices A, A, B therefore give one box reading A,
    // a blank line, then B, and no notice at all gives no box.
    QStringList told = trailingNotices(c);
    told.removeDuplicates();
    return told.isEmpty() ? QStringList() : QStringList{told.join(QStringLiteral("\r\n\r\n"))};
}

// Pre-order: the node itself, then its whole true subtree, then its false subtree. For a master
// whose true child has a false child, and which has a false child too, the list is "", "V", "VF",
// "F". simulate, checksPanel and findInTree index this list with call numbers from
// formula::listCalls and from the window, so those orders must agree with it.
void collectPaths(const Call& c, const QString& path, QStringList& out)
{
    out << path;
    if (const Call* v = nestedOf(c, 2))
        collectPaths(*v, path + u'V', out);
    if (const Call* f = nestedOf(c, 3))
        collectPaths(*f, path + u'F', out);
}

// Every node as its path from the master ("" the master, "VF" the false child of
// the true child), in visiting order.
QStringList pathsOf(const Call& root)
{
    QStringList out;
    collectPaths(root, QString(), out);
    return out;
}

// A single call has depth 1. A master whose true child holds a false child has depth 3. This
// number is compared with the status line's "Niveaux" and with GetInfo.
int depthOf(const Call& c)
{
    const Call* v = nestedOf(c, 2);
    const Call* f = nestedOf(c, 3);
    return 1 + std::max(v ? depthOf(*v) : 0, f ? depthOf(*f) : 0);
}

// Walks down from the root: 'V' takes the nested call of part 2, any other character that of part
// 3. The path must exist in the tree, so callers pass only paths from pathsOf or one of their
// prefixes.
Call* at(Call* root, const QString& path)
{
    for (QChar side : path)
        root = nestedOf(*root, side == u'V' ? 2 : 3);
    return root;
}

// Where a node of a given path stands in the tree, by its identifiers.
struct Place
{
    // The control name, kMaster followed by the path. Both the control collection and the link
    // checks look nodes up by it.
    QString id;
    QString parentId;
    QString chemin;
    QString titre;
    // The master is level 1, and each character of the path adds one.
    qint16 niveau = 1;
    // Stays ESelectedPartAucun for the master, which has no parent value.
    ESelectedPart parentPart = ESelectedPartAucun;
};

// Path "VF" gives id "iifMasterVF", niveau 3, chemin "P/V/F", titre "Faux P/V/F", parentId
// "iifMasterV" and parentPart ESelectedPartFaux. The empty path gives "Principal" with no parent.
Place placeOf(const QString& path)
{
    Place p;
    p.id = kMaster + path;
    p.niveau = qint16(path.size() + 1);
    p.chemin = QStringLiteral("P");
    for (QChar side : path)
        p.chemin += u'/' + QString(side);
    if (path.isEmpty()) {
        p.titre = QStringLiteral("Principal");
        return p;
    }
    // The last step of the path says which value of the parent holds this node. That decides both
    // the title's first word and parentPart.
    const bool vrai = path.back() == u'V';
    p.titre = (vrai ? QStringLiteral("Vrai ") : QStringLiteral("Faux ")) + p.chemin;
    p.parentId = kMaster + path.chopped(1);
    p.parentPart = vrai ? ESelectedPartVrai : ESelectedPartFaux;
    return p;
}

// One part of one node.
struct PartRef
{
    QString path;
    // 1 is the condition, 2 the value if true and 3 the value if false. This numbering is also the
    // area index given to testing::areaOf.
    int part = 1;
};

QString describe(const PartRef& p)
{
    // Index 0 is an unused placeholder, so that a part number indexes the names directly.
    static const char16_t* const names[] = {u"", u"condition", u"value if true", u"value if false"};
    return placeOf(p.path).chemin + u' ' + QString::fromUtf16(names[p.part]);
}

// CR and LF are written as \r and \n, so a formula with continuation lines stays on one line of a
// report. The guillemets show any spaces at either end.
QString quote(QString text)
{
    text.replace(QStringLiteral("\r"), QStringLiteral("\\r"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\\n"));
    return u'«' + text + u'»';
}

// --- Random formulas --------------------------------------------------------------------

// Texts and calls as a user writes them. A plain part never holds a top-level
// separator, a call of the function, an unbalanced parenthesis, a line break, an
// underscore (the line-continuation marker is " _") or spaces at either end: what
// the editor stores then reads back the same.
class Words
{
public:
    // The separator is stored trimmed, because write and term add their own spacing around it. The
    // quote and function name are used as configured.
    Words(QRandomGenerator& rng, const Params& params)
        : m_rng(rng), m_quote(params.quote), m_separator(params.separator.trimmed()),
          m_function(params.function)
    {}

    // Draws 0 to 99, so chance(45) is true for 45 of the 100 values.
    bool chance(int percent) { return int(m_rng.bounded(100)) < percent; }

    // The array size N is deduced from the static array, so each option is equally likely.
    template <size_t N> QString pick(const char16_t* const (&options)[N])
    {
        return QString::fromUtf16(options[m_rng.bounded(int(N))]);
    }

    // One term followed by 0 to 2 more, each joined by a random operator. A draw of 2 gives, for
    // example, "a + [Champ] & 3.5".
    QString plain()
    {
        static const char16_t* const operators[] = {u" + ", u" - ", u" * ", u" = ",   u" <> ",
                                                    u" & ", u"&",   u"&&",  u" And ", u" Or "};
        QString text = term(0);
        for (int i = int(m_rng.bounded(3)); i > 0; --i)
            text += pick(operators) + term(0);
        return text;
    }

    // depth caps the nesting. Each value is nested with chance 45 only while depth is above 0, so
    // call(0) is a single call and call(3) is at most four levels deep. The condition is always
    // plain text, because a call there is a refusal. The value if false exists 7 times in 10.
    CallPtr call(int depth)
    {
        auto c = std::make_unique<Call>();
        c->condition = formula::Value::ofText(plain());
        if (depth > 0 && chance(45))
            holdCall(c->ifTrue, call(depth - 1));
        else
            c->ifTrue.text = plain();
        if (chance(70)) {
            c->ifFalse.emplace();
            if (depth > 0 && chance(45))
                holdCall(*c->ifFalse, call(depth - 1));
            else
                c->ifFalse->text = plain();
        }
        return c;
    }

    // The call as typed or pasted: the name in any letter case, spaces around the
    // arguments, and, when the text may hold line breaks, line continuations.
    QString write(const Call& c, bool lineBreaks)
    {
        // The empty option appears twice in three entries, so gaps and after add a space one time
        // in three. before adds one or two spaces two times in three.
        static const char16_t* const gaps[] = {u"", u"", u" "};
        static const char16_t* const before[] = {u"", u" ", u"  "};
        static const char16_t* const after[] = {u"", u"", u" "};
        QString text;
        // Each letter of the function name gets its own case, so "Iif" may be typed as "iIF". The
        // window must still find the call.
        for (QChar ch : m_function)
            text += chance(50) ? ch.toUpper() : ch.toLower();
        text += pick(gaps) + u'(';
        // Adds one argument. The separator goes only before arguments after the first. Then come
        // random leading spaces, a " _" continuation with chance 20 when line breaks are allowed,
        // then the value and maybe a trailing space.
        const auto argument = [&](const QString& value, bool first) {
            if (!first)
                text += m_separator;
            text += pick(before);
            if (lineBreaks && chance(20))
                text += QStringLiteral(" _\r\n");
            text += value + pick(after);
        };
        argument(c.condition.text, true);
        // A nested value is written by the same function, so its name case, spaces and
        // continuations are randomised independently of its parent's.
        argument(c.ifTrue.call ? write(*c.ifTrue.call, lineBreaks) : c.ifTrue.text, false);
        if (c.ifFalse)
            argument(c.ifFalse->call ? write(*c.ifFalse->call, lineBreaks) : c.ifFalse->text,
                     false);
        return text + u')';
    }

private:
    // At level 0 the kind is drawn from 10 values, deeper from 8. So only a top-level term can be
    // a function call, and a function's arguments are names or quoted texts, never another
    // function.
    QString term(int level)
    {
        static const char16_t* const names[] = {u"a",       u"b",         u"x1",         u"total",
                                                u"[Champ]", u"0",         u"3.5",        u"b.c",
                                                u"Prix",    u"Condition", u"Nz([Total])"};
        static const char16_t* const texts[] = {u"",  u"oui",  u"non",  u"x,y", u"a b",
                                                u"&", u"\"\"", u"x&&y", u"1, 2"};
        static const char16_t* const functions[] = {u"Len", u"Nz", u"Mid", u"f"};
        // At level 0, kinds 0 to 4 give a name (half the draws), 5 to 7 a quoted text, and 8 to 9
        // a function call.
        const int kind = int(m_rng.bounded(level < 1 ? 10 : 8));
        if (kind < 5)
            return pick(names);
        if (kind < 8) {
            // In the list, " stands for the quote character and "," for the separator.
            QString text = pick(texts);
            // With quote ' and separator ";", the entry "1, 2" becomes '1; 2' and the entry ""
            // becomes a pair of quote characters. A separator inside quotes must then be read as
            // text.
            text.replace(u'"', m_quote).replace(u',', m_separator);
            return m_quote + text + m_quote;
        }
        // Two arguments joined by the trimmed separator and one space, for example "Mid(x1, 3.5)",
        // or "Len(a;b)" style with ";" spacing when that is the separator.
        return pick(functions) + u'(' + term(level + 1) + m_separator + u' ' + term(level + 1) +
               u')';
    }

    // This is a reference to the step's generator, so the draws made here interleave with the
    // step's own draws in one reproducible sequence.
    QRandomGenerator& m_rng;
    QString m_quote;
    QString m_separator; // trimmed
    QString m_function;
};

// --- Steps -----------------------------------------------------------------------------------

enum class Kind {
    // The order of these kinds is the order of kWeights and of the names in Stats::summary. encode
    // stores the number of a kind, so reordering would change what a saved BRELOK_SOAK_REPLAY
    // string runs.
    BuildTyped,
    BuildPasted,
    BuildRefused,
    Nouveau,
    Revalidate,
    EditText,
    EditCall,
    EditSame,
    EditCondCall,
    EditParenError,
    AddNested,
    Copy,
    Paste,
    Cut,
    Delete,
    DeleteKey,
    Toggle,
    Arrange,
    Drag,
    CancelEdit,
    ClickNested,
    Simulate,
    ChecksPanel,
    Export,
    Find,
    UndoRedo,
    Zoom,
    // Not a step. It sizes the weight table, the per-kind counters and the name list.
    Count
};

// The weights add up to 112, so before resolve changes anything, EditText is drawn 12 times in 112
// and Export once in 112.
constexpr int kWeights[] = {
    5,  // BuildTyped
    3,  // BuildPasted
    2,  // BuildRefused
    2,  // Nouveau
    2,  // Revalidate
    12, // EditText
    7,  // EditCall
    2,  // EditSame
    2,  // EditCondCall
    2,  // EditParenError
    7,  // AddNested
    6,  // Copy
    8,  // Paste
    5,  // Cut
    5,  // Delete
    3,  // DeleteKey
    6,  // Toggle
    4,  // Arrange
    6,  // Drag
    7,  // CancelEdit
    2,  // ClickNested
    3,  // Simulate
    2,  // ChecksPanel
    1,  // Export
    2,  // Find
    4,  // UndoRedo
    2,  // Zoom
};
// Each kind must have a weight. A kind added without one would break the build instead of never
// being drawn.
static_assert(std::size(kWeights) == size_t(Kind::Count));

struct Op
{
    Kind kind = Kind::BuildTyped;
    // Seeds the generator the step uses for all its own choices. Replaying the same ops therefore
    // repeats every click, text and answer, although what the window shows still depends on the
    // earlier steps.
    quint32 seed = 0;
};

// Each op uses two draws from the generator: a roll below the total weight, then the step's seed.
// Roll 10 gives Nouveau: it takes 5 for BuildTyped, 3 for BuildPasted and 2 for BuildRefused,
// leaving 0, which is below Nouveau's 2.
std::vector<Op> randomOps(quint32 seed, int count)
{
    QRandomGenerator rng(seed);
    int total = 0;
    for (int w : kWeights)
        total += w;
    std::vector<Op> ops;
    for (int i = 0; i < count; ++i) {
        int roll = int(rng.bounded(total));
        int kind = 0;
        while (roll >= kWeights[kind])
            roll -= kWeights[kind++];
        ops.push_back({Kind(kind), rng.generate()});
    }
    return ops;
}

// Writes "kind:seed" pairs joined by commas, for example "5:1234,12:99". That is the format decode
// and BRELOK_SOAK_REPLAY take.
QString encode(const std::vector<Op>& ops)
{
    QStringList parts;
    for (const Op& op : ops)
        parts << QString::number(int(op.kind)) + u':' + QString::number(op.seed);
    return parts.join(u',');
}

// Empty parts and parts without exactly one colon are skipped. A mistyped replay string therefore
// runs the ops it can read.
std::vector<Op> decode(const QString& text)
{
    std::vector<Op> ops;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(u':');
        if (fields.size() == 2)
            ops.push_back({Kind(fields[0].toInt()), fields[1].toUInt()});
    }
    return ops;
}

// What the steps did, over a whole run.
struct Stats
{
    // Counts the kinds after resolve, so a Paste turned into a Copy is counted as a copy.
    int kinds[int(Kind::Count)] = {};
    // Boxes answered Yes or No. Notices and refusals answered Ok are not counted as questions.
    int questions = 0;
    int declined = 0;
    // Updated by checkAll from the model after each step that ends with a tree.
    int largestTree = 0;
    int deepestTree = 0;

    QString summary() const
    {
        // Listed in the order of Kind. The static_assert below keeps the count in step.
        static const char16_t* const names[] = {u"build typed",
                                                u"build pasted",
                                                u"build refused",
                                                u"new",
                                                u"validate again",
                                                u"edit text",
                                                u"edit call",
                                                u"edit same",
                                                u"edit call in condition",
                                                u"edit parenthesis error",
                                                u"add",
                                                u"copy",
                                                u"paste",
                                                u"cut",
                                                u"delete",
                                                u"Delete key",
                                                u"toggle false",
                                                u"arrange",
                                                u"drag",
                                                u"cancel edit",
                                                u"click nested",
                                                u"simulate",
                                                u"checks panel",
                                                u"export",
                                                u"find",
                                                u"undo, redo",
                                                u"zoom"};
        static_assert(std::size(names) == size_t(Kind::Count));
        QStringList parts;
        for (int k = 0; k < int(Kind::Count); ++k)
            parts << QString::fromUtf16(names[k]) + u' ' + QString::number(kinds[k]);
        return parts.join(QStringLiteral(", ")) +
               QStringLiteral(
                   "; %1 questions (%2 answered No); largest tree %3 nodes, deepest %4 levels")
                   .arg(questions)
                   .arg(declined)
                   .arg(largestTree)
                   .arg(deepestTree);
    }
};
// Shared by every episode and by every replay that shorten makes. After a failure, the summary
// therefore also counts the replayed steps.
Stats g_stats;

void flushDeletions()
{
    // Objects removed with deleteLater are destroyed now. Otherwise findChildren and the control
    // collection could still list nodes that the step removed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One window used as a user would, with the model of what it should show.
class Driver
{
public:
    // The settings are stored before the window is built, since the window reads its text
    // parameters from them. The second form, with its own services and surface, is what reparse
    // builds the formula in again.
    explicit Driver(const Params& params) : m_params(params)
    {
        const QString app = QStringLiteral("Brelok");
        const QString section = QStringLiteral("Paramètres");
        m_services.setStoredSetting(app, section, QStringLiteral("Fonction"), params.function);
        m_services.setStoredSetting(app, section, QStringLiteral("SepArg"), params.separator);
        m_services.setStoredSetting(app, section, QStringLiteral("SautLigne"),
                                    QStringLiteral(" _"));
        m_services.setStoredSetting(app, section, QStringLiteral("Citation"), params.quote);
        // The model here reads as the node control does: one call at the start of the text.
        m_services.setStoredSetting(app, section, QStringLiteral("Lecture"),
                                    QStringLiteral("stricte"));
        m_window = std::make_unique<brelok::frmIif>(m_services);
        m_window->resize(1000, 700);
        m_window->show();
        // If the window never becomes exposed, every step reports that at once instead of clicking
        // an unmapped window.
        m_exposed = QTest::qWaitForWindowExposed(m_window.get());

        // The second form is never shown. Its surface gets the same object name as the window's
        // tree area, and it is adopted into the form's controls.
        m_reparseForm =
            std::make_unique<platform::Form>(m_reparseServices, QStringLiteral("frmIif"));
        m_reparseSurface = new platform::PictureBox(m_reparseForm.get());
        m_reparseSurface->setObjectName(QStringLiteral("picIntern"));
        m_reparseForm->controls().adopt(m_reparseSurface);
    }

    // Menus are closed first, then the window and the second form are destroyed, then the deferred
    // deletions are run, so nothing of this episode outlives the Driver into the next episode.
    ~Driver()
    {
        for (QMenu* menu : m_window->findChildren<QMenu*>())
            menu->close();
        m_window.reset();
        m_reparseForm.reset();
        flushDeletions();
    }

    // Runs one step and checks everything after it; what went wrong, or nothing.
    QString step(const Op& op, QString& description)
    {
        // The per-step state is reset. m_boxesBefore marks where this step's boxes begin in the
        // services' growing list, which checkDialogue reads from.
        m_error.clear();
        m_description.clear();
        m_expectedBoxes.clear();
        m_countShown = true;
        m_boxesBefore = int(m_services.shown().size());
        if (!m_exposed)
            return QStringLiteral("the window was never shown");
        QRandomGenerator rng(op.seed);
        // resolve may replace the drawn kind, for example with BuildTyped when there is no tree.
        // The step's generator is still the op's own.
        const Kind kind = resolve(op.kind);
        ++g_stats.kinds[int(kind)];
        run(kind, rng);
        // Queued events and deletions are handled before any check, so the checks see the state
        // the step leaves behind.
        QCoreApplication::processEvents();
        flushDeletions();
        description = m_description;
        // Each check runs only if all earlier ones found nothing: the boxes first, then the window
        // against the model, then Ctrl+Z with Ctrl+Y.
        if (m_error.isEmpty())
            checkDialogue();
        if (m_error.isEmpty())
            checkAll();
        if (m_error.isEmpty())
            checkUndoThenRedo();
        return m_error;
    }

private:
    // --- expectations -------------------------------------------------------------------------

    bool expect(bool condition, const QString& what)
    {
        // Only the first failure of a step is kept, because later ones usually follow from it. The
        // condition is returned so callers can stop at once.
        if (!condition && m_error.isEmpty())
            m_error = what;
        return condition;
    }

    // The next box shown must have this text; the user answers it so.
    void expectBox(const QString& text, MsgAnswer answer)
    {
        // The answer is queued before the action that shows the box. checkDialogue later compares
        // the texts shown with the ones listed here, in order.
        m_services.answer(answer);
        m_expectedBoxes << text;
        if (answer != MsgAnswer::Ok)
            ++g_stats.questions;
        if (answer == MsgAnswer::No)
            ++g_stats.declined;
        // An answer of No leaves the tree as it was. The status may then keep a message other than
        // the node count, which checkAll allows when m_countShown is false.
        if (answer == MsgAnswer::No)
            m_countShown = false; // nothing changed: the status shows what it showed
        if (answer != MsgAnswer::Ok)
            m_description +=
                answer == MsgAnswer::Yes ? QStringLiteral(" [Oui]") : QStringLiteral(" [Non]");
    }

    // What Ctrl+Z then Ctrl+Y must give back: the formula, the tree and every box where it
    // stood, the pane's text and whether it is open for typing.
    struct Shown
    {
        // The window's snapshot of the formula, tree and box positions, compared whole with the
        // defaulted operator==.
        brelok::TreeSnapshot tree;
        QString pane;
        bool locked = false;
        EEtat etat = brelok::EtatVide;
        bool operator==(const Shown&) const = default;
    };
    Shown shown() const
    {
        return {m_window->snapshot(), pane()->toPlainText(), pane()->isLocked(),
                m_window->meEtat()};
    }

    // After every step Ctrl+Z then Ctrl+Y gives back what the step left; with nothing to undo,
    // Ctrl+Z changes nothing.
    void checkUndoThenRedo()
    {
        // The window's state before the keys is saved. Ctrl+Y is pressed only when "Defaire" was
        // enabled, since with nothing to undo Ctrl+Z alone must leave everything unchanged.
        const Shown before = shown();
        const bool canUndo = m_window->button(QStringLiteral("Defaire"))->isEnabled();
        const int boxes = int(m_services.shown().size());
        // The window is made active so that the shortcut reaches it even after a popup or a dialog
        // took the focus.
        QApplication::setActiveWindow(m_window.get());
        QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        flushDeletions();
        if (canUndo) {
            QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
            QCoreApplication::processEvents();
            flushDeletions();
        }
        const Shown after = shown();
        // The box count and the beeps are checked only when the state came back. They must not
        // grow, because undoing and redoing must not ask or beep.
        if (expect(after == before,
                   QStringLiteral("Ctrl+Z then Ctrl+Y gave %1 [%2 boxes] for %3 [%4 boxes]")
                       .arg(quote(after.pane))
                       .arg(after.tree.positions.size())
                       .arg(quote(before.pane))
                       .arg(before.tree.positions.size())))
            expect(m_services.shown().size() == boxes && m_services.beeps() == m_expectedBeeps,
                   QStringLiteral("Ctrl+Z then Ctrl+Y asked or beeped"));
    }

    // Answers Yes 65 times in 100 and No otherwise.
    MsgAnswer yesOrNo(QRandomGenerator& rng)
    {
        return rng.bounded(100) < 65 ? MsgAnswer::Yes : MsgAnswer::No;
    }

    // Every box this step showed must match the expected texts in order. After that, no unscripted
    // box, no answer left over, the expected beep count, and no popup menu still visible.
    void checkDialogue()
    {
        QStringList shown;
        const auto boxes = m_services.shown();
        for (qsizetype i = m_boxesBefore; i < boxes.size(); ++i)
            shown << boxes[i].text;
        if (!expect(shown == m_expectedBoxes,
                    QStringLiteral("message boxes shown:\n    %1\n  expected:\n    %2")
                        .arg(shown.isEmpty() ? QStringLiteral("(none)") : shown.join(u"\n    "),
                             m_expectedBoxes.isEmpty() ? QStringLiteral("(none)")
                                                       : m_expectedBoxes.join(u"\n    "))))
            return;
        expect(m_services.unscripted().isEmpty(),
               QStringLiteral("a box nobody scripted was shown"));
        expect(m_services.pendingAnswers() == 0,
               QStringLiteral("%1 scripted answer(s) left over").arg(m_services.pendingAnswers()));
        expect(
            m_services.beeps() == m_expectedBeeps,
            QStringLiteral("%1 beeps, expected %2").arg(m_services.beeps()).arg(m_expectedBeeps));
        for (QMenu* menu : m_window->findChildren<QMenu*>())
            expect(!menu->isVisible(), QStringLiteral("menu %1 left open").arg(menu->objectName()));
    }

    // --- what the user touches ----------------------------------------------------------------

    CtlIif* node(const QString& path) const
    {
        // Looks the node up by identifier in the window's control collection. Returns null when no
        // control of that name exists or it is not a node.
        return qobject_cast<CtlIif*>(m_window->controls().find(kMaster + path));
    }
    brelok::TextPane* pane() const { return m_window->rtfMain(); }
    // Taken from the model, not from the window, so the size caps in resolve do not depend on what
    // the window got wrong.
    int nodeCount() const { return m_tree ? int(pathsOf(*m_tree).size()) : 0; }

    // A null point means the centre. A click asked for at (0, 0) therefore lands at the centre,
    // because QPoint(0, 0) is null.
    static void leftClick(QWidget* w, QPoint at = {})
    {
        const QPoint p = at.isNull() ? w->rect().center() : at;
        QTest::mousePress(w, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w, Qt::LeftButton, {}, p);
    }
    static void leftClick(const testing::OnSurface& p)
    {
        testing::press(p);
        testing::release(p);
    }
    static void rightClick(const testing::OnSurface& p)
    {
        testing::press(p, Qt::RightButton);
        testing::release(p, Qt::RightButton);
    }
    // A toolbar button, clicked with the mouse.
    void clickButton(const QString& key)
    {
        // Clicks the toolbar widget of the action named by the key, so the click goes through the
        // toolbar as a user's would.
        leftClick(m_window->toolbar()->widgetForAction(m_window->button(key)));
    }
    static void rightClick(QWidget* w)
    {
        QTest::mousePress(w, Qt::RightButton, {}, w->rect().center());
        QTest::mouseRelease(w, Qt::RightButton, {}, w->rect().center());
    }
    // Picks an item of the open popup menu of a node.
    bool choose(CtlIif* n, const QString& menuName, const QString& actionName)
    {
        // The menu must be open, and the action must exist and be enabled. The menu is closed
        // before the action is triggered, since checkDialogue fails on any menu left visible.
        QMenu* menu = n->menu(menuName);
        if (!expect(menu && menu->isVisible(), menuName + QStringLiteral(" did not open")))
            return false;
        QAction* action = menu->findChild<QAction*>(actionName);
        if (!expect(action && action->isEnabled(),
                    actionName + QStringLiteral(" is not enabled"))) {
            menu->close();
            return false;
        }
        menu->close();
        action->trigger();
        return true;
    }
    void pressKey(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(w, key, modifiers);
    }
    // A key on a box: the box takes the focus as under the mouse, and its surface the key.
    void pressKey(CtlIif* n, Qt::Key key)
    {
        // The node takes the focus with the mouse reason, as a click would give it. The key then
        // goes through testing::key to the node's surface.
        n->setFocus(Qt::MouseFocusReason);
        testing::key(n, key);
    }
    // Replaces the whole text of the pane by typing.
    void typeInPane(const QString& text)
    {
        // Ctrl+A selects everything, so the typed text replaces the whole pane instead of being
        // inserted at the caret.
        pressKey(pane(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(pane(), text);
    }
    // Where a right click opens a node's menu with the given item kind: the title, the
    // condition or a shown value part.
    testing::OnSurface menuOpener(CtlIif* n, const Call& c, QRandomGenerator& rng,
                                  QString& menuName, QString& prefix)
    {
        // 0 is the title, 1 the condition, 2 the value if true and 3 the value if false. 3 is
        // drawn only when the call has a value if false, and the area index is the part number.
        const int where = int(rng.bounded(c.ifFalse ? 4 : 3));
        if (where == 0) {
            menuName = QStringLiteral("mnuContextuelTitre");
            prefix = QStringLiteral("mnuContextuelTitre");
            return anywhereOnTitle(n, rng);
        }
        if (where == 1) {
            menuName = QStringLiteral("mnuContextuelCond");
            prefix = QStringLiteral("mnuContextuelCond");
            return testing::areaOf(n, 1);
        }
        menuName = QStringLiteral("mnuContextuelValeur");
        prefix = QStringLiteral("mnuContextuelValeur");
        return testing::areaOf(n, where);
    }
    // A point of a node's title band, its text or the band around it.
    static testing::OnSurface anywhereOnTitle(CtlIif* n, QRandomGenerator& rng)
    {
        // Any pixel of the title band is equally likely, its text as well as the space around it.
        const QRect band = n->areaRect(CtlIif::kTitleArea);
        return testing::pointOf(n, band.topLeft() + QPoint(int(rng.bounded(band.width())),
                                                           int(rng.bounded(band.height()))));
    }

    // --- model helpers -------------------------------------------------------------------------

    QList<PartRef> textParts() const
    {
        // The condition is always a text part. A value counts only when it holds no nested call,
        // since only those can be clicked into an edit.
        QList<PartRef> out;
        for (const QString& path : pathsOf(*m_tree)) {
            const Call* c = at(m_tree.get(), path);
            out.append({path, 1});
            if (!nestedOf(*c, 2))
                out.append({path, 2});
            if (c->ifFalse && !nestedOf(*c, 3))
                out.append({path, 3});
        }
        return out;
    }
    // The value parts shown; `free`: only those without a nested call, `nested`:
    // only those with one.
    enum class Holding { Any, Free, Nested };
    QList<PartRef> valueParts(Holding holding) const
    {
        QList<PartRef> out;
        for (const QString& path : pathsOf(*m_tree)) {
            const Call* c = at(m_tree.get(), path);
            const auto consider = [&](int part, bool nested) {
                // Any keeps every shown value, Nested keeps those holding a call, and Free keeps
                // those without one.
                if (holding == Holding::Any || (holding == Holding::Nested) == nested)
                    out.append({path, part});
            };
            consider(2, bool(nestedOf(*c, 2)));
            if (c->ifFalse)
                consider(3, bool(nestedOf(*c, 3)));
        }
        return out;
    }
    QString textOf(const PartRef& p) const
    {
        const Call* c = at(m_tree.get(), p.path);
        // Part 3 reads ifFalse without a check, so it must be asked only for a part listed by
        // textParts or valueParts.
        return p.part == 1 ? c->condition.text : p.part == 2 ? c->ifTrue.text : c->ifFalse->text;
    }
    void setTextOf(const PartRef& p, const QString& text)
    {
        // A condition is replaced outright. A value goes through holdText, which also drops any
        // nested call it held.
        Call* c = at(m_tree.get(), p.path);
        if (p.part == 1)
            c->condition = formula::Value::ofText(text);
        else
            holdText(p.part == 2 ? c->ifTrue : *c->ifFalse, text);
    }
    // Part 1 is not handled and would return the value if false. Only value parts are passed here.
    formula::Value& valueOf(const PartRef& p)
    {
        Call* c = at(m_tree.get(), p.path);
        return p.part == 2 ? c->ifTrue : *c->ifFalse;
    }
    // Each item is equally likely. The list must not be empty, which resolve ensures for the lists
    // used.
    template <typename T> static const T& any(const QList<T>& list, QRandomGenerator& rng)
    {
        return list[qsizetype(rng.bounded(int(list.size())))];
    }
    QString anyPath(QRandomGenerator& rng) const
    {
        const QStringList paths = pathsOf(*m_tree);
        return paths[qsizetype(rng.bounded(int(paths.size())))];
    }

    // The tree is gone with its master (and the copy buffer with it).
    void treeGone(EEtat etat, const QString& paneText)
    {
        // The state and pane text are recorded because, without a tree, checkAll compares exactly
        // these with the window.
        m_tree.reset();
        m_copy.reset();
        m_etat = etat;
        m_paneText = paneText;
    }

    // --- choosing what a step does
    // ----------------------------------------------------------------

    Kind resolve(Kind kind) const
    {
        // Only the three builds and "Nouveau" can run without a tree. Any other kind turns into
        // BuildTyped when the model has none.
        const bool needsTree = kind != Kind::BuildTyped && kind != Kind::BuildPasted &&
                               kind != Kind::BuildRefused && kind != Kind::Nouveau;
        if (needsTree && !m_tree)
            return Kind::BuildTyped;
        // The order matters. The size caps come first, then a paste without a copy becomes a copy,
        // then AddNested and EditCall need a free value. A node always has a value if true, so
        // with no nested value there is always a free one for the AddNested that ClickNested may
        // become.
        const bool grows = kind == Kind::AddNested || kind == Kind::Paste || kind == Kind::EditCall;
        if (grows && (nodeCount() >= kMaxNodes ||
                      (kind == Kind::Paste && m_copy &&
                       nodeCount() + int(pathsOf(*m_copy).size()) > 2 * kMaxNodes)))
            return Kind::Delete;
        if (kind == Kind::Paste && !m_copy)
            return Kind::Copy;
        if ((kind == Kind::AddNested || kind == Kind::EditCall) &&
            valueParts(Holding::Free).isEmpty())
            return Kind::EditText;
        if (kind == Kind::ClickNested && valueParts(Holding::Nested).isEmpty())
            return Kind::AddNested;
        return kind;
    }

    void run(Kind kind, QRandomGenerator& rng)
    {
        // Each kind goes to its handler. EditText, EditSame and EditParenError share editText, and
        // Cut, Delete and DeleteKey share remove.
        switch (kind) {
        case Kind::BuildTyped:
            return build(rng, false);
        case Kind::BuildPasted:
            return build(rng, true);
        case Kind::BuildRefused:
            return buildRefused(rng);
        case Kind::Nouveau:
            return nouveau(rng);
        case Kind::Revalidate:
            return revalidate();
        case Kind::EditText:
        case Kind::EditSame:
        case Kind::EditParenError:
            return editText(rng, kind);
        case Kind::EditCall:
            return editCall(rng);
        case Kind::EditCondCall:
            return editCondCall(rng);
        case Kind::AddNested:
            return addNested(rng);
        case Kind::Copy:
            return copy(rng);
        case Kind::Paste:
            return paste(rng);
        case Kind::Cut:
        case Kind::Delete:
        case Kind::DeleteKey:
            return remove(rng, kind);
        case Kind::Toggle:
            return toggle(rng);
        case Kind::Arrange:
            return arrange(rng);
        case Kind::Drag:
            return drag(rng);
        case Kind::CancelEdit:
            return cancelEdit(rng);
        case Kind::ClickNested:
            return clickNested(rng);
        case Kind::Simulate:
            return simulate(rng);
        case Kind::ChecksPanel:
            return checksPanel(rng);
        case Kind::Export:
            return exportTree(rng);
        case Kind::Find:
            return findInTree(rng);
        case Kind::UndoRedo:
            return undoRedo(rng);
        case Kind::Zoom:
            return zoom(rng);
        case Kind::Count:
            break;
        }
    }

    // --- building from text ---------------------------------------------------------------------

    // "Valider" while a tree is shown: the tree goes, its text stays in the pane for editing.
    bool giveBackText()
    {
        // With no tree there is nothing to give back. Otherwise "Enregistrer" must remove the
        // tree, unlock the pane and leave the whole formula selected, with the model following.
        if (!m_tree)
            return true;
        const QString text = formulaOf(*m_tree, m_params);
        m_window->runCommand(QStringLiteral("Enregistrer"));
        treeGone(brelok::EtatSaisie, text);
        return expect(!m_window->miifMaster() && !pane()->isLocked() &&
                          m_window->meEtat() == brelok::EtatSaisie &&
                          pane()->toPlainText() == text && pane()->selectionLength() == text.size(),
                      QStringLiteral("\"Valider\" did not give the tree's text back to the pane"));
    }

    // Puts a text into the pane, typed or pasted, and validates it with Enter.
    bool enterText(const QString& text, bool pasted)
    {
        // The pane must be open for typing before anything is entered. A true return means the
        // text was entered and Enter pressed, not that a tree was built.
        if (!giveBackText())
            return false;
        if (!expect(!pane()->isLocked(), QStringLiteral("the pane is locked without a tree")))
            return false;
        if (pasted) {
            // Copied elsewhere; a click in the pane lets "Coller" see the clipboard.
            m_services.setClipboardText(text);
            leftClick(pane()->viewport());
            pressKey(pane(), Qt::Key_A, Qt::ControlModifier);
            if (m_pasteFromMenu) {
                rightClick(pane()->viewport());
                QMenu* menu = m_window->mnuContextuel();
                QAction* item = menu->findChild<QAction*>(QStringLiteral("mnuContextuelColler"));
                if (!expect(menu->isVisible() && item && item->isEnabled(),
                            QStringLiteral("the pane's menu does not offer \"Coller\""))) {
                    menu->close();
                    return false;
                }
                menu->close();
                item->trigger();
            } else {
                m_window->runCommand(QStringLiteral("Coller"));
            }
        } else {
            typeInPane(text);
        }
        // Continuation lines are pasted with CR LF, while the pane's plain text has single line
        // breaks. The comparison is made on the latter.
        QString shown = text;
        shown.replace(kCrLf, QStringLiteral("\n"));
        if (!expect(pane()->toPlainText() == shown,
                    QStringLiteral("the pane holds %1 after the text was entered")
                        .arg(quote(pane()->toPlainText()))))
            return false;
        if (!expect(m_window->meEtat() == brelok::EtatSaisie,
                    QStringLiteral("state %1 with typed text").arg(m_window->meEtat())))
            return false;
        // Enter asks the window to read the text. Whatever boxes this shows were queued by the
        // caller beforehand.
        pressKey(pane(), Qt::Key_Return);
        return true;
    }

    // The depth is 0 to 3, and the text is written with continuations only when it is pasted.
    // m_pasteFromMenu is drawn for typed text too, which keeps the sequence of draws the same
    // whatever the kind.
    void build(QRandomGenerator& rng, bool pasted)
    {
        Words words(rng, m_params);
        CallPtr call = words.call(int(rng.bounded(4)));
        const QString text = words.write(*call, pasted);
        m_pasteFromMenu = rng.bounded(2) == 0;
        m_description =
            (pasted
                 ? (m_pasteFromMenu ? QStringLiteral("paste in the pane from its menu, Enter: ")
                                    : QStringLiteral("paste in the pane with \"Coller\", Enter: "))
                 : QStringLiteral("type in the pane and press Enter: ")) +
            quote(text);
        if (!enterText(text, pasted))
            return;
        // The model takes the generated call only after the text went in. checkAll then shows
        // whether the window built the same tree.
        m_tree = std::move(call);
        m_copy.reset();
        m_etat = brelok::EtatArbre;
    }

    // Texts the editor refuses to build, or builds after a notice.
    void buildRefused(QRandomGenerator& rng)
    {
        // Five mistakes are equally likely. Four of them must leave no tree with the text still in
        // the pane. The last one builds after a notice about text that follows the call.
        Words words(rng, m_params);
        CallPtr call = words.call(int(rng.bounded(3)));
        QString text;
        bool builds = false;
        QString box;
        switch (rng.bounded(5)) {
        case 0: {
            // Case 0 puts a name or text, then " + ", before the call.
            static const char16_t* const before[] = {u"x", u"total", u"[Champ]", u"\"a\" &"};
            text = words.pick(before) + QStringLiteral(" + ") + words.write(*call, false);
            box = kParseError +
                  QStringLiteral("La fonction Immeditate If est précédée par du texte.");
            break;
        }
        // Case 1 gives the call a single argument.
        case 1:
            text = m_params.function + u'(' + words.plain() + u')';
            box = kParseError +
                  QStringLiteral("Argument manquant dans la fonction Immeditate If.") + kSyntaxNote;
            break;
        // Case 2 gives the call four arguments.
        case 2:
            text = m_params.function + u'(' + words.plain() + m_params.separator + words.plain() +
                   m_params.separator + words.plain() + m_params.separator + words.plain() + u')';
            box = kParseError +
                  QStringLiteral("Arguments en surnombre dans la fonction Immeditate If.") +
                  kSyntaxNote;
            break;
        // Case 3 makes a whole call the condition.
        case 3:
            text = m_params.function + u'(' + words.write(*call, false) + m_params.separator +
                   words.plain() + u')';
            box = QStringLiteral("Cet éditeur ne permet pas l'insertion d'une fonction Immeditate "
                                 "If dans l'argument \"Condition\" d'une fonction Immeditate If.");
            break;
        // The default case has " + 1" after a well-formed call, so the tree is built and only the
        // trailing text is told about.
        default:
            text = words.write(*call, false) + QStringLiteral(" + 1");
            box = QStringLiteral("Du texte a été trouvé à la fin de la fonction Immeditate If. La "
                                 "partie de texte : \r\n\" + 1\"\r\nreste dans la formule, sans "
                                 "contrôle qui lui soit propre.");
            builds = true;
            break;
        }
        m_description = QStringLiteral("type in the pane a text with a mistake and press Enter: ") +
                        quote(text);
        // The text is given back before the answer is queued, so "Enregistrer" cannot take the Ok
        // meant for the mistake. enterText's own call then finds no tree and returns at once.
        if (!giveBackText())
            return;
        expectBox(box, MsgAnswer::Ok);
        if (!enterText(text, false))
            return;
        if (builds) {
            m_tree = std::move(call);
            m_tree->trailing = QStringLiteral(" + 1");
            m_etat = brelok::EtatArbre;
        } else {
            // After a refusal the window keeps the typed text, open for typing, in the typing
            // state.
            treeGone(brelok::EtatSaisie, text);
        }
    }

    void nouveau(QRandomGenerator& rng)
    {
        m_description = QStringLiteral("toolbar \"Nouveau\"");
        bool yes = true;
        // An empty window gets a new call without a question. Otherwise the question depends on
        // whether a tree or only text would be replaced.
        if (m_etat != brelok::EtatVide) {
            const MsgAnswer answer = yesOrNo(rng);
            expectBox(m_tree ? kAskNewOverTree : kAskNewOverText, answer);
            yes = answer == MsgAnswer::Yes;
        }
        // The command is run whatever the answer. The model takes the new call only on Yes.
        m_window->runCommand(QStringLiteral("Nouveau"));
        if (yes) {
            m_tree = templateCall();
            m_copy.reset();
            m_etat = brelok::EtatArbre;
        }
    }

    // "Valider" gives the text back, Enter builds the same tree from it again.
    void revalidate()
    {
        // The tree is cloned before giveBackText drops it. Reading its own formula back shows the
        // same notices again, so they are expected once more.
        m_description = QStringLiteral("toolbar \"Valider\", then Enter in the pane");
        CallPtr same = clone(*m_tree);
        const QString text = formulaOf(*same, m_params);
        if (!giveBackText())
            return;
        for (const QString& notice : noticeBox(*same))
            expectBox(notice, MsgAnswer::Ok);
        pressKey(pane(), Qt::Key_Return);
        m_tree = std::move(same);
        m_etat = brelok::EtatArbre;
    }

    // --- editing a part through the pane -------------------------------------------------------

    // Starts editing a text part: a left click on it, or "Editer" from its menu.
    bool startEdit(const PartRef& p, QRandomGenerator& rng)
    {
        // One edit in four starts from the part's menu, the others from a plain left click. Either
        // way the node must be in edit on that part, and the pane open and holding exactly the
        // part's text.
        CtlIif* n = node(p.path);
        if (!expect(n, QStringLiteral("no node %1").arg(kMaster + p.path)))
            return false;
        if (rng.bounded(4) == 0) {
            m_description +=
                QStringLiteral("right-click ") + describe(p) + QStringLiteral(", \"Editer\"");
            rightClick(testing::areaOf(n, p.part));
            const bool cond = p.part == 1;
            if (!choose(n,
                        cond ? QStringLiteral("mnuContextuelCond")
                             : QStringLiteral("mnuContextuelValeur"),
                        cond ? QStringLiteral("mnuContextuelCondEditer")
                             : QStringLiteral("mnuContextuelValeurEditer")))
                return false;
        } else {
            m_description += QStringLiteral("click ") + describe(p);
            leftClick(testing::areaOf(n, p.part));
        }
        return expect(n->Edition() && n->SelectedPart() == p.part &&
                          m_window->meEtat() == brelok::EtatEdition && !pane()->isLocked() &&
                          pane()->toPlainText() == textOf(p),
                      QStringLiteral("the edit of %1 did not start as expected (pane %2)")
                          .arg(describe(p), quote(pane()->toPlainText())));
    }

    // The part is any text part. The text typed is new, or for EditSame nearly the old one, or for
    // EditParenError one left with an open parenthesis.
    void editText(QRandomGenerator& rng, Kind kind)
    {
        Words words(rng, m_params);
        const PartRef p = any(textParts(), rng);
        if (!startEdit(p, rng))
            return;
        const QString before = textOf(p);
        QString typed;
        if (kind == Kind::EditSame) {
            // The same text, or one that differs from it by ampersands only.
            typed = before;
            // Variant 0 keeps the text, 1 inserts an ampersand at a random place, 2 removes every
            // ampersand if there is one. "a & b" with variant 2 becomes "a  b".
            const int variant = int(rng.bounded(3));
            if (variant == 1)
                typed.insert(int(rng.bounded(int(typed.size()) + 1)), u'&');
            else if (variant == 2 && typed.contains(u'&'))
                typed.remove(u'&');
            // A text with spaces at either end or an empty text is not kept, so that the typed
            // text stays something Words could have written.
            if (typed.trimmed() != typed || typed.isEmpty())
                typed = before;
        } else {
            typed = words.plain();
            // One half adds a bare "(" and the other " + (b". Either way one parenthesis stays
            // unmatched.
            if (kind == Kind::EditParenError)
                typed += words.chance(50) ? QStringLiteral("(") : QStringLiteral(" + (b");
        }
        m_description += QStringLiteral(", type ") + quote(typed) + QStringLiteral(", Enter");
        typeInPane(typed);
        // The master must see the edit as changed as soon as something is typed. Otherwise Enter
        // would have nothing to apply.
        if (!expect(m_window->miifMaster()->CtlIsDirty(),
                    QStringLiteral("typing in the pane did not mark the edit as changed")))
            return;
        // After the parenthesis box, the edit stays open and Escape drops it, so the model does
        // not change.
        if (kind == Kind::EditParenError) {
            expectBox(kParenthesisError, MsgAnswer::Ok);
            pressKey(pane(), Qt::Key_Return);
            if (!expect(node(p.path)->Edition() && m_window->meEtat() == brelok::EtatEdition,
                        QStringLiteral("the edit ended on a parenthesis error")))
                return;
            m_description += QStringLiteral(", Escape");
            pressKey(pane(), Qt::Key_Escape);
            return;
        }
        pressKey(pane(), Qt::Key_Return);
        // The model takes the typed text only if it differs from the old one once ampersands are
        // removed. "x&&y" retyped as "x&y" compares "xy" with "xy" and keeps "x&&y".
        QString a = before;
        QString b = typed;
        if (a.remove(u'&') != b.remove(u'&'))
            setTextOf(p, typed);
    }

    void editCall(QRandomGenerator& rng)
    {
        Words words(rng, m_params);
        // Only a value without a nested call is edited into a call. resolve has made sure one
        // exists.
        const PartRef p = any(valueParts(Holding::Free), rng);
        if (!startEdit(p, rng))
            return;
        CallPtr call = words.call(int(rng.bounded(3)));
        const QString typed = words.write(*call, false);
        m_description += QStringLiteral(", type ") + quote(typed) + QStringLiteral(", Enter");
        typeInPane(typed);
        pressKey(pane(), Qt::Key_Return);
        holdCall(valueOf(p), std::move(call));
    }

    // A call typed into a condition is refused and the edit stays open; Escape drops it.
    void editCondCall(QRandomGenerator& rng)
    {
        Words words(rng, m_params);
        // Any node's condition may be picked, the master's included.
        const PartRef p{anyPath(rng), 1};
        if (!startEdit(p, rng))
            return;
        const QString typed = words.write(*words.call(int(rng.bounded(2))), false);
        m_description +=
            QStringLiteral(", type ") + quote(typed) + QStringLiteral(", Enter, Escape");
        typeInPane(typed);
        expectBox(kCallInCondition, MsgAnswer::Ok);
        pressKey(pane(), Qt::Key_Return);
        if (!expect(node(p.path)->Edition(), QStringLiteral("the refused edit was closed")))
            return;
        pressKey(pane(), Qt::Key_Escape);
    }

    // An edit left without applying it, in the ways a user leaves it.
    void cancelEdit(QRandomGenerator& rng)
    {
        // The part is any text part. Something is typed 7 times in 10, and only then does leaving
        // the edit ask whether to cancel it.
        Words words(rng, m_params);
        const PartRef p = any(textParts(), rng);
        if (!startEdit(p, rng))
            return;
        const bool typed = words.chance(70);
        if (typed) {
            const QString text = words.plain();
            m_description += QStringLiteral(", type ") + quote(text);
            typeInPane(text);
        }
        QList<PartRef> others;
        for (const PartRef& q : textParts()) {
            if (q.path != p.path || q.part != p.part)
                others << q;
        }
        // Variant 0 is Escape in the pane, 1 Escape on a random node, 2 a click on another text
        // part, 3 a click on the empty tree area. Variant 2 falls back to 0 when there is no other
        // part.
        int variant = int(rng.bounded(4));
        if (variant == 2 && others.isEmpty())
            variant = 0;
        bool stillEditing = false;
        switch (variant) {
        case 0:
            break;
        case 1: {
            const QString where = anyPath(rng);
            m_description += QStringLiteral(", Escape on ") + placeOf(where).chemin;
            // An untouched edit is left without a question, which counts as Yes. With No, the edit
            // must still be open afterwards.
            const MsgAnswer answer = typed ? yesOrNo(rng) : MsgAnswer::Yes;
            if (typed)
                expectBox(kAskCancelEdit, answer);
            pressKey(node(where), Qt::Key_Escape);
            stillEditing = answer == MsgAnswer::No;
            break;
        }
        case 2: {
            const PartRef q = any(others, rng);
            m_description += QStringLiteral(", click ") + describe(q);
            const MsgAnswer answer = typed ? yesOrNo(rng) : MsgAnswer::Yes;
            if (typed)
                expectBox(kAskCancelEdit, answer);
            leftClick(testing::areaOf(node(q.path), q.part));
            // After the click the edit is open either way: on q when the answer was Yes, still on
            // p when it was No. The closing Escape is needed in both cases.
            stillEditing = true;
            const PartRef& editing = answer == MsgAnswer::Yes ? q : p;
            if (!expect(node(editing.path)->Edition() &&
                            node(editing.path)->SelectedPart() == editing.part,
                        QStringLiteral("%1 is not the part in edit").arg(describe(editing))))
                return;
            // On Yes the pane must hold q's own text, and the master must not count the abandoned
            // typing as a change.
            if (answer == MsgAnswer::Yes &&
                !expect(pane()->toPlainText() == textOf(q) && !m_window->miifMaster()->CtlIsDirty(),
                        QStringLiteral("the pane does not hold the newly edited part")))
                return;
            break;
        }
        default: {
            m_description += QStringLiteral(", click the empty tree area");
            const MsgAnswer answer = typed ? yesOrNo(rng) : MsgAnswer::Yes;
            if (typed)
                expectBox(kAskCancelEdit, answer);
            leftClick(m_window->picIntern(), QPoint(2, 2));
            stillEditing = answer == MsgAnswer::No;
            break;
        }
        }
        // Any edit still open is closed with Escape, which leaves the model as it was.
        if (variant == 0 || stillEditing) {
            if (stillEditing && !expect(m_window->miifMaster()->EditEnCours(),
                                        QStringLiteral("the edit was dropped")))
                return;
            m_description += QStringLiteral(", Escape in the pane");
            pressKey(pane(), Qt::Key_Escape);
        }
    }

    // A left click on a part that shows a nested call beeps and starts no edit.
    void clickNested(QRandomGenerator& rng)
    {
        // A beep is expected and the tree does not change, so the status need not show a count.
        // m_expectedBeeps stays counted for the rest of the episode.
        m_countShown = false;
        const PartRef p = any(valueParts(Holding::Nested), rng);
        m_description = QStringLiteral("click ") + describe(p);
        CtlIif* n = node(p.path);
        leftClick(testing::areaOf(n, p.part));
        ++m_expectedBeeps;
        expect(!n->Edition() && m_window->meEtat() == brelok::EtatArbre,
               QStringLiteral("a part holding a nested call went into edit"));
    }

    // --- node menus ------------------------------------------------------------------------------

    void addNested(QRandomGenerator& rng)
    {
        // The menu of a free value must offer "Editer". Its paste item must be enabled exactly
        // when the model's copy buffer holds a call.
        const PartRef p = any(valueParts(Holding::Free), rng);
        m_description = QStringLiteral("right-click ") + describe(p) +
                        QStringLiteral(", \"Ajouter un contrôle\"");
        CtlIif* n = node(p.path);
        rightClick(testing::areaOf(n, p.part));
        QMenu* menu = n->menu(QStringLiteral("mnuContextuelValeur"));
        const auto enabled = [menu](const QString& name) {
            QAction* a = menu->findChild<QAction*>(name);
            return a && a->isEnabled();
        };
        if (!expect(enabled(QStringLiteral("mnuContextuelValeurEditer")) &&
                        enabled(QStringLiteral("mnuContextuelValeurColler")) == bool(m_copy),
                    QStringLiteral("the value menu's items are not enabled as they should"))) {
            menu->close();
            return;
        }
        if (!choose(n, QStringLiteral("mnuContextuelValeur"),
                    QStringLiteral("mnuContextuelValeurAjouter")))
            return;
        // The value now holds a new call with the placeholder texts of templateCall.
        holdCall(valueOf(p), templateCall());
    }

    void copy(QRandomGenerator& rng)
    {
        // Neither kind of copy changes the tree, so the status need not show a count afterwards.
        m_countShown = false;
        const QString path = anyPath(rng);
        CtlIif* n = node(path);
        const Call& c = *at(m_tree.get(), path);
        QString menuName;
        QString prefix;
        const testing::OnSurface opener = menuOpener(n, c, rng, menuName, prefix);
        // Copying the node's text to the clipboard is checked on the title and value menus.
        const bool toClipboard = menuName != u"mnuContextuelCond" && rng.bounded(3) == 0;
        // mid(13) removes the common "mnuContextuel" start of the menu name, so the description
        // says "Titre", "Cond" or "Valeur".
        m_description = QStringLiteral("right-click ") + placeOf(path).chemin + u' ' +
                        menuName.mid(13) + QStringLiteral(", ") +
                        (toClipboard ? QStringLiteral("\"Copier le texte du contrôle\"")
                                     : QStringLiteral("\"Copier le contrôle\""));
        rightClick(opener);
        if (!choose(n, menuName,
                    prefix + (toClipboard ? QStringLiteral("CopierTxtCtl")
                                          : QStringLiteral("CopierCtl"))))
            return;
        // Copying the text puts the node's formula on the clipboard and leaves the copy buffer
        // alone. Copying the node replaces the buffer with a clone of the call.
        if (toClipboard)
            expect(m_services.clipboardText() == formulaOf(c, m_params),
                   QStringLiteral("the clipboard holds %1").arg(quote(m_services.clipboardText())));
        else
            m_copy = clone(c);
    }

    void paste(QRandomGenerator& rng)
    {
        // Any shown value may be the target, free or holding a call. Only the latter asks before
        // it is overwritten.
        const PartRef p = any(valueParts(Holding::Any), rng);
        m_description = QStringLiteral("right-click ") + describe(p) +
                        QStringLiteral(", \"Coller le contrôle\"");
        CtlIif* n = node(p.path);
        rightClick(testing::areaOf(n, p.part));
        bool yes = true;
        if (valueOf(p).call) {
            const MsgAnswer answer = yesOrNo(rng);
            expectBox(kAskPasteOver, answer);
            yes = answer == MsgAnswer::Yes;
        }
        // The copied call was told about when it was first read: its paste tells nothing.
        if (!choose(n, QStringLiteral("mnuContextuelValeur"),
                    QStringLiteral("mnuContextuelValeurColler")))
            return;
        // The value now holds a clone, so the buffer can be pasted again later.
        if (yes)
            holdCall(valueOf(p), clone(*m_copy));
    }

    // "Couper le contrôle", "Supprimer le contrôle" from a menu, or the Delete key.
    void remove(QRandomGenerator& rng, Kind kind)
    {
        // A Cut or Delete uses a menu opened at a random place of the node. DeleteKey presses
        // Delete on the node itself.
        const QString path = anyPath(rng);
        CtlIif* n = node(path);
        Call* c = at(m_tree.get(), path);
        const bool cut = kind == Kind::Cut;
        QString menuName;
        QString prefix;
        std::optional<testing::OnSurface> opener;
        if (kind == Kind::DeleteKey) {
            m_description = QStringLiteral("Delete key on ") + placeOf(path).chemin;
        } else {
            opener = menuOpener(n, *c, rng, menuName, prefix);
            m_description = QStringLiteral("right-click ") + placeOf(path).chemin + u' ' +
                            menuName.mid(13) + QStringLiteral(", ") +
                            (cut ? QStringLiteral("\"Couper le contrôle\"")
                                 : QStringLiteral("\"Supprimer le contrôle\""));
        }
        // The model's nested calls decide whether the removal must ask first.
        const bool children = nestedOf(*c, 2) || nestedOf(*c, 3);
        MsgAnswer answer = MsgAnswer::Yes;
        // Removing the master always asks. A lower node asks only if it has children.
        if (path.isEmpty() || children) {
            answer = yesOrNo(rng);
            expectBox(!path.isEmpty() ? kAskSubtree
                      : children      ? kAskMasterWithTree
                                      : kAskMasterAlone,
                      answer);
        }
        if (opener) {
            rightClick(*opener);
            if (!choose(n, menuName,
                        prefix + (cut ? QStringLiteral("Couper") : QStringLiteral("Supprimer"))))
                return;
        } else {
            pressKey(n, Qt::Key_Delete);
        }
        if (answer == MsgAnswer::No)
            return;
        // Removing the master ends the tree. The window goes back to EtatVide with an empty pane,
        // and the copy buffer goes with the master.
        if (path.isEmpty()) {
            treeGone(brelok::EtatVide, QString());
            return;
        }
        // Below the master, the parent's value holding the node goes back to its placeholder text.
        // A Cut keeps the removed subtree as the new copy buffer, and a Delete drops it.
        CallPtr removed;
        Call* parent = at(m_tree.get(), path.chopped(1));
        formula::Value& value = path.back() == u'V' ? parent->ifTrue : *parent->ifFalse;
        removed = std::move(value.call);
        holdText(value, path.back() == u'V' ? QStringLiteral("Valeur si vrai")
                                            : QStringLiteral("Valeur si faux"));
        if (cut)
            m_copy = std::move(removed);
    }

    void toggle(QRandomGenerator& rng)
    {
        const QString path = anyPath(rng);
        CtlIif* n = node(path);
        Call* c = at(m_tree.get(), path);
        // One time in four the menu is opened from the node's body, 2 pixels in from its
        // bottom-left corner, rather than from the title band. Either place must give the title
        // menu.
        const bool onBody = rng.bounded(4) == 0;
        m_description = QStringLiteral("right-click ") + placeOf(path).chemin +
                        (onBody ? QStringLiteral(" body") : QStringLiteral(" title")) +
                        QStringLiteral(", ") +
                        (c->ifFalse ? QStringLiteral("\"Supprimer l'argument\"")
                                    : QStringLiteral("\"Ajouter l'argument\""));
        if (onBody)
            rightClick(testing::pointOf(n, QPoint(2, n->height() - 2)));
        else
            rightClick(anywhereOnTitle(n, rng));
        // The item's text must say whether it adds or removes the value if false, as the model
        // holds it now.
        QAction* item = n->menu(QStringLiteral("mnuContextuelTitre"))
                            ->findChild<QAction*>(QStringLiteral("mnuContextuelTitreValSiFaux"));
        const QString itemText = (c->ifFalse ? QStringLiteral("Supprimer l'argument ")
                                             : QStringLiteral("Ajouter l'argument ")) +
                                 QStringLiteral("\"Valeur si faux\"");
        if (!expect(item && item->text() == itemText,
                    QStringLiteral("the title menu offers %1")
                        .arg(item ? quote(item->text()) : QString()))) {
            n->menu(QStringLiteral("mnuContextuelTitre"))->close();
            return;
        }
        MsgAnswer answer = MsgAnswer::Yes;
        // Removing a value if false asks only when it holds a nested call. Adding one or removing
        // plain text happens silently.
        if (nestedOf(*c, 3)) {
            answer = yesOrNo(rng);
            expectBox(kAskDropFalse, answer);
        }
        if (!choose(n, QStringLiteral("mnuContextuelTitre"),
                    QStringLiteral("mnuContextuelTitreValSiFaux")))
            return;
        if (answer == MsgAnswer::No)
            return;
        // The value if false is removed, or comes back as its placeholder text.
        if (c->ifFalse)
            c->ifFalse.reset();
        else
            c->ifFalse = formula::Value::ofText(QStringLiteral("Valeur si faux"));
    }

    // --- layout and dragging
    // ----------------------------------------------------------------------

    void arrange(QRandomGenerator& rng)
    {
        // One time in four this clicks the empty tree area instead of "Arrange". Neither may
        // change the tree or the formula.
        m_countShown = false;
        if (rng.bounded(4) == 0) {
            m_description = QStringLiteral("click the empty tree area");
            leftClick(m_window->picIntern(), QPoint(2, 2));
            return;
        }
        m_description = QStringLiteral("toolbar \"Arrange\"");
        m_window->runCommand(QStringLiteral("Arrange"));
    }

    // A node taken by its title and dropped on the tree area, or on the window.
    void drag(QRandomGenerator& rng)
    {
        // A press on the title must start exactly one scripted drag, for this node, held at the
        // point where the mouse took it.
        m_countShown = false;
        const QString path = anyPath(rng);
        CtlIif* n = node(path);
        const testing::OnSurface title = anywhereOnTitle(n, rng);
        const auto dragsBefore = m_services.drags().size();
        const QPoint wasAt(n->Left(), n->Top());
        leftClick(title);
        const auto drags = m_services.drags();
        if (!expect(drags.size() == dragsBefore + 1 && drags.last().controlName == n->Id(),
                    QStringLiteral("pressing the title of %1 started no drag").arg(n->Id())))
            return;
        // CurX and CurY are kept in twips, while the drag carries pixels. The two must agree once
        // converted.
        const QPoint grab = drags.last().grabPointPixels;
        if (!expect(grab == platform::toPixels(QPoint(n->CurX(), n->CurY())),
                    QStringLiteral("the drag holds the node at the wrong point")))
            return;
        // The drop is made by hand from the same drag data, since the scripted drag only records
        // that it started.
        const auto mime = platform::encodeControlDrag({n->Id(), grab});
        const auto dropOn = [&mime](QWidget* target, QPoint at) {
            QDragEnterEvent enter(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
            QApplication::sendEvent(target, &enter);
            QDropEvent drop(at, Qt::MoveAction, mime.get(), Qt::LeftButton, {});
            QApplication::sendEvent(target, &drop);
        };
        // The user drops the box where it stands clear of the others, or else right of them all.
        QWidget* surface = m_window->picIntern();
        QWidget* area = m_window->picContain();
        // One drop in five goes to the window instead of the tree surface.
        const bool onWindow = rng.bounded(5) == 0;
        const QPoint grabTwips(n->CurX(), n->CurY());
        // The drop point is turned into twips, and the grab offset is subtracted to get the box's
        // new top-left. The spot is clear when that box meets no other node of the surface.
        const auto clearAt = [&](QPoint onSurface) {
            const QRect box(platform::toTwips(onSurface) - grabTwips,
                            QSize(n->Width(), n->Height()));
            for (CtlIif* other : surface->findChildren<CtlIif*>(Qt::FindDirectChildrenOnly))
                if (other != n && box.intersects(QRect(other->Left(), other->Top(), other->Width(),
                                                       other->Height())))
                    return false;
            return true;
        };
        QPoint onSurface;
        bool clear = false;
        // Up to 20 random points are tried, taken within the surface or the area and mapped to
        // surface coordinates.
        for (int tries = 0; tries < 20 && !clear; ++tries) {
            QWidget* within = onWindow ? area : surface;
            const QPoint at(int(rng.bounded(qMax(1, within->width()))),
                            int(rng.bounded(qMax(1, within->height()))));
            onSurface = surface->mapFrom(within, at);
            clear = clearAt(onSurface);
        }
        // With no clear spot, x is moved to 250 twips past the rightest box's right edge, plus the
        // grab offset. The division rounds up to a whole pixel so the box lands at or past that
        // edge. y is kept from the last try.
        if (!clear) {
            int right = 0;
            for (CtlIif* other : surface->findChildren<CtlIif*>(Qt::FindDirectChildrenOnly))
                right = qMax(right, other->Left() + other->Width());
            const int twips = right + 250 + grabTwips.x();
            onSurface.setX((twips + platform::kTwipsPerPixel - 1) / platform::kTwipsPerPixel);
        }
        if (!onWindow) {
            const QPoint at = onSurface;
            m_description =
                QStringLiteral("drag %1 by its title, drop on the tree area at (%2, %3)")
                    .arg(placeOf(path).chemin)
                    .arg(at.x())
                    .arg(at.y());
            // The node must stand on the dropped twips. It may also keep its old twips if those
            // show on the same pixel as the drop.
            dropOn(surface, at);
            // Dropped on the pixel where it is shown, a box stays on its own twips.
            const QPoint dropped = platform::toTwips(at) - grabTwips;
            const QPoint now(n->Left(), n->Top());
            expect(now == dropped ||
                       (now == wasAt && platform::toPixels(now) == platform::toPixels(dropped)),
                   QStringLiteral("the dropped node is not where it was dropped"));
        } else {
            const QPoint at = surface->mapTo(m_window.get(), onSurface);
            m_description = QStringLiteral("drag %1 by its title, drop on the window at (%2, %3)")
                                .arg(placeOf(path).chemin)
                                .arg(at.x())
                                .arg(at.y());
            // For a drop on the window, the grab point of the node must end up exactly under the
            // mouse, in window pixels.
            dropOn(m_window.get(), at);
            expect(n->mapTo(m_window.get(), QPoint(0, 0)) + platform::toPixels(grabTwips) == at,
                   QStringLiteral("the dropped node is not under the mouse"));
        }
    }

    // --- what the tree decides
    // ------------------------------------------------------------------------

    // "Simulation", then clicks on conditions with a look at the result after each, sometimes the
    // mark menu, then F5 again: the tree looks as it did and nothing in it changed.
    void simulate(QRandomGenerator& rng)
    {
        // The box image is taken before simulating, since after the second "Simulation" the tree
        // must look exactly as it did.
        m_countShown = false;
        m_description = QStringLiteral("\"Simulation\", then");
        const QImage before = m_window->picContain()->grab().toImage();
        clickButton(QStringLiteral("Simulation"));
        // The call index drawn here also indexes pathsOf, which assumes that both list the calls
        // in the same order.
        const auto calls = formula::listCalls(*m_tree);
        formula::Marks marks;
        const QStringList paths = pathsOf(*m_tree);
        const int clicks = 1 + int(rng.bounded(4));
        for (int i = 0; i < clicks && m_error.isEmpty(); ++i) {
            const int call = int(rng.bounded(int(calls.size())));
            CtlIif* n = node(paths[call]);
            // Marks are kept by condition key, so two calls with the same condition text share one
            // mark in the model.
            const QString key = formula::conditionKey(calls[size_t(call)].call->condition.text);
            // One time in four a mark is set from the menu. Otherwise a click moves the condition
            // to nextMark of its current mark, starting from Unknown.
            if (rng.bounded(4) == 0) {
                const auto mark = formula::Mark(rng.bounded(3));
                static const char16_t* const names[] = {u"Inconnue", u"Vraie", u"Fausse"};
                m_description += QStringLiteral(" menu %1 of %2")
                                     .arg(QString::fromUtf16(names[int(mark)]), paths[call]);
                testing::click(testing::areaOf(n, 1), Qt::RightButton);
                QMenu* menu = m_window->markMenu();
                if (!expect(menu && menu->isVisible(), QStringLiteral("no mark menu")))
                    break;
                menu->close();
                menu->findChild<QAction*>(u"mnuSimulation" + QString::fromUtf16(names[int(mark)]))
                    ->trigger();
                marks.insert(key, mark);
            } else {
                m_description += QStringLiteral(" click the condition of %1").arg(paths[call]);
                leftClick(testing::areaOf(n, 1));
                marks.insert(key, formula::nextMark(marks.value(key, formula::Mark::Unknown)));
            }
            // The status must give the one resulting value when the marks decide one call.
            // Otherwise it gives the number of values still possible.
            const formula::Simulation sim = formula::simulate(calls, marks, m_params.quoteChar());
            const QString status = sim.resultCall >= 0
                                       ? u"Résultat : " + formula::resultText(calls, sim)
                                       : QStringLiteral("%1 valeurs possibles").arg(sim.possible);
            expect(m_window->meEtat() == brelok::EtatArbre,
                   QStringLiteral("a click on a condition began an edit while simulating"));
            expect(m_window->simulationPanel()->text() == status,
                   QStringLiteral("the simulation says %1, expected %2")
                       .arg(quote(m_window->simulationPanel()->text()), quote(status)));
        }
        m_description += QStringLiteral(", \"Simulation\"");
        clickButton(QStringLiteral("Simulation"));
        expect(m_window->picContain()->grab().toImage() == before,
               QStringLiteral("the tree does not look as it did before the simulation"));
    }

    // "Vérifications" shows or hides the panel; a click on a row selects its box.
    void checksPanel(QRandomGenerator& rng)
    {
        // The panel may be hidden after this click, or have no rows. Only then does the step end
        // at the click.
        m_countShown = false;
        m_description = QStringLiteral("\"Vérifications\"");
        clickButton(QStringLiteral("Verifications"));
        brelok::ChecksPanel* panel = m_window->checksPanel();
        QTreeWidget* rows = panel->list();
        if (!panel->isVisible() || rows->topLevelItemCount() == 0)
            return;
        const int row = int(rng.bounded(rows->topLevelItemCount()));
        m_description += QStringLiteral(", click row %1").arg(row + 1);
        QTreeWidgetItem* item = rows->topLevelItem(row);
        // Each row carries its call's index in UserRole. That index is also the node's position in
        // pathsOf.
        const int call = item->data(0, Qt::UserRole).toInt();
        rows->scrollToItem(item);
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->visualItemRect(item).center());
        CtlIif* n = node(pathsOf(*m_tree)[call]);
        expect(n->BackgroundPicture() == CtlIif::kPictureSelected,
               QStringLiteral("the box of the row is not selected"));
    }

    // "Exporter" as a picture or as text; the text reads back as the model's formula.
    void exportTree(QRandomGenerator& rng)
    {
        // Kind 0 writes png, 1 svg and 2 txt. The kind is also given as the save answer's second
        // field.
        m_countShown = false;
        const int kind = int(rng.bounded(3));
        static const char16_t* const names[] = {u"png", u"svg", u"txt"};
        const QString path =
            m_exports.filePath(QStringLiteral("export.") + QString::fromUtf16(names[kind]));
        m_description = QStringLiteral("\"Exporter\" as %1").arg(QString::fromUtf16(names[kind]));
        // Any older file is removed first, so that a file left by an earlier export cannot pass as
        // this one.
        QFile::remove(path);
        m_services.answerSaveFile(platform::SaveAnswer{path, kind});
        clickButton(QStringLiteral("Exporter"));
        QFile file(path);
        if (!expect(file.open(QIODevice::ReadOnly) && file.size() > 0,
                    QStringLiteral("the export wrote nothing")))
            return;
        if (kind != 2)
            return;
        // Only the text export is read back, with fixed answers of false and with line breaks
        // turned back into CR LF. It must give the model's formula.
        formula::FixedAnswers no(false);
        const auto back = formula::read(
            QString::fromUtf8(file.readAll()).replace(u'\n', QStringLiteral("\r\n")), m_params, no);
        expect(back.call() && formula::sameFormula(*back.call(), *m_tree),
               QStringLiteral("the exported text reads otherwise"));
    }

    // Ctrl+F and a piece of some part's text: the bar counts the parts that hold it, in any
    // case; Enter goes round them with each box selected; Escape closes the bar.
    void findInTree(QRandomGenerator& rng)
    {
        // The searched texts are conditions and free values. A value holding a call is not
        // searched as text.
        m_countShown = false;
        const auto calls = formula::listCalls(*m_tree);
        QStringList texts;
        for (const auto& place : calls) {
            texts << place.call->condition.text;
            if (!place.call->ifTrue.call)
                texts << place.call->ifTrue.text;
            if (place.call->ifFalse && !place.call->ifFalse->call)
                texts << place.call->ifFalse->text;
        }
        QString needle = any(texts, rng);
        if (needle.isEmpty())
            return;
        // A random slice of one text, upper-cased to check that the search ignores case. "total",
        // from 2 with length 3, gives "TAL".
        const qsizetype from = rng.bounded(int(needle.size()));
        needle = needle.mid(from, 1 + rng.bounded(int(needle.size() - from))).toUpper();
        m_description = QStringLiteral("Ctrl+F %1").arg(quote(needle));
        // Parts are counted, not occurrences, so a text holding the needle twice counts once. The
        // needle comes from one of the texts, so the count is at least 1.
        int count = 0;
        for (const QString& text : texts)
            count += text.contains(needle, Qt::CaseInsensitive) ? 1 : 0;
        QApplication::setActiveWindow(m_window.get());
        QTest::keyClick(m_window.get(), Qt::Key_F, Qt::ControlModifier);
        QLineEdit* field = m_window->findBar()->field();
        if (!expect(m_window->findBar()->isVisible() && field->hasFocus(),
                    QStringLiteral("Ctrl+F opened no find bar")))
            return;
        field->selectAll();
        QTest::keyClicks(field, needle);
        const int steps = int(rng.bounded(4));
        for (int i = 0; i <= steps && m_error.isEmpty(); ++i) {
            if (i > 0)
                QTest::keyClick(field, Qt::Key_Return);
            // Enter moves round the matches. With 2 matches, the status after 0 to 3 presses is "1
            // / 2", "2 / 2", "1 / 2", "2 / 2".
            const int current = (i % qMax(1, count)) + 1;
            expect(m_window->findBar()->status() ==
                       QStringLiteral("%1 / %2").arg(current).arg(count),
                   QStringLiteral("the find bar says %1 for %2 matches")
                       .arg(m_window->findBar()->status())
                       .arg(count));
            // With no current match there is no box to check, so the loop ends.
            if (m_window->find().current() < 0)
                break;
            const int call = m_window->find().matches()[size_t(current - 1)].call;
            expect(node(pathsOf(*m_tree)[call])->BackgroundPicture() == CtlIif::kPictureSelected,
                   QStringLiteral("the box of the match is not selected"));
        }
        m_description += QStringLiteral(", Enter ×%1, Escape").arg(steps);
        QTest::keyClick(field, Qt::Key_Escape);
        expect(!m_window->findBar()->isVisible(), QStringLiteral("Escape left the find bar"));
    }

    // Ctrl+Z pressed 1 to 3 times, then Ctrl+Y as often: between them the window holds some
    // earlier state whole; after them, the model's, with every box where it stood.
    void undoRedo(QRandomGenerator& rng)
    {
        // The tree does not change, so the status need not show a count. Between the keys, only
        // the consistency of each earlier state is checked; after them, everything.
        m_countShown = false;
        const int times = 1 + int(rng.bounded(3));
        m_description = QStringLiteral("Ctrl+Z ×%1, Ctrl+Y ×%1").arg(times);
        // Beyond the steps there are, the keys do nothing: "Défaire" and "Refaire" are greyed.
        QHash<QString, QPoint> before;
        for (const QString& path : pathsOf(*m_tree))
            before.insert(path, QPoint(node(path)->Left(), node(path)->Top()));
        QApplication::setActiveWindow(m_window.get());
        for (int i = 0; i < times && m_error.isEmpty(); ++i) {
            QTest::keyClick(m_window.get(), Qt::Key_Z, Qt::ControlModifier);
            QCoreApplication::processEvents();
            flushDeletions();
            CtlIif* master = m_window->miifMaster();
            // After each Ctrl+Z, no boxes may overlap. With a tree, the pane must be locked and
            // show its rebuilt formula. Without one, there may be no boxes and the pane must be
            // open.
            const QString overlap = overlaps();
            expect(overlap.isEmpty(), QStringLiteral("after Ctrl+Z ") + overlap);
            if (master)
                expect(pane()->isLocked() && pane()->toPlainText() ==
                                                 master->ReconsTexte().replace(
                                                     QStringLiteral("\r\n"), QStringLiteral("\n")),
                       QStringLiteral("after Ctrl+Z the pane and the tree differ"));
            else
                expect(!pane()->isLocked() && m_window->findChildren<CtlIif*>().isEmpty(),
                       QStringLiteral("after Ctrl+Z without a tree, boxes or a locked pane"));
        }
        for (int i = 0; i < times && m_error.isEmpty(); ++i) {
            QTest::keyClick(m_window.get(), Qt::Key_Y, Qt::ControlModifier);
            QCoreApplication::processEvents();
            flushDeletions();
        }
        if (!m_error.isEmpty())
            return;
        // After the redos, every box that stood before must be back at its twips.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            CtlIif* n = node(it.key());
            if (!expect(
                    n && QPoint(n->Left(), n->Top()) == it.value(),
                    QStringLiteral("after Ctrl+Y the box %1 is not where it stood").arg(it.key())))
                return;
        }
    }

    // A zoom with the keys or the wheel: every box stands at its twips scaled, the lines stay
    // as they are, and Ctrl+0 brings everything back to 100 %.
    void zoom(QRandomGenerator& rng)
    {
        // The line strokes are saved before zooming, because zooming must not change them.
        m_countShown = false;
        QApplication::setActiveWindow(m_window.get());
        const int steps = 1 + int(rng.bounded(5));
        const bool in = rng.bounded(2) == 0;
        // Captured before the first key so the later comparison covers all the steps of the zoom.
        const auto strokes = m_window->picIntern()->strokes();
        if (rng.bounded(2) == 0) {
            m_description = QStringLiteral("Ctrl+%1 ×%2").arg(in ? u'+' : u'-').arg(steps);
            for (int i = 0; i < steps; ++i)
                QTest::keyClick(m_window.get(), in ? Qt::Key_Plus : Qt::Key_Minus,
                                Qt::ControlModifier);
        } else {
            m_description = QStringLiteral("Ctrl+wheel %1 ×%2").arg(in ? u'↑' : u'↓').arg(steps);
            QWidget* surface = m_window->picIntern();
            const QPoint at(int(rng.bounded(qMax(1, surface->width()))),
                            int(rng.bounded(qMax(1, surface->height()))));
            // One wheel event carries all the steps, 120 per notch, up for zooming in and down for
            // zooming out.
            QWheelEvent wheel(at, surface->mapToGlobal(at), QPoint(),
                              QPoint(0, (in ? 120 : -120) * steps), Qt::NoButton,
                              Qt::ControlModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(surface, &wheel);
        }
        const int percent = m_window->zoom();
        expect(in ? percent > 100 : percent < 100, QStringLiteral("the zoom is %1 %").arg(percent));
        // Each model node's widget geometry must equal its twips rectangle converted to pixels at
        // the given zoom percent.
        const auto placed = [this](int zoom) {
            for (const QString& path : pathsOf(*m_tree)) {
                CtlIif* n = node(path);
                const QRect expected =
                    platform::toPixels(QRect(n->Left(), n->Top(), n->Width(), n->Height()), zoom);
                if (!expect(n->geometry() == expected,
                            QStringLiteral("at %1 % the box %2 is not at its scaled place")
                                .arg(zoom)
                                .arg(path)))
                    return;
            }
        };
        placed(percent);
        expect(m_window->picIntern()->strokes() == strokes,
               QStringLiteral("the zoom changed the lines"));
        // Ctrl+0 must bring the zoom back to 100 % and every box back to its unscaled place.
        QTest::keyClick(m_window.get(), Qt::Key_0, Qt::ControlModifier);
        expect(m_window->zoom() == 100,
               QStringLiteral("Ctrl+0 left the zoom at %1 %").arg(m_window->zoom()));
        placed(100);
    }

    // The window's findings are those of the model, and so are the panel's rows.
    void compareFindings()
    {
        // The model's calls are checked with the window's own level limit. The window's findings
        // and the panel's rows must match them in count, order and text.
        const auto calls = formula::listCalls(*m_tree);
        const auto findings = formula::check(calls, m_params, {m_window->settings().niveauxMax});
        const auto& shown = m_window->logic().findings();
        if (!expect(shown == findings, QStringLiteral("the window finds %1 things, the model %2")
                                           .arg(shown.size())
                                           .arg(findings.size())))
            return;
        QTreeWidget* rows = m_window->checksPanel()->list();
        if (!expect(rows->topLevelItemCount() == int(findings.size()),
                    QStringLiteral("the panel has %1 rows for %2 findings")
                        .arg(rows->topLevelItemCount())
                        .arg(findings.size())))
            return;
        for (int i = 0; i < rows->topLevelItemCount(); ++i)
            expect(rows->topLevelItem(i)->text(2) == findings[size_t(i)].text,
                   QStringLiteral("row %1 of the panel says %2")
                       .arg(i + 1)
                       .arg(quote(rows->topLevelItem(i)->text(2))));
    }

    // --- checks after every step
    // ------------------------------------------------------------------

    // Every node of `root` as a node of `controls`, named, placed, filled and linked as
    // the model says, each with its rebuilt formula as Texte.
    QString compareNodes(platform::ControlCollection& controls, const Call& root)
    {
        // The first difference met is returned as a message, and an empty string means every node
        // matched.
        for (const QString& path : pathsOf(root)) {
            // at takes a non-const root, but it only reads, so the const_cast does not change the
            // tree.
            const Call& c = *at(const_cast<Call*>(&root), path);
            const Place place = placeOf(path);
            auto* n = qobject_cast<CtlIif*>(controls.find(place.id));
            if (!n)
                return QStringLiteral("no node named %1").arg(place.id);
            const auto differs = [&](const QString& what, const QString& is, const QString& model) {
                return QStringLiteral("%1: %2 is %3, expected %4")
                    .arg(place.id, what, quote(is), quote(model));
            };
            if (n->Id() != place.id)
                return differs(QStringLiteral("Id"), n->Id(), place.id);
            if (n->Chemin() != place.chemin)
                return differs(QStringLiteral("Chemin"), n->Chemin(), place.chemin);
            if (n->Titre() != place.titre)
                return differs(QStringLiteral("Titre"), n->Titre(), place.titre);
            if (n->Niveau() != place.niveau)
                return differs(QStringLiteral("Niveau"), QString::number(n->Niveau()),
                               QString::number(place.niveau));
            if (n->ParentId() != place.parentId)
                return differs(QStringLiteral("ParentId"), n->ParentId(), place.parentId);
            if (n->MasterId() != kMaster)
                return differs(QStringLiteral("MasterId"), n->MasterId(), kMaster);
            if (n->ParentPart() != place.parentPart)
                return differs(QStringLiteral("ParentPart"), QString::number(n->ParentPart()),
                               QString::number(place.parentPart));
            if (n->Erreur())
                return place.id + QStringLiteral(": Erreur is set");
            if (n->Edition())
                return place.id + QStringLiteral(": still in edit");
            if (n->Caption(1) != c.condition.text)
                return differs(QStringLiteral("the condition"), n->Caption(1), c.condition.text);
            const Call* v = nestedOf(c, 2);
            const Call* f = nestedOf(c, 3);
            auto* childV = qobject_cast<CtlIif*>(controls.find(place.id + u'V'));
            auto* childF = qobject_cast<CtlIif*>(controls.find(place.id + u'F'));
            // The true link must point to the child named id+"V" exactly when the model nests a
            // call there. A child of that name existing without the nested call also fails.
            if (n->extVrai() != (v ? childV : nullptr) || (!v && childV))
                return place.id + QStringLiteral(": the value if true is not linked as expected");
            if (n->extFaux() != (f ? childF : nullptr) || (!f && childF))
                return place.id + QStringLiteral(": the value if false is not linked as expected");
            const QString vrai = v ? formulaOf(*v, m_params) : c.ifTrue.text;
            if (n->Caption(2) != vrai)
                return differs(QStringLiteral("the value if true"), n->Caption(2), vrai);
            if (n->TypeVrai() != (v ? ETpValIif : ETpValString))
                return differs(QStringLiteral("TypeVrai"), QString::number(n->TypeVrai()),
                               QString::number(v ? ETpValIif : ETpValString));
            // The label of the value if false must be shown exactly when the model has one.
            if (n->partLabel(3)->isHidden() == bool(c.ifFalse))
                return place.id + (c.ifFalse ? QStringLiteral(": the value if false is hidden")
                                             : QStringLiteral(": the value if false is shown"));
            const QString faux = f           ? formulaOf(*f, m_params)
                                 : c.ifFalse ? c.ifFalse->text
                                             : QString();
            if (n->Caption(3) != faux)
                return differs(QStringLiteral("the value if false"), n->Caption(3), faux);
            // With a nested false call the type must be Iif. Without one, any type but Iif or Err
            // is accepted, since the value may be absent.
            if (f ? n->TypeFaux() != ETpValIif
                  : (n->TypeFaux() == ETpValIif || n->TypeFaux() == ETpValErr))
                return differs(QStringLiteral("TypeFaux"), QString::number(n->TypeFaux()),
                               f ? QStringLiteral("Iif") : QStringLiteral("text"));
            if (n->Texte() != formulaOf(c, m_params))
                return differs(QStringLiteral("Texte"), n->Texte(), formulaOf(c, m_params));
        }
        return {};
    }

    // The shown boxes that stand on each other, named; empty when none does.
    QString overlaps() const
    {
        // Only direct, shown children of the tree surface are compared, pairwise in twips. The
        // first overlapping pair found is named.
        QList<CtlIif*> shown;
        for (CtlIif* n : m_window->picIntern()->findChildren<CtlIif*>(Qt::FindDirectChildrenOnly))
            if (!n->isHidden())
                shown << n;
        const auto box = [](const CtlIif* n) {
            return QRect(n->Left(), n->Top(), n->Width(), n->Height());
        };
        for (qsizetype i = 0; i < shown.size(); ++i)
            for (qsizetype j = i + 1; j < shown.size(); ++j)
                if (box(shown[i]).intersects(box(shown[j])))
                    return QStringLiteral("the box %1 at (%2, %3) stands on %4 at (%5, %6)")
                        .arg(shown[i]->Id())
                        .arg(shown[i]->Left())
                        .arg(shown[i]->Top())
                        .arg(shown[j]->Id())
                        .arg(shown[j]->Left())
                        .arg(shown[j]->Top());
        return {};
    }

    // A shown box the surface does not draw where its twips put it at the current zoom, named;
    // empty when every box in view is drawn in place. The surface is looked at as the tree area
    // shows it: the light corner of each box's frame and its dark corner stand at the corners
    // of the box's twips scaled, from the surface's origin.
    QString misdrawnBox() const
    {
        platform::PictureBox* surface = m_window->picIntern();
        // Only the part of the surface that the scrolled tree area shows is grabbed, so boxes out
        // of view are skipped corner by corner.
        const QRect inView =
            QRect(-surface->pos(), m_window->picContain()->size()) & surface->rect();
        const QImage drawn = surface->grab(inView).toImage();
        const int zoom = m_window->zoom();
        for (CtlIif* n : surface->findChildren<CtlIif*>(Qt::FindDirectChildrenOnly)) {
            if (n->isHidden())
                continue;
            const QRect box =
                platform::toPixels(QRect(n->Left(), n->Top(), n->Width(), n->Height()), zoom)
                    .translated(surface->origin());
            // A box drawn in place has its frame's light colour at its top-left corner and its
            // dark colour at its bottom-right, at the zoomed twips offset by the surface's origin.
            for (const auto& [corner, frame] : {std::pair{box.topLeft(), QColor(255, 255, 255)},
                                                std::pair{box.bottomRight(), QColor(64, 64, 64)}}) {
                if (!inView.contains(corner))
                    continue;
                const QColor seen = drawn.pixelColor(corner - inView.topLeft());
                if (seen != frame)
                    return QStringLiteral("at %1 % the box %2 is not drawn at (%3, %4): %5 there")
                        .arg(zoom)
                        .arg(n->Id())
                        .arg(corner.x())
                        .arg(corner.y())
                        .arg(seen.name());
            }
        }
        return {};
    }

    // Node names are taken from the control collection. Widgets are found separately, so a control
    // without a widget, or the reverse, is caught.
    void checkAll()
    {
        platform::ControlCollection& controls = m_window->controls();
        QStringList nodeNames;
        for (const QString& name : controls.names()) {
            if (qobject_cast<CtlIif*>(controls.find(name)))
                nodeNames << name;
        }
        const auto widgets = m_window->findChildren<CtlIif*>();
        // Without a tree: no master, the startup hint in the status, no nodes or node widgets, the
        // expected state, and an open pane holding what the model expects.
        if (!m_tree) {
            expect(!m_window->miifMaster(), QStringLiteral("a master is left without a tree"));
            expect(m_window->panelText(5) == brelok::kStartupHint,
                   QStringLiteral("without a tree the status shows %1")
                       .arg(quote(m_window->panelText(5))));
            expect(nodeNames.isEmpty(),
                   QStringLiteral("nodes left without a tree: %1").arg(nodeNames.join(u' ')));
            expect(widgets.isEmpty(), QStringLiteral("%1 node widgets left").arg(widgets.size()));
            expect(m_window->meEtat() == m_etat,
                   QStringLiteral("state %1, expected %2").arg(m_window->meEtat()).arg(m_etat));
            expect(!pane()->isLocked(), QStringLiteral("the pane is locked without a tree"));
            expect(pane()->toPlainText() == m_paneText,
                   QStringLiteral("the pane holds %1, expected %2")
                       .arg(quote(pane()->toPlainText()), quote(m_paneText)));
            return;
        }
        CtlIif* master = m_window->miifMaster();
        if (!expect(master && master == node(QString()), QStringLiteral("no master")))
            return;
        // The master must carry the function, separator and quote stored in the settings.
        // Otherwise the formula could not match the model's.
        if (!expect(master->NomFonction() == m_params.function &&
                        master->SepArg() == m_params.separator &&
                        master->Citation() == m_params.quote,
                    QStringLiteral("the master does not have the parameters of the settings")))
            return;
        const QString text = formulaOf(*m_tree, m_params);
        // The statistics are updated before the checks that follow, so a failing step still counts
        // its tree.
        g_stats.largestTree = std::max(g_stats.largestTree, nodeCount());
        g_stats.deepestTree = std::max(g_stats.deepestTree, depthOf(*m_tree));
        if (!expect(m_window->meEtat() == brelok::EtatArbre && pane()->isLocked(),
                    QStringLiteral("state %1 with a tree, the pane %2")
                        .arg(m_window->meEtat())
                        .arg(pane()->isLocked() ? QStringLiteral("locked")
                                                : QStringLiteral("editable"))))
            return;
        if (!expect(pane()->toPlainText() == text,
                    QStringLiteral("the pane shows\n    %1\n  the model's formula is\n    %2")
                        .arg(quote(pane()->toPlainText()), quote(text))))
            return;
        // No edit may be open or pending when a step ends with a tree.
        if (!expect(!master->CtlIsDirty() && !master->EditEnCours(),
                    QStringLiteral("an edit is still open")))
            return;
        const QString nodes = compareNodes(controls, *m_tree);
        if (!expect(nodes.isEmpty(), QStringLiteral("in the window, ") + nodes))
            return;
        compareFindings();
        if (const QString overlap = overlaps(); !expect(overlap.isEmpty(), overlap))
            return;
        if (const QString drawn = misdrawnBox(); !expect(drawn.isEmpty(), drawn))
            return;
        // After every change the status counts the tree; a count it shows is never stale.
        const QString count = nodeCount() == 1 ? QStringLiteral("Fonction : 1")
                                               : QStringLiteral("Fonctions : %1, Niveaux : %2")
                                                     .arg(nodeCount())
                                                     .arg(depthOf(*m_tree));
        // The status may show no count after a step that does not count, but it must never show a
        // count that differs from the model's.
        const QString status = m_window->panelText(5);
        if (!expect(status == count || (!m_countShown && !status.startsWith(u"Fonction")),
                    QStringLiteral("the status shows %1 for a tree of %2")
                        .arg(quote(status), quote(count))))
            return;
        // The master's rebuilt text must be the model's formula exactly, just as the pane's is.
        if (!expect(master->ReconsTexte() == text,
                    QStringLiteral("ReconsTexte gives %1").arg(quote(master->ReconsTexte()))))
            return;

        // The nodes that exist are those of the tree, and the tree knows their number.
        QStringList expected;
        for (const QString& path : pathsOf(*m_tree))
            expected << kMaster + path;
        // Both lists are sorted so that only the set of names matters, not the order the
        // collection keeps them in.
        expected.sort();
        nodeNames.sort();
        if (!expect(nodeNames == expected,
                    QStringLiteral("the window's nodes are %1, the tree's %2")
                        .arg(nodeNames.join(u' '), expected.join(u' '))))
            return;
        if (!expect(widgets.size() == expected.size(),
                    QStringLiteral("%1 node widgets for %2 nodes")
                        .arg(widgets.size())
                        .arg(expected.size())))
            return;
        // GetInfo fills the node count and the number of levels, which must match GetNbIif and the
        // model's size and depth.
        qint16 nombre = 0;
        qint16 niveaux = 0;
        master->GetInfo(nombre, niveaux);
        if (!expect(
                master->GetNbIif() == expected.size() && nombre == expected.size() &&
                    niveaux == depthOf(*m_tree),
                QStringLiteral("GetNbIif %1, GetInfo %2 nodes on %3 levels; the tree has %4 on %5")
                    .arg(master->GetNbIif())
                    .arg(nombre)
                    .arg(niveaux)
                    .arg(expected.size())
                    .arg(depthOf(*m_tree))))
            return;

        // One line per link after a redraw on a clean surface, and the same lines were
        // there before it.
        platform::PictureBox* surface = m_window->picIntern();
        // The lines shown before are kept. The surface is then cleared and the links redrawn, so
        // that the lines can be compared both freshly drawn and as they stood.
        const QList<platform::Stroke> shownLines = surface->strokes();
        surface->clearDrawing();
        master->Reline();
        QSet<platform::Stroke> links;
        QStringList linkNames; // a link drawn over another one is named with both
        QHash<platform::Stroke, QString> linkOf;
        for (const QString& path : pathsOf(*m_tree)) {
            const Call* c = at(m_tree.get(), path);
            CtlIif* parent = node(path);
            for (const auto& [side, part] :
                 {std::pair{u'V', ESelectedPartVrai}, std::pair{u'F', ESelectedPartFaux}}) {
                if (!nestedOf(*c, side == u'V' ? 2 : 3))
                    continue;
                CtlIif* child = node(path + QChar(side));
                const PointAncr from = parent->RefPointAncr(part);
                const PointAncr to = child->RefPointAncr(ESelectedPartCond);
                // One stroke per link is expected, from the parent's anchor for the linking value
                // to the child's condition anchor.
                const platform::Stroke line{QPoint(from.X, from.Y), QPoint(to.X, to.Y), 4, 0};
                const QString name = QStringLiteral("%1 (%2, %3) to %4 (%5, %6)")
                                         .arg(parent->Id())
                                         .arg(parent->Left())
                                         .arg(parent->Top())
                                         .arg(child->Id())
                                         .arg(child->Left())
                                         .arg(child->Top());
                // Two links mapping to the same stroke are named together, since a set would
                // otherwise merge them without a trace.
                if (linkOf.contains(line))
                    linkNames << linkOf[line] + QStringLiteral(" and ") + name +
                                     QStringLiteral(" are the same line");
                linkOf.insert(line, name);
                links.insert(line);
            }
        }
        const QList<platform::Stroke> strokes = surface->strokes();
        const QSet<platform::Stroke> drawn(strokes.begin(), strokes.end());
        // Two links drawn as one line would be two boxes standing on each other.
        if (!expect(strokes.size() == links.size() && drawn == links,
                    QStringLiteral("%1 lines drawn for %2 links%3")
                        .arg(strokes.size())
                        .arg(expected.size() - 1)
                        .arg(linkNames.isEmpty() ? QString()
                                                 : QStringLiteral(": ") + linkNames.join(u"; "))))
            return;
        // The lines drawn before the redraw must be the same set as the links, so a stale or
        // missing line from an earlier step is caught too.
        if (!expect(QSet<platform::Stroke>(shownLines.begin(), shownLines.end()) == links,
                    QStringLiteral("the window shows %1 lines for %2 links before a redraw")
                        .arg(shownLines.size())
                        .arg(expected.size() - 1)))
            return;

        // The formula is read into a separate form last, so that a slower second build runs only
        // when everything else agreed.
        reparse(text, master);
    }

    // The formula, built again in another form, gives the same tree.
    void reparse(const QString& text, CtlIif* shown)
    {
        platform::ControlCollection& controls = m_reparseForm->controls();
        // The count of boxes shown so far in the second form. Only the boxes this build shows are
        // compared with the notices.
        const auto boxes = m_reparseServices.shown().size();
        auto* master =
            qobject_cast<CtlIif*>(controls.add(morvane::kClassId, kMaster, m_reparseSurface));
        if (!expect(master, QStringLiteral("no second master")))
            return;
        master->setNiveau(1);
        master->Move(3000, 1000);
        master->setVisible(true);
        // The second master takes its parameters from the window's master, continuation marker
        // included, so that both read the formula the same way.
        master->LetParams(shown->NomFonction(), shown->SepArg(), shown->SautLigne(),
                          shown->Citation());
        master->setTexte(text);
        QStringList shownAgain;
        for (qsizetype i = boxes; i < m_reparseServices.shown().size(); ++i)
            shownAgain << m_reparseServices.shown().at(i).text;
        // Each check runs only if the one before passed. Nodes and counts are compared only when
        // the tree was built and rebuilds the same text.
        if (expect(shownAgain == noticeBox(*m_tree),
                   QStringLiteral("building the formula again shows %1")
                       .arg(quote(shownAgain.join(u"\n")))) &&
            expect(controls.find(kMaster) == master,
                   QStringLiteral("the formula builds no tree")) &&
            expect(master->ReconsTexte() == text, QStringLiteral("the formula built again gives %1")
                                                      .arg(quote(master->ReconsTexte())))) {
            const QString nodes = compareNodes(controls, *m_tree);
            expect(nodes.isEmpty(),
                   QStringLiteral("in the tree built again from the formula, ") + nodes);
            expect(master->GetNbIif() == nodeCount(),
                   QStringLiteral("the tree built again has %1 nodes").arg(master->GetNbIif()));
        }
        // The second tree is removed if it was built, its lines cleared, and deletions run, so the
        // next reparse starts from an empty form.
        if (controls.find(kMaster))
            master->RemoveAll();
        m_reparseSurface->clearDrawing();
        flushDeletions();
    }

    Params m_params;
    // Receives the files the "Exporter" step writes, and is removed with the Driver.
    QTemporaryDir m_exports;
    ScriptedServices m_services;
    std::unique_ptr<brelok::frmIif> m_window;
    bool m_exposed = false;
    // Separate from the window's services, so boxes shown while building again are counted apart
    // from the window's dialogue.
    ScriptedServices m_reparseServices;
    std::unique_ptr<platform::Form> m_reparseForm;
    platform::PictureBox* m_reparseSurface = nullptr;

    // the model
    CallPtr m_tree;
    CallPtr m_copy; // the copy buffer of the master
    EEtat m_etat = brelok::EtatVide;
    QString m_paneText; // while there is no tree
    // Grows with each expected beep over the episode, because the services' beep count is compared
    // whole, not per step.
    int m_expectedBeeps = 0;
    // Drawn by build even for typed text. enterText reads it only for pasted text.
    bool m_pasteFromMenu = false;

    // the step under way
    QString m_error;
    QString m_description;
    QStringList m_expectedBoxes;
    int m_boxesBefore = 0;
    bool m_countShown = true; // the step changes the tree, or ends an edit: the status counts
};

// The handler that was installed before quietHandler, restored when QuietOutput goes.
QtMessageHandler g_previousHandler = nullptr;

// The offscreen platform says, for every popup menu, that it cannot grab the
// keyboard nor raise a window; thousands of menus would bury the real output.
void quietHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only messages that start with this prefix are dropped. Everything else goes on to the
    // previous handler, if there was one.
    if (message.startsWith(u"This plugin does not support"))
        return;
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

// Installs quietHandler for the lifetime of the object.
struct QuietOutput
{
    // Not copyable, since a copy would restore the handler twice.
    QuietOutput() { g_previousHandler = qInstallMessageHandler(quietHandler); }
    ~QuietOutput() { qInstallMessageHandler(g_previousHandler); }
    QuietOutput(const QuietOutput&) = delete;
    QuietOutput& operator=(const QuietOutput&) = delete;
};

struct Outcome
{
    // -1 when every step agreed. Otherwise the zero-based index of the step that failed.
    int failedAt = -1; // index of the failing step, -1 when all passed
    QString message;
    QStringList steps; // what each step did, up to the failing one
};

// Each call builds a fresh Driver and window, so shortening replays start from the same empty
// state as the run did.
Outcome runOps(const std::vector<Op>& ops, const Params& params)
{
    Outcome out;
    Driver driver(params);
    for (size_t i = 0; i < ops.size(); ++i) {
        QString description;
        const QString problem = driver.step(ops[i], description);
        out.steps << description;
        if (!problem.isEmpty()) {
            out.failedAt = int(i);
            out.message = problem;
            break;
        }
    }
    return out;
}

// The shortest failing prefix, then as many single steps and runs of steps left
// out as still fail, within a budget of replayed steps.
std::vector<Op> shorten(std::vector<Op> ops, int failedAt, const Params& params)
{
    // The ops after the failing one cannot matter, so they go first. Chunks of half the length,
    // then a quarter, and so on are then cut out wherever the rest still fails.
    ops.resize(size_t(failedAt + 1));
    // Each replay costs its number of steps, and shortening stops once the budget is spent,
    // keeping what it has.
    long budget = kSanitized ? 4000 : 30000;
    // For 9 ops the chunks are 4, 2 and then 1.
    for (size_t chunk = std::max<size_t>(1, ops.size() / 2); chunk >= 1 && budget > 0; chunk /= 2) {
        for (size_t start = 0; start + chunk <= ops.size() && ops.size() > 1 && budget > 0;) {
            std::vector<Op> candidate = ops;
            // A candidate that still fails, at any step and with any message, replaces the
            // sequence, cut after its own failing step. The same start is then tried again.
            // Otherwise the chunk stays, and start moves past it.
            candidate.erase(candidate.begin() + long(start),
                            candidate.begin() + long(start + chunk));
            budget -= long(candidate.size());
            const Outcome o = runOps(candidate, params);
            if (o.failedAt >= 0) {
                candidate.resize(size_t(o.failedAt + 1));
                ops = candidate;
            } else {
                start += chunk;
            }
        }
        // The single-step pass is the last one.
        if (chunk == 1)
            break;
    }
    return ops;
}

struct Settings
{
    quint32 seed = kDefaultSeed;
    int steps = 0;
    // The number of steps that run in one window before a new Driver is built.
    int episode = 100;
    QString replay;
};

Settings settingsFromEnvironment(int defaultSteps, int defaultEpisode)
{
    Settings s;
    if (qEnvironmentVariableIsSet("BRELOK_SOAK_SEED"))
        s.seed = qEnvironmentVariable("BRELOK_SOAK_SEED").toUInt();
    s.steps = qEnvironmentVariableIsSet("BRELOK_SOAK_STEPS")
                  ? qEnvironmentVariableIntValue("BRELOK_SOAK_STEPS")
                  : defaultSteps;
    // At least 1, so that the episode loop in soak always advances.
    s.episode = qEnvironmentVariableIsSet("BRELOK_SOAK_EPISODE")
                    ? qMax(1, qEnvironmentVariableIntValue("BRELOK_SOAK_EPISODE"))
                    : defaultEpisode;
    // Empty when the variable is unset, which means a random run.
    s.replay = qEnvironmentVariable("BRELOK_SOAK_REPLAY");
    return s;
}

// Runs the soak; an empty string when every step agreed with the model,
// otherwise the report of the failure.
QString soak(const Settings& s, int& stepsRun)
{
    stepsRun = 0;
    std::vector<std::vector<Op>> episodes;
    std::vector<quint32> seeds;
    if (!s.replay.isEmpty()) {
        episodes.push_back(decode(s.replay));
        seeds.push_back(s.seed);
    } else {
        // With 250 steps in episodes of 100, there are three episodes of 100, 100 and 50 steps,
        // seeded s, s+1 and s+2.
        for (int done = 0, e = 0; done < s.steps; done += s.episode, ++e) {
            seeds.push_back(s.seed + quint32(e));
            episodes.push_back(randomOps(seeds.back(), qMin(s.episode, s.steps - done)));
        }
    }
    for (size_t e = 0; e < episodes.size(); ++e) {
        const Params params = paramsFor(seeds[e]);
        const Outcome outcome = runOps(episodes[e], params);
        // A failing episode counts its steps up to and including the failing one.
        stepsRun += outcome.failedAt >= 0 ? outcome.failedAt + 1 : int(episodes[e].size());
        if (outcome.failedAt < 0)
            continue;
        // The shortest sequence found is run once more to get its step list and message for the
        // report.
        const std::vector<Op> shortest = shorten(episodes[e], outcome.failedAt, params);
        const Outcome again = runOps(shortest, params);
        QString report =
            QStringLiteral("soak failed at step %1 of episode seed %2 "
                           "(BRELOK_SOAK_SEED=%2 BRELOK_SOAK_STEPS=%3 "
                           "BRELOK_SOAK_EPISODE=%3), %4:\n  %5\n  step: %6\n")
                .arg(outcome.failedAt + 1)
                .arg(seeds[e])
                .arg(episodes[e].size())
                .arg(describe(params), outcome.message, outcome.steps.value(outcome.failedAt));
        // If the shortened sequence passes, the failure is reported with that sequence anyway, for
        // an exact replay.
        if (again.failedAt < 0) {
            report +=
                QStringLiteral("the shortened sequence no longer fails: the failure depends on "
                               "more than the steps (BRELOK_SOAK_REPLAY=%1)\n")
                    .arg(encode(shortest));
            return report;
        }
        report += QStringLiteral("shortest sequence found (%1 steps, BRELOK_SOAK_SEED=%2 "
                                 "BRELOK_SOAK_REPLAY=%3):\n")
                      .arg(again.steps.size())
                      .arg(seeds[e])
                      .arg(encode(shortest));
        for (qsizetype i = 0; i < again.steps.size(); ++i)
            report += QStringLiteral("  %1. %2\n").arg(i + 1).arg(again.steps[i]);
        report += QStringLiteral("  fails with: ") + again.message + u'\n';
        return report;
    }
    return {};
}

} // namespace soak

class TestSoak : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void generatedFormulasBuildBack();
    void randomUse();
};

// The formulas the steps type are ones the editor reads back as written.
void TestSoak::generatedFormulasBuildBack()
{
    // The node control must be registered before the form can add one by class id.
    morvane::registerControls();
    // Each of 60 seeds writes a call up to three levels deep with continuations, using that seed's
    // parameters. Reading it must show no box and rebuild the tree's own formula.
    for (quint32 seed = 1; seed <= 60; ++seed) {
        const soak::Params params = soak::paramsFor(seed);
        QRandomGenerator rng(seed);
        soak::Words words(rng, params);
        const soak::CallPtr call = words.call(3);
        platform::testing::ScriptedServices services;
        platform::Form form(services, QStringLiteral("frmIif"));
        auto* master = qobject_cast<CtlIif*>(form.controls().add(morvane::kClassId, soak::kMaster));
        QVERIFY(master);
        master->setNiveau(1);
        master->LetParams(params.function, params.separator, QStringLiteral(" _"), params.quote);
        master->setTexte(words.write(*call, true));
        QVERIFY(services.shown().isEmpty());
        QCOMPARE(master->ReconsTexte(), soak::formulaOf(*call, params));
    }
}

void TestSoak::randomUse()
{
    // Installed for the whole run, and restored when the test returns.
    const soak::QuietOutput quiet;
    // The defaults are 1000 steps with a sanitizer and 2000 without, in episodes of 100.
    const soak::Settings s = soak::settingsFromEnvironment(soak::kSanitized ? 1000 : 2000, 100);
    if (s.replay.isEmpty())
        qInfo("soak seed %u (BRELOK_SOAK_SEED), %d steps", s.seed, s.steps);
    else
        qInfo("soak seed %u (BRELOK_SOAK_SEED), replaying BRELOK_SOAK_REPLAY", s.seed);
    QElapsedTimer timer;
    timer.start();
    int steps = 0;
    const QString report = soak::soak(s, steps);
    // The report holds the seed, the parameters and the replay string of the shortest failing
    // sequence.
    if (!report.isEmpty())
        QFAIL(qPrintable(report));
    qInfo("soak: %d steps, seed %u, ok, %lld ms", steps, s.seed, timer.elapsed());
    qInfo("%s", qPrintable(soak::g_stats.summary()));
}

#ifdef BRELOK_SOAK_BENCH
// The longer run: prints one line, exits non-zero on failure. The number of steps
// comes from the first argument or BRELOK_SOAK_STEPS.
int main(int argc, char* argv[])
{
    // The offscreen platform is used unless another one was chosen, so the longer run needs no
    // display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Fixed 96 DPI keeps the conversion between twips and pixels the same on every machine.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const soak::QuietOutput quiet;
    soak::Settings s = soak::settingsFromEnvironment(5000, 250);
    // A first argument overrides BRELOK_SOAK_STEPS. Text that is not a number gives 0 steps.
    if (argc > 1)
        s.steps = QString::fromLocal8Bit(argv[1]).toInt();
    QElapsedTimer timer;
    timer.start();
    int steps = 0;
    const QString report = soak::soak(s, steps);
    if (!report.isEmpty()) {
        std::fprintf(stderr, "%s", qPrintable(report));
        std::printf("soak: %d steps, seed %u, FAILED\n", steps, s.seed);
        return 1;
    }
    std::printf("soak: %d steps, seed %u, ok (%.1f s)\n", steps, s.seed,
                double(timer.elapsed()) / 1000);
    std::printf("  %s\n", qPrintable(soak::g_stats.summary()));
    return 0;
}
#else
#include <platform/testing/test_main.h>
// The test program's entry, used when the file is not built as the longer run.
BRELOK_TEST_MAIN(TestSoak)
#endif
#include "tst_soak.moc"
