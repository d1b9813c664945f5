#include "formula/format.h"

#include <QHash>
#include <vector>

namespace formula {

namespace {
// The length of every call as written on one line, computed once from the deepest calls
// up, so that deciding where to break is linear in the formula.
class FlatLengths
{
public:
    FlatLengths(const std::vector<Nested>& top, const TextParams& p)
    {
        std::vector<const Call*> order;
        for (const Nested& n : top)
            order.push_back(n.call);
        for (size_t i = 0; i < order.size(); ++i)
            for (const Nested& n : nestedCalls(*order[i]))
                order.push_back(n.call);
        m_lengths.reserve(qsizetype(order.size()));
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const Call& c = **it;
            qsizetype n = p.function.size() + 2 + of(c.condition) + p.separator.size() +
                          of(c.ifTrue) + c.trailing.size();
            if (hasValueIfFalse(c))
                n += p.separator.size() + of(*c.ifFalse);
            m_lengths.insert(&c, n);
        }
    }

    qsizetype of(const Call& c) const { return m_lengths.value(&c); }
    qsizetype of(const Value& v) const
    {
        if (v.kind == Value::Kind::Call)
            return of(*v.call);
        if (v.kind != Value::Kind::Mixed)
            return v.text.size();
        qsizetype n = 0;
        for (const Value& piece : v.pieces)
            n += piece.kind == Value::Kind::Call ? of(*piece.call) : piece.text.size();
        return n;
    }

    // An empty value if false is written as none, as the tree writes it.
    static bool hasValueIfFalse(const Call& c)
    {
        return c.ifFalse && (c.ifFalse->kind == Value::Kind::Call ||
                             c.ifFalse->kind == Value::Kind::Mixed || !c.ifFalse->text.isEmpty());
    }

private:
    QHash<const Call*, qsizetype> m_lengths;
};

class Layout
{
public:
    Layout(const TextParams& params, const FormatOptions& options, const std::vector<Nested>& top)
        : m_p(params), m_options(options), m_lengths(top, params),
          m_separator(params.separator.trimmed())
    {}

    // Lays the formula out. The work is kept on a stack rather than in nested calls: a
    // formula nests thousands of levels deep.
    void layOut(const Value& formula)
    {
        value(formula, 0, QString(), QString());
        run();
    }
    void layOut(const Call& call)
    {
        m_tasks.push_back({&call, 0, QString(), QString()});
        run();
    }

    QString text() const
    {
        const QString end =
            m_p.continuation.isEmpty() ? QStringLiteral("\n") : m_p.continuation + u'\n';
        return m_lines.join(end) + u'\n';
    }

private:
    void run()
    {
        while (!m_tasks.empty()) {
            const Task task = std::move(m_tasks.back());
            m_tasks.pop_back();
            if (!task.call) {
                line(task.depth, task.before + task.after, task.glued);
                continue;
            }
            const Call& c = *task.call;
            const int depth = task.depth;
            if (columns(depth) + task.before.size() + m_lengths.of(c) + task.after.size() <=
                m_options.width) {
                line(depth, task.before + write(c, m_p) + task.after, task.glued);
                continue;
            }
            // Pushed last to first.
            const bool hasFalse = FlatLengths::hasValueIfFalse(c);
            m_tasks.push_back({nullptr, depth, QString(), u')' + c.trailing + task.after});
            if (hasFalse)
                value(*c.ifFalse, depth + 1, QString(), QString());
            value(c.ifTrue, depth + 1, QString(), hasFalse ? m_separator : QString());
            value(c.condition, depth + 1, QString(), m_separator);
            m_tasks.push_back(
                {nullptr, depth, task.before + m_p.function, QStringLiteral("("), task.glued});
        }
    }

    // A call to lay out, with what goes before its first line and after its last, or a line
    // to write as it is (when `call` is null).
    struct Task
    {
        const Call* call;
        int depth;
        QString before;
        QString after;
        bool glued = false; // its first line goes on at the end of the line before
    };

    // Pushes a value to lay out. Text with calls in it that does not fit on its line goes
    // call by call: the text before a call opens its first line, the text after it ends its
    // last one. A line break there would read back as a space, or bring the indentation
    // into the text: a call goes on where the call before it ends.
    void value(const Value& v, int depth, const QString& before, const QString& after)
    {
        if (v.kind == Value::Kind::Call) {
            m_tasks.push_back({v.call.get(), depth, before, after});
            return;
        }
        if (v.callCount() == 0 ||
            columns(depth) + before.size() + m_lengths.of(v) + after.size() <= m_options.width) {
            m_tasks.push_back({nullptr, depth, before + write(v, m_p), after});
            return;
        }
        std::vector<Task> calls;
        QString text = before;
        for (const Value& piece : v.pieces) {
            if (piece.kind == Value::Kind::Call) {
                calls.push_back({piece.call.get(), depth, text, QString(), !calls.empty()});
                text.clear();
            } else if (calls.empty()) {
                text += piece.text;
            } else {
                calls.back().after += piece.text;
            }
        }
        calls.back().after += after;
        m_tasks.insert(m_tasks.end(), calls.rbegin(), calls.rend());
    }

    // The indentation of a depth. It stops growing three quarters across the width: a
    // formula nested thousands of levels deep would otherwise be mostly spaces.
    qsizetype columns(int depth) const
    {
        const qsizetype most = qMax<qsizetype>(m_options.indent, m_options.width * 3 / 4);
        return qMin(qsizetype(depth) * qMax(0, m_options.indent), most);
    }

    void line(int depth, const QString& text, bool glued = false)
    {
        if (glued && !m_lines.isEmpty())
            m_lines.last() += text;
        else
            m_lines << QString(columns(depth), u' ') + text;
    }

    const TextParams& m_p;
    const FormatOptions& m_options;
    FlatLengths m_lengths;
    QString m_separator;
    QStringList m_lines;
    std::vector<Task> m_tasks;
};
} // namespace

QString format(const Value& formula, const TextParams& given, const FormatOptions& options)
{
    const TextParams params = writingParams(formula, given);
    Layout layout(params, options, topCalls(formula));
    layout.layOut(formula);
    return layout.text();
}

QString format(const Call& call, const TextParams& params, const FormatOptions& options)
{
    Layout layout(params, options, {{&call, 0, 0}});
    layout.layOut(call);
    return layout.text();
}

} // namespace formula
