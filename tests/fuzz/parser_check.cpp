/*
 * Builds a master control from fuzzed bytes and checks the state it is left in: refused with only
 * the master left, or a full tree whose types match its children. When the first build showed only
 * notices about text after a call and has no value in error, the text the tree rebuilds is read
 * into a second master. Both must show the same boxes, rebuild the same text and give the same
 * tree shape. Each input's two runs live in one block, so both fixtures are gone before deferred
 * deletions are flushed.
 */
#include "parser_check.h"

#include "../ctliif/fixture.h"

#include <QCoreApplication>

using namespace morvane;
using namespace testing;

namespace fuzzing {

namespace {
const char* const kFunctions[] = {"Iif", "iIF", "Si", "", " Iif ", "F", "Wenn", "I f"};
const char* const kSeparators[] = {", ", ",", " ; ", ";", "", " ", "|", ";;", " , ", "(", "\""};
const char* const kMarkers[] = {" _", "", "_", "\r\n", " ", "&"};
const char* const kQuotes[] = {"\"", "'", "", "(", ",", "ab", "&", "#"};

template <size_t N> QString choose(const char* const (&options)[N], const QByteArray& data, int at)
{
    const auto byte = at < data.size() ? quint8(data[at]) : 0;
    return QString::fromUtf8(options[byte % N]);
}

// Fields in the order LetParams takes them.
struct Params
{
    QString function, separator, marker, quote;
};

// The fixture creates the master; the pointer stays null until build() runs.
struct Run
{
    NodeFixture fixture;
    CtlIif* master = nullptr;
};

// Builds a master from `text`; questions are answered from `answers`, one bit each.
void build(Run& run, const Params& p, const QString& text, quint16 answers)
{
    int asked = 0;
    run.fixture.services.setWhileBoxOpen([&run, &asked,
                                          answers](const platform::MessageRequest& box) {
        // A box with only an Ok button is answered Ok and uses no bit. Any other box takes the
        // next bit, and the 17th question reuses bit 0. With answers 0x0005, the first and third
        // questions get Yes and the rest get No.
        if (box.buttons == platform::MsgButtons::Ok)
            run.fixture.services.answer(platform::MsgAnswer::Ok);
        else
            run.fixture.services.answer((answers >> (asked++ % 16)) & 1 ? platform::MsgAnswer::Yes
                                                                        : platform::MsgAnswer::No);
    });
    // The box handler is installed before the master is created and its text set, so a box opened
    // by either step is answered.
    run.master = run.fixture.createMaster();
    run.master->LetParams(p.function, p.separator, p.marker, p.quote);
    run.master->setTexte(text);
}

QString checkOutcome(Run& run)
{
    CtlIif* master = run.master;
    const QStringList& events = run.fixture.events;
    // A refusal is recognised by this event having been recorded.
    const bool removed = events.contains(QStringLiteral("ControlRemoved(true)"));
    if (!run.fixture.services.unscripted().isEmpty())
        return QStringLiteral("unanswered box");
    const QList<CtlIif*> nodes = subtree(master);
    const int inForm = run.fixture.form->controls().count() - 1; // picIntern aside
    // Erreur and the removal event must come together, and after a refusal only the master
    // remains, in the tree and in the form.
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
    for (CtlIif* node : nodes) {
        if (node->Erreur())
            return node->Id() + QStringLiteral(" kept with Erreur");
        // A part is typed ETpValIif exactly when it has a child call on that side.
        if ((node->TypeVrai() == ETpValIif) != bool(node->extVrai()) ||
            (node->TypeFaux() == ETpValIif) != bool(node->extFaux()))
            return node->Id() + QStringLiteral(" types disagree with its children");
        if (node->TypeVrai() == ETpValVide || node->Texte().isEmpty())
            return node->Id() + QStringLiteral(" left unfilled");
    }
    return {};
}

// Whether the tree's text is one the parser is meant to read back as the same tree.
// Text after a call is told about, and kept: the text rebuilt from the tree tells the same.
bool onlyTrailingTextNotices(const QList<platform::MessageRequest>& boxes)
{
    // Any box that does not start with one of these two messages rules out the round trip.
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

bool roundTripApplies(Run& run, const Params& p, const QString& rebuilt)
{
    if (!onlyTrailingTextNotices(run.fixture.services.shown()) || run.master->Erreur())
        return false;
    // " ; " trims to ";" and passes; ";;", "" and " " do not.
    if (run.master->SepArg().trimmed().size() != 1)
        return false;
    if (!p.marker.isEmpty() && rebuilt.contains(p.marker))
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

// Besides describeTree's lines, the comparison also covers each node's id, parent id and level.
QStringList shape(CtlIif* master)
{
    QStringList lines = describeTree(master);
    for (CtlIif* node : subtree(master))
        lines << node->Id() + u' ' + node->ParentId() + u' ' + QString::number(node->Niveau());
    return lines;
}
} // namespace

QString checkInput(const QByteArray& data)
{
    const Params p{choose(kFunctions, data, 0), choose(kSeparators, data, 1),
                   choose(kMarkers, data, 2), choose(kQuotes, data, 3)};
    // Bytes 0x01 then 0x80 give 0x8001.
    const quint16 answers = quint16((data.size() > 4 ? quint8(data[4]) : 0) |
                                    (data.size() > 5 ? quint8(data[5]) << 8 : 0));
    const QString text = QString::fromUtf8(data.mid(6));

    QString problem;
    {
        Run first;
        build(first, p, text, answers);
        problem = checkOutcome(first);
        if (problem.isEmpty() && !first.master->Erreur()) {
            const QString rebuilt = first.master->ReconsTexte();
            if (roundTripApplies(first, p, rebuilt)) {
                Run second;
                // The second build starts counting questions from bit 0 again, so it gets the same
                // answers in the same order.
                build(second, p, rebuilt, answers);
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
    // Objects queued for deferred deletion while the runs were torn down are destroyed here,
    // before the next input.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return problem;
}

} // namespace fuzzing
