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
    bool yes(const Diagnosis& question) override
    {
        const bool answer = question.kind == Diagnosis::Kind::OpenQuote;
        m_answers.push_back(answer);
        return answer;
    }
    bool answer(size_t index) const { return index < m_answers.size() && m_answers[index]; }

private:
    std::vector<bool> m_answers;
};

// A formula read, with everything reading told about it.
struct Read
{
    const Source* source;
    formula::Reading reading;
    std::vector<Diagnosis> diagnoses;
    NonDestructiveAnswers answers;
};

void readInto(Read& r, const Source& source, const formula::TextParams& params)
{
    r.source = &source;
    r.reading = formula::read(source.text, params, r.answers);
    r.diagnoses = r.reading.diagnoses();
}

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
    static const QRegularExpression breaks(QStringLiteral("[ \\t]*[\\r\\n]+[ \\t]*"));
    return QString(text).replace(breaks, QStringLiteral(" "));
}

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
    if (d.help != 0)
        line += QStringLiteral(" [help %1]").arg(d.help);
    return line;
}

QString diagnosesJson(const Read& r)
{
    const json::Offsets offsets(r.source->text);
    QStringList items;
    for (size_t i = 0; i < r.diagnoses.size(); ++i) {
        const Diagnosis& d = r.diagnoses[i];
        const Position at = positionOf(*r.source, d.span.start);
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
    return u"{\"file\":" + json::string(r.source->file) +
           QStringLiteral(",\"line\":%1").arg(r.source->line);
}

// The calls as an outline: each call by its function name and condition, its values one
// level in. Indentation stops growing at 30 levels; the JSON has the whole structure.
void writeOutline(QTextStream& out, const formula::Call& root, const QString& function)
{
    struct Item
    {
        const formula::Value* value; // null: the root call
        QString label;               // "vrai", "faux", or "suite" for the trailing text
        int depth;
        const formula::Call* trailingOf = nullptr;
    };
    const auto indent = [](int depth) { return QString(qMin(depth, 30) * 2, u' '); };
    const auto callLine = [&function](const formula::Call& c) -> QString {
        return function + u' ' + c.condition;
    };
    out << callLine(root) << u'\n';
    std::vector<Item> items;
    const auto open = [&items](const formula::Call& c, int depth) {
        if (!c.trailing.isEmpty())
            items.push_back({nullptr, QStringLiteral("suite"), depth, &c});
        items.push_back({c.ifFalse ? &*c.ifFalse : nullptr, QStringLiteral("faux"), depth});
        items.push_back({&c.ifTrue, QStringLiteral("vrai"), depth});
    };
    open(root, 1);
    while (!items.empty()) {
        const Item item = items.back();
        items.pop_back();
        out << indent(item.depth) << item.label << QStringLiteral(" : ");
        if (item.trailingOf) {
            out << item.trailingOf->trailing.trimmed() << u'\n';
        } else if (!item.value) {
            out << QStringLiteral("(absent : Null)\n");
        } else if (item.value->call) {
            out << callLine(*item.value->call) << u'\n';
            open(*item.value->call, item.depth + 1);
        } else {
            out << item.value->text
                << (item.value->isError() ? QStringLiteral("  (erreur)") : QString()) << u'\n';
        }
    }
}

class Runner
{
public:
    Runner(const Options& options, QTextStream& out, QTextStream& err)
        : m_o(options), m_out(out), m_err(err)
    {}

    void formula(const Source& source, bool first, bool several)
    {
        Read r;
        readInto(r, source, m_o.params);
        if (!r.diagnoses.empty())
            m_diagnosed = true;
        if (m_o.json) {
            json(r, first);
            return;
        }
        if (m_o.command == Command::Check) {
            for (size_t i = 0; i < r.diagnoses.size(); ++i)
                m_out << checkLine(r, i) << u'\n';
            return;
        }
        // The other commands tell what reading found on the side.
        for (size_t i = 0; i < r.diagnoses.size(); ++i)
            m_err << checkLine(r, i) << u'\n';
        const formula::Call* call = r.reading.call.get();
        if (m_o.command == Command::Format) {
            // A formula that gives no tree is written back as it came: nothing is lost
            // from a file formatted through a pipe.
            if (!first && !m_o.compact)
                m_out << u'\n';
            if (!call)
                m_out << asLines(source.text) << u'\n';
            else if (m_o.compact)
                m_out << formula::write(*call, r.reading.params) << u'\n';
            else
                m_out << formula::format(*call, r.reading.params, m_o.format);
            return;
        }
        if (several)
            m_out << source.file << u':' << source.line << QStringLiteral(":\n");
        if (!call) {
            m_out << QStringLiteral("(aucune arborescence : voir les messages)\n");
            return;
        }
        if (m_o.command == Command::Tree) {
            writeOutline(m_out, *call, r.reading.params.function);
            return;
        }
        formula::visitOutcomes(*call, r.reading.params.quoteChar(),
                               [this](const formula::Outcome& o) {
                                   m_out << formula::pathText(o) << QStringLiteral(" → ")
                                         << formula::valueText(o) << u'\n';
                               });
    }

    void finish(bool any)
    {
        if (m_o.json)
            m_out << (any ? QStringLiteral("\n]\n") : QStringLiteral("]\n"));
    }

    bool diagnosed() const { return m_diagnosed; }

private:
    void json(const Read& r, bool first)
    {
        m_out << (first ? QStringLiteral("[\n") : QStringLiteral(",\n")) << jsonHead(r);
        const formula::Call* call = r.reading.call.get();
        switch (m_o.command) {
        case Command::Check:
            break;
        case Command::Format:
            m_out << QStringLiteral(",\"text\":")
                  << json::string(!call ? asLines(r.source->text)
                                  : m_o.compact
                                      ? formula::write(*call, r.reading.params)
                                      : formula::format(*call, r.reading.params, m_o.format));
            break;
        case Command::Tree:
            m_out << QStringLiteral(",\"parameters\":") << json::parameters(r.reading.params)
                  << QStringLiteral(",\"call\":")
                  << (call ? json::call(*call, json::Offsets(r.source->text))
                           : QStringLiteral("null"));
            break;
        case Command::Paths:
            m_out << QStringLiteral(",\"paths\":[");
            if (call) {
                const json::Offsets offsets(r.source->text);
                bool firstPath = true;
                formula::visitOutcomes(
                    *call, r.reading.params.quoteChar(), [&](const formula::Outcome& o) {
                        QStringList tests;
                        for (const auto& t : o.tests)
                            tests << json::test(t);
                        m_out << (firstPath ? QString() : QStringLiteral(","))
                              << QStringLiteral("{\"tests\":[") << tests.join(u',')
                              << QStringLiteral("],\"never\":")
                              << (o.never ? QStringLiteral("true") : QStringLiteral("false"))
                              << QStringLiteral(",\"value\":")
                              << (o.absent ? QStringLiteral("null") : json::string(o.value));
                        if (o.source)
                            m_out << u',' << json::span(o.source->span, offsets);
                        m_out << QStringLiteral(",\"trailing\":") << json::string(o.trailing);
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
