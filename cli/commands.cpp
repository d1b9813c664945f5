/*
 * Runs the command-line commands over formula sources. Each source is read once by readInto, and
 * NonDestructiveAnswers answers the reader's questions. Runner then writes, as the options ask,
 * the diagnoses alone, the formula formatted, an outline of its calls, or every path to a value.
 * It writes either as text or as elements of one JSON array. run drives this: it reports source
 * errors, then calls Runner::formula for each source in order, saying whether it is the first and
 * whether there are several. It then calls finish and chooses the exit status.
 */
#include "commands.h"

#include "json.h"

#include <formula/format.h>
#include <formula/paths.h>
#include <formula/reader.h>

#include <QRegularExpression>

namespace cli {

namespace {
using formula::Diagnosis;

// Answers every question the way that takes nothing out of the text and gives nothing
// up: a character at every line end stays, a quote left open is read on. Each answer is
// kept, for the line to say it.
class NonDestructiveAnswers : public formula::Questions
{
public:
    // Only an open quote gets yes; every other question gets no. Answers are stored in asking
    // order.
    bool yes(const Diagnosis& question) override
    {
        const bool answer = question.kind == Diagnosis::Kind::OpenQuote;
        m_answers.push_back(answer);
        return answer;
    }
    // Looked up with a diagnosis index, so it relies on questions coming first among the
    // diagnoses. An index past the answers gives false.
    bool answer(size_t index) const { return index < m_answers.size() && m_answers[index]; }

private:
    std::vector<bool> m_answers;
};

// A formula read, with everything reading told about it.
struct Read
{
    // Points at the caller's Source, so a Read must not outlive it.
    const Source* source;
    formula::Reading reading;
    std::vector<Diagnosis> diagnoses;
    NonDestructiveAnswers answers;
};

// The answers object is kept inside r, so the output can later say how each question was answered.
// The diagnoses are taken once, here.
void readInto(Read& r, const Source& source, const formula::TextParams& params,
              formula::Grammar grammar)
{
    r.source = &source;
    r.reading = formula::read(source.text, params, r.answers, formula::Role::Master, grammar);
    r.diagnoses = r.reading.diagnoses();
}

// A question is always reported as "question", whatever its kind. Of the rest, only the three
// kinds listed are notes; any other kind is an error.
QString level(const Diagnosis& d)
{
    using K = Diagnosis::Kind;
    if (d.isQuestion())
        return QStringLiteral("question");
    switch (d.kind) {
    case K::QuotedCall:
    case K::TrailingText:
    case K::TwoCalls:
        return QStringLiteral("note"); // kept as typed, and the tree is whole
    default:
        return QStringLiteral("error");
    }
}

// Where a place in a formula stands in its file: the line, and the column in characters.
struct Position
{
    int line;
    qsizetype column;
};
Position positionOf(const Source& source, qsizetype at)
{
    const QStringView before =
        QStringView(source.text).left(qBound<qsizetype>(0, at, source.text.size()));
    const qsizetype lineStart = before.lastIndexOf(u'\n') + 1;
    qsizetype column = 1;
    for (const QChar ch : before.mid(lineStart))
        column += ch.isLowSurrogate() ? 0 : 1;
    return {source.line + int(before.count(u'\n')), column};
}

// A message on one line: its line breaks, with the blanks around them, become a space.
QString oneLine(const QString& text)
{
    // Static, so the pattern is compiled once. A CR LF pair, or several line breaks in a row,
    // collapse to a single space together with the blanks around them.
    static const QRegularExpression breaks(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t]*"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

// Gives "file:line:column: level: message", for example "f.txt:11:2: error: …". Questions also get
// the answer given.
QString checkLine(const Read& r, size_t index)
{
    const Diagnosis& d = r.diagnoses[index];
    const Position at = positionOf(*r.source, d.span.start);
    QString line = QStringLiteral("%1:%2:%3: %4: %5")
                       .arg(r.source->file)
                       .arg(at.line)
                       .arg(at.column)
                       .arg(level(d), oneLine(d.text));
    // Questions come first among what reading tells, in the order they were asked.
    if (d.isQuestion())
        line += r.answers.answer(index) ? QStringLiteral(" [réponse : Oui]")
                                        : QStringLiteral(" [réponse : Non]");
    // A help number of zero means none, so no tag is added.
    if (d.help != 0)
        line += QStringLiteral(" [help %1]").arg(d.help);
    return line;
}

QString diagnosesJson(const Read& r)
{
    // Built once per formula and shared by every diagnosis's span.
    const json::Offsets offsets(r.source->text);
    QStringList items;
    for (size_t i = 0; i < r.diagnoses.size(); ++i) {
        const Diagnosis& d = r.diagnoses[i];
        const Position at = positionOf(*r.source, d.span.start);
        // Unlike the text form, the message keeps its line breaks here, with CR LF turned into LF.
        QString item =
            u"{\"kind\":" + json::string(json::kindName(d.kind)) + u",\"level\":" +
            json::string(level(d)) + u",\"message\":" +
            json::string(QString(d.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))) +
            QStringLiteral(",\"help\":%1,").arg(d.help) + json::span(d.span, offsets) +
            QStringLiteral(",\"line\":%1,\"column\":%2").arg(at.line).arg(at.column);
        if (d.isQuestion())
            item += r.answers.answer(i) ? QStringLiteral(",\"answer\":true")
                                        : QStringLiteral(",\"answer\":false");
        items << item + u'}';
    }
    return u'[' + items.join(u',') + u']';
}

// A formula's text as lines of the output.
QString asLines(const QString& text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString jsonHead(const Read& r)
{
    // Leaves the object open. Each command appends its own fields, and json closes the object
    // after the diagnoses.
    return u"{\"file\":" + json::string(r.source->file) +
           QStringLiteral(",\"line\":%1").arg(r.source->line);
}

// The calls as an outline: each call by its function name and condition, its values one
// level in ("vrai", "faux"), the text after it ("suite"). Text with calls in it shows each
// call by its path in « », and the calls come one level in, each after its path.
// Indentation stops growing at 30 levels; the JSON has the whole structure.
void writeOutline(QTextStream& out, const formula::Value& formula, const QString& function)
{
    // One entry of an explicit stack that the loop below pops, so the depth of a formula does not
    // deepen the call stack.
    struct Item
    {
        QString label;                         // before " : "; none for the top call
        const formula::Call* call = nullptr;   // a call: its line, then what it holds
        const formula::Value* value = nullptr; // a value (null with no call: Null)
        QString path; // the call's own path, or the path a value's calls start from
        int part = 0; // the part a value is (2 or 3)
        int depth = 0;
        const formula::Call* trailingOf = nullptr;
    };
    // Two spaces per level, capped at 60 spaces.
    const auto indent = [](int depth) { return QString(qMin(depth, 30) * 2, u' '); };
    // A value that is not mixed shows its own text. In a mixed value, each call is replaced by its
    // path in « ». At the top level, a formula holding one call shows just the path. Otherwise
    // each call gets path/stepName(part, rank), with rank counting the calls from 1.
    const auto shown = [](const formula::Value& v, const QString& path, int part) -> QString {
        if (v.kind != formula::Value::Kind::Mixed)
            return v.text;
        QString text;
        int rank = 0;
        for (const formula::Value& piece : v.pieces) {
            if (piece.kind != formula::Value::Kind::Call) {
                text += piece.text;
                continue;
            }
            ++rank;
            const int step = part == 0 && v.callCount() == 1 ? 0 : rank;
            text += QStringLiteral("«") +
                    (part == 0 && step == 0 ? path : path + u'/' + formula::stepName(part, step)) +
                    QStringLiteral("»");
        }
        return text;
    };
    std::vector<Item> items;
    // What a call holds, pushed last first: the calls of its condition, its values, the
    // text after it.
    const auto open = [&items](const formula::Call& c, const QString& path, int depth) {
        if (!c.trailing.isEmpty())
            items.push_back({QStringLiteral("suite"), nullptr, nullptr, path, 0, depth, &c});
        items.push_back(
            {QStringLiteral("faux"), nullptr, c.ifFalse ? &*c.ifFalse : nullptr, path, 3, depth});
        items.push_back({QStringLiteral("vrai"), nullptr, &c.ifTrue, path, 2, depth});
        const std::vector<formula::Nested> inside = formula::nestedCalls(c);
        for (auto it = inside.rbegin(); it != inside.rend(); ++it) {
            if (it->part != 1)
                continue;
            const QString named = path + u'/' + formula::stepName(1, it->rank);
            items.push_back({named, it->call, nullptr, named, 0, depth});
        }
    };
    // Collects the calls in order, then appends them reversed so the first call is popped first.
    // The only call of a single-call top formula gets no label and keeps path unchanged.
    const auto callsOf = [&items](const formula::Value& v, const QString& path, int part,
                                  int depth) {
        int rank = 0;
        std::vector<Item> found;
        for (const formula::Value& piece : v.pieces) {
            if (piece.kind != formula::Value::Kind::Call)
                continue;
            ++rank;
            const bool top = part == 0 && v.callCount() == 1;
            const QString named =
                top ? path : path + u'/' + formula::stepName(part, top ? 0 : rank);
            found.push_back({top ? QString() : named, piece.call.get(), nullptr, named, 0, depth});
        }
        items.insert(items.end(), found.rbegin(), found.rend());
    };
    const auto callLine = [&function, &shown](const formula::Call& c,
                                              const QString& path) -> QString {
        return function + u' ' + shown(c.condition, path, 1);
    };

    const QString top = QStringLiteral("P");
    // A formula that is one call starts with that call, unlabelled, at depth 0. Anything else
    // first prints a "formule" line, then lists its calls under it.
    if (formula.kind == formula::Value::Kind::Call) {
        items.push_back({QString(), formula.call.get(), nullptr, top, 0, 0});
    } else {
        out << QStringLiteral("formule : ") << shown(formula, top, 0) << u'\n';
        callsOf(formula, top, 0, 0);
    }
    // Each pop prints one line and may push that item's children, so the output is a depth-first
    // walk.
    while (!items.empty()) {
        const Item item = items.back();
        items.pop_back();
        out << indent(item.depth);
        if (!item.label.isEmpty())
            out << item.label << QStringLiteral(" : ");
        if (item.call) {
            out << callLine(*item.call, item.path) << u'\n';
            open(*item.call, item.path, item.depth + 1);
        } else if (item.trailingOf) {
            out << item.trailingOf->trailing.trimmed() << u'\n';
        } else if (!item.value) {
            out << QStringLiteral("(absent : Null)\n");
        } else if (item.value->kind == formula::Value::Kind::Call) {
            // A value that is itself a call takes step 0 of its part as its path.
            const QString path = item.path + u'/' + formula::stepName(item.part, 0);
            out << callLine(*item.value->call, path) << u'\n';
            open(*item.value->call, path, item.depth + 1);
        } else {
            out << shown(*item.value, item.path, item.part)
                << (item.value->isError() ? QStringLiteral("  (erreur)") : QString()) << u'\n';
            // Only mixed values can hold calls. Plain text and errors end the branch.
            if (item.value->kind == formula::Value::Kind::Mixed)
                callsOf(*item.value, item.path, item.part, item.depth + 1);
        }
    }
}

class Runner
{
public:
    Runner(const Options& options, QTextStream& out, QTextStream& err)
        : m_o(options), m_out(out), m_err(err)
    {}

    // first decides the JSON separator and the blank line between formatted formulas. several
    // decides whether a file:line header precedes each formula.
    void formula(const Source& source, bool first, bool several)
    {
        Read r;
        readInto(r, source, m_o.params, m_o.grammar);
        // Any diagnosis, a note included, makes run return kDiagnosed unless source errors came
        // first.
        if (!r.diagnoses.empty())
            m_diagnosed = true;
        if (m_o.json) {
            json(r, first);
            return;
        }
        // check writes the diagnoses to the output stream and nothing else.
        if (m_o.command == Command::Check) {
            for (size_t i = 0; i < r.diagnoses.size(); ++i)
                m_out << checkLine(r, i) << u'\n';
            return;
        }
        // The other commands tell what reading found on the side.
        for (size_t i = 0; i < r.diagnoses.size(); ++i)
            m_err << checkLine(r, i) << u'\n';
        const formula::Value& f = r.reading.formula;
        const bool tree = r.reading.hasTree();
        if (m_o.command == Command::Format) {
            // A formula that gives no tree is written back as it came: nothing is lost
            // from a file formatted through a pipe.
            if (!first && !m_o.compact)
                m_out << u'\n';
            if (!tree)
                m_out << asLines(source.text) << u'\n';
            else if (m_o.compact)
                m_out << formula::write(f, r.reading.params) << u'\n';
            else
                m_out << formula::format(f, r.reading.params, m_o.format);
            return;
        }
        // Only the tree and paths outputs get this header; format output never does.
        if (several)
            m_out << source.file << u':' << source.line << QStringLiteral(":\n");
        if (!tree) {
            m_out << QStringLiteral("(aucune arborescence : voir les messages)\n");
            return;
        }
        if (m_o.command == Command::Tree) {
            writeOutline(m_out, f, r.reading.params.function);
            return;
        }
        // Paths: one line per outcome, its tests then its value.
        formula::visitOutcomes(f, r.reading.params.quoteChar(), [this](const formula::Outcome& o) {
            m_out << formula::pathText(o) << QStringLiteral(" → ") << formula::valueText(o)
                  << u'\n';
        });
    }

    // Closes the array on a line of its own after the last element.
    void finish(bool any)
    {
        if (m_o.json)
            m_out << (any ? QStringLiteral("\n]\n") : QStringLiteral("]\n"));
    }

    bool diagnosed() const { return m_diagnosed; }

private:
    // Each element starts with "[" for the first formula or with a comma. The command adds its own
    // fields, and for every command the diagnoses end the object.
    void json(const Read& r, bool first)
    {
        m_out << (first ? QStringLiteral("[\n") : QStringLiteral(",\n")) << jsonHead(r);
        const formula::Value& f = r.reading.formula;
        const bool tree = r.reading.hasTree();
        const bool oneCall = f.kind == formula::Value::Kind::Call;
        switch (m_o.command) {
        case Command::Check:
            break;
        case Command::Format:
            m_out << QStringLiteral(",\"text\":")
                  << json::string(!tree         ? asLines(r.source->text)
                                  : m_o.compact ? formula::write(f, r.reading.params)
                                                : formula::format(f, r.reading.params, m_o.format));
            break;
        case Command::Tree: {
            const json::Offsets offsets(r.source->text);
            // A formula that is one call goes under "call", with "formula" null. A tree of text
            // and calls goes under "formula", with "call" null. Without a tree and without a
            // single call, both are null.
            m_out << QStringLiteral(",\"parameters\":") << json::parameters(r.reading.params)
                  << QStringLiteral(",\"call\":")
                  << (oneCall ? json::call(*f.call, offsets) : QStringLiteral("null"))
                  << QStringLiteral(",\"formula\":")
                  << (tree && !oneCall ? json::formula(f, offsets) : QStringLiteral("null"));
            break;
        }
        case Command::Paths:
            m_out << QStringLiteral(",\"paths\":[");
            // Without a tree the paths array stays empty.
            if (tree) {
                const json::Offsets offsets(r.source->text);
                bool firstPath = true;
                formula::visitOutcomes(
                    f, r.reading.params.quoteChar(), [&](const formula::Outcome& o) {
                        QStringList tests;
                        for (const auto& t : o.tests)
                            tests << json::test(t);
                        // firstPath keeps commas between elements only. An absent value is written
                        // as null rather than as an empty string.
                        m_out << (firstPath ? QString() : QStringLiteral(","))
                              << QStringLiteral("{\"tests\":[") << tests.join(u',')
                              << QStringLiteral("],\"never\":")
                              << (o.never ? QStringLiteral("true") : QStringLiteral("false"))
                              << QStringLiteral(",\"value\":")
                              << (o.absent ? QStringLiteral("null") : json::string(o.value));
                        if (o.source)
                            m_out << u',' << json::span(o.source->span, offsets);
                        m_out << QStringLiteral(",\"leading\":") << json::string(o.leading)
                              << QStringLiteral(",\"trailing\":") << json::string(o.trailing);
                        m_out << u'}';
                        firstPath = false;
                    });
            }
            m_out << u']';
            break;
        }
        m_out << QStringLiteral(",\"diagnoses\":") << diagnosesJson(r) << u'}';
    }

    const Options& m_o;
    QTextStream& m_out;
    QTextStream& m_err;
    bool m_diagnosed = false;
};
} // namespace

// Source errors are printed first and do not stop the formulas being processed. The exit status is
// kBadUsage if there were any source errors, else kDiagnosed if any formula had a diagnosis, else
// kAllFine.
int run(const Options& options, const Sources& sources, QTextStream& out, QTextStream& err)
{
    for (const QString& error : sources.errors)
        err << QStringLiteral("brelok-cli : ") << error << u'\n';
    Runner runner(options, out, err);
    const bool several = sources.formulas.size() > 1;
    bool first = true;
    for (const Source& source : sources.formulas) {
        runner.formula(source, first, several);
        first = false;
    }
    runner.finish(!sources.formulas.empty());
    if (!sources.errors.isEmpty())
        return kBadUsage;
    return runner.diagnosed() ? kDiagnosed : kAllFine;
}

} // namespace cli
