#include "tree_check.h"

#include "fuzz_input.h"

#include "../ctliif/fixture.h"

#include <formula/reader.h>

#include <QCoreApplication>

using namespace morvane;
using namespace testing;

namespace fuzzing {

namespace {
struct Run
{
    NodeFixture fixture;
    CtlIif* master = nullptr;
};

// Builds a master from `text`, reading completely or as documented; questions are answered
// from `answers`, one bit each.
void build(Run& run, const formula::TextParams& p, const QString& text, const Input& input,
           bool complete)
{
    int asked = 0;
    run.fixture.services.setWhileBoxOpen(
        [&run, &asked, &input](const platform::MessageRequest& box) {
            if (box.buttons == platform::MsgButtons::Ok)
                run.fixture.services.answer(platform::MsgAnswer::Ok);
            else
                run.fixture.services.answer(input.yes(asked++) ? platform::MsgAnswer::Yes
                                                               : platform::MsgAnswer::No);
        });
    run.master = run.fixture.createMaster();
    run.master->LetParams(p.function, p.separator, p.continuation, p.quote);
    run.master->setLectureComplete(complete);
    run.master->setTexte(text);
}

platform::MessageRequest boxOf(const formula::Diagnosis& d)
{
    const platform::MsgIcon icon =
        d.icon == formula::Diagnosis::Icon::Question      ? platform::MsgIcon::Question
        : d.icon == formula::Diagnosis::Icon::Exclamation ? platform::MsgIcon::Exclamation
                                                          : platform::MsgIcon::Information;
    platform::MessageRequest box;
    box.text = d.text;
    box.icon = icon;
    box.helpContext = d.help;
    return box;
}

// A call in quotes is plain text to a box: it keeps no kind of its own.
formula::Value quotedAsText(formula::Value value)
{
    std::vector<formula::Value*> pending{&value};
    while (!pending.empty()) {
        formula::Value& v = *pending.back();
        pending.pop_back();
        if (v.kind == formula::Value::Kind::QuotedCall) {
            v.kind = formula::Value::Kind::Text;
            v.notice.reset();
        }
        for (formula::Value& piece : v.pieces)
            pending.push_back(&piece);
        if (formula::Call* c = v.call.get()) {
            pending.push_back(&c->condition);
            pending.push_back(&c->ifTrue);
            if (c->ifFalse)
                pending.push_back(&*c->ifFalse);
        }
    }
    return value;
}

// The tree of boxes shows what the library reads: the same calls and parts, and the
// same boxes in the same order: the questions, then the refusal, or once the tree stands
// everything else in one box.
QString compareWithLibrary(Run& run, const Input& input)
{
    BitAnswers answers(input);
    const formula::Reading reading = formula::read(
        input.text, input.params, answers, formula::Role::Master,
        run.master->LectureComplete() ? formula::Grammar::Complete : formula::Grammar::Documented);
    QStringList expected;
    for (const formula::Diagnosis& d : reading.diagnoses())
        if (d.isQuestion() || !reading.hasTree())
            expected << describeBox(boxOf(d));
    if (const std::optional<formula::Diagnosis> box = reading.oneBox())
        expected << describeBox(boxOf(*box));
    const QStringList shown = describeBoxes(run.fixture.services.shown());
    if (shown != expected)
        return QStringLiteral("the tree shows the boxes\n  %1\nthe library reads\n  %2")
            .arg(shown.join(u"\n  "), expected.join(u"\n  "));
    if (reading.hasTree() == run.master->Erreur())
        return reading.hasTree() ? QStringLiteral("the library reads a call")
                                 : QStringLiteral("the library reads no call");
    if (!reading.hasTree())
        return {};
    const formula::Value tree = run.master->LectureComplete()
                                    ? quotedAsText(run.master->toFormula())
                                    : formula::Value::ofCall(callOfTree(run.master));
    const formula::Value read =
        run.master->LectureComplete() ? quotedAsText(reading.formula) : reading.formula;
    if (!formula::sameFormula(tree, read))
        return QStringLiteral("the tree shows\n  %1\nthe library reads\n  %2")
            .arg(formula::outline(tree).join(u"\n  "),
                 formula::outline(reading.formula).join(u"\n  "));
    return {};
}

QString checkOutcome(Run& run)
{
    CtlIif* master = run.master;
    const QStringList& events = run.fixture.events;
    const bool removed = events.contains(QStringLiteral("ControlRemoved(true)"));
    if (!run.fixture.services.unscripted().isEmpty())
        return QStringLiteral("unanswered box");
    const QList<CtlIif*> nodes = subtree(master);
    const int inForm = run.fixture.form->controls().count() - 1; // picIntern aside
    if (master->Erreur() || removed) {
        if (!master->Erreur() || !removed)
            return QStringLiteral("Erreur %1 but ControlRemoved(true) %2")
                .arg(master->Erreur())
                .arg(removed);
        if (nodes.size() != 1 || inForm != 1)
            return QStringLiteral("refused, yet %1 nodes in the tree, %2 in the form")
                .arg(nodes.size())
                .arg(inForm);
        return {};
    }
    if (nodes.size() != inForm)
        return QStringLiteral("%1 nodes in the tree, %2 in the form").arg(nodes.size()).arg(inForm);
    // The count the master keeps up to date as the tree grows and loses refused calls.
    qint16 nombre = 0;
    qint16 niveaux = 0;
    master->GetInfo(nombre, niveaux);
    qint16 deepest = 0;
    for (CtlIif* node : nodes)
        deepest = qMax(deepest, node->Niveau());
    if (nombre != nodes.size() || niveaux != deepest)
        return QStringLiteral("GetInfo counts %1 nodes on %2 levels, the tree has %3 on %4")
            .arg(nombre)
            .arg(niveaux)
            .arg(nodes.size())
            .arg(deepest);
    for (CtlIif* node : nodes) {
        if (node->Erreur())
            return node->Id() + QStringLiteral(" kept with Erreur");
        if ((node->TypeVrai() == ETpValIif) != bool(node->extVrai()) ||
            (node->TypeFaux() == ETpValIif) != bool(node->extFaux()))
            return node->Id() + QStringLiteral(" types disagree with its children");
        if ((node->TypeVrai() == ETpValVide && !node->isFormulaBox()) || node->Texte().isEmpty())
            return node->Id() + QStringLiteral(" left unfilled");
        for (CtlIif* child : node->children())
            if (child->ParentId() != node->Id() || child->Niveau() != node->Niveau() + 1)
                return child->Id() + QStringLiteral(" does not name its parent");
    }
    return {};
}

// Whether the tree's text is one the parser is meant to read back as the same tree.
// Text after a call is told about, and kept: the text rebuilt from the tree tells the same.
bool onlyTrailingTextNotices(const QList<platform::MessageRequest>& boxes)
{
    for (const platform::MessageRequest& box : boxes)
        if (!box.text.startsWith(u"Du texte a été trouvé à la fin") &&
            !box.text.startsWith(u"Cet éditeur ne peut afficher l'arborescence"))
            return false;
    return true;
}

// The boxes, each as describeBox() writes it; the box about two calls in a row ends
// with the first call as read, spaces and all, which the rebuilt text writes its own
// way: that box is compared up to there.
QStringList noticesOf(const QList<platform::MessageRequest>& boxes)
{
    QStringList out = describeBoxes(boxes);
    for (QString& box : out) {
        const qsizetype cut = box.indexOf(u"en cours : \r\r");
        if (cut >= 0)
            box.truncate(cut);
    }
    return out;
}

bool roundTripApplies(Run& run, const formula::TextParams& p, const QString& rebuilt)
{
    if (!onlyTrailingTextNotices(run.fixture.services.shown()) || run.master->Erreur())
        return false;
    if (run.master->SepArg().trimmed().size() != 1)
        return false;
    if (!p.continuation.isEmpty() && rebuilt.contains(p.continuation))
        return false;
    for (CtlIif* node : subtree(run.master)) {
        if (node->TypeVrai() == ETpValErr || node->TypeFaux() == ETpValErr)
            return false;
        // An empty value if false is written as no value if false.
        if (!node->partLabel(3)->isHidden() && node->partLabel(3)->caption().isEmpty())
            return false;
    }
    return true;
}

QStringList shape(CtlIif* master)
{
    QStringList lines = describeTree(master);
    for (CtlIif* node : subtree(master))
        lines << node->Id() + u' ' + node->ParentId() + u' ' + QString::number(node->Niveau());
    return lines;
}

// Builds the tree of one reading, checks it against the library's, and builds it again from
// the text it writes.
QString checkTree(const Input& input, bool complete)
{
    const formula::TextParams& p = input.params;
    QString problem;
    {
        Run first;
        build(first, p, input.text, input, complete);
        problem = checkOutcome(first);
        if (problem.isEmpty())
            problem = compareWithLibrary(first, input);
        if (problem.isEmpty() && !first.master->Erreur()) {
            const QString rebuilt = first.master->ReconsTexte();
            if (roundTripApplies(first, p, rebuilt)) {
                Run second;
                build(second, p, rebuilt, input, complete);
                const auto shownFirst = noticesOf(first.fixture.services.shown());
                const auto shownSecond = noticesOf(second.fixture.services.shown());
                if (shownSecond != shownFirst)
                    problem = QStringLiteral("rebuilt text shows: ") + shownSecond.join(u" | ") +
                              QStringLiteral(" instead of: ") + shownFirst.join(u" | ");
                else if (second.master->ReconsTexte() != rebuilt)
                    problem = QStringLiteral("rebuilt twice differs: ") + second.master->Texte();
                else if (shape(first.master) != shape(second.master))
                    problem = QStringLiteral("trees differ after the round trip of ") + rebuilt;
            }
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return problem;
}
} // namespace

QString checkInput(const QByteArray& data)
{
    const Input input = Input::decode(data);
    if (const QString documented = checkTree(input, false); !documented.isEmpty())
        return documented;
    if (const QString complete = checkTree(input, true); !complete.isEmpty())
        return u"complete reading: " + complete;
    return {};
}

} // namespace fuzzing
