#include "formula/format.h"

#include <QHash>
#include <vector>

namespace formula {

namespace {
// The length of every call as written on one line, computed once from the deepest calls
// up, so that deciding where to break is linear in the formula.
QHash<const Call*, qsizetype> flatLengths(const Call& root, const TextParams& p)
{
    std::vector<const Call*> order{&root};
    for (size_t i = 0; i < order.size(); ++i) {
        if (order[i]->ifTrue.call)
            order.push_back(order[i]->ifTrue.call.get());
        if (order[i]->ifFalse && order[i]->ifFalse->call)
            order.push_back(order[i]->ifFalse->call.get());
    }
    QHash<const Call*, qsizetype> lengths;
    lengths.reserve(qsizetype(order.size()));
    const auto valueLength = [&lengths](const Value& v) {
        return v.call ? lengths.value(v.call.get()) : v.text.size();
    };
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const Call& c = **it;
        qsizetype n = p.function.size() + 2 + c.condition.size() + p.separator.size() +
                      valueLength(c.ifTrue) + c.trailing.size();
        if (c.ifFalse && (c.ifFalse->call || !c.ifFalse->text.isEmpty()))
            n += p.separator.size() + valueLength(*c.ifFalse);
        lengths.insert(&c, n);
    }
    return lengths;
}

class Layout
{
public:
    Layout(const TextParams& params, const FormatOptions& options, const Call& root)
        : m_p(params), m_options(options), m_lengths(flatLengths(root, params)),
          m_separator(params.separator.trimmed())
    {}

    // Lays the formula out. The work is kept on a stack rather than in nested calls: a
    // formula nests thousands of levels deep.
    void layOut(const Call& root)
    {
        // A call to lay out, or a line to write as it is (when `call` is null).
        struct Task
        {
            const Call* call;
            int depth;
            QString text; // a line's text, or what ends the call's last line
        };
        std::vector<Task> tasks{{&root, 0, QString()}};
        const auto value = [&tasks](const Value& v, int depth, const QString& after) {
            if (v.call)
                tasks.push_back({v.call.get(), depth, after});
            else
                tasks.push_back({nullptr, depth, v.text + after});
        };
        while (!tasks.empty()) {
            const Task task = std::move(tasks.back());
            tasks.pop_back();
            if (!task.call) {
                line(task.depth, task.text);
                continue;
            }
            const Call& c = *task.call;
            const int depth = task.depth;
            if (columns(depth) + m_lengths.value(&c) + task.text.size() <= m_options.width) {
                line(depth, write(c, m_p) + task.text);
                continue;
            }
            // Pushed last to first.
            const bool hasFalse = c.ifFalse && (c.ifFalse->call || !c.ifFalse->text.isEmpty());
            tasks.push_back({nullptr, depth, u')' + c.trailing + task.text});
            if (hasFalse)
                value(*c.ifFalse, depth + 1, QString());
            value(c.ifTrue, depth + 1, hasFalse ? m_separator : QString());
            tasks.push_back({nullptr, depth + 1, c.condition + m_separator});
            tasks.push_back({nullptr, depth, m_p.function + u'('});
        }
    }

    QString text() const
    {
        const QString end =
            m_p.continuation.isEmpty() ? QStringLiteral("\n") : m_p.continuation + u'\n';
        return m_lines.join(end) + u'\n';
    }

private:
    // The indentation of a depth. It stops growing three quarters across the width: a
    // formula nested thousands of levels deep would otherwise be mostly spaces.
    qsizetype columns(int depth) const
    {
        const qsizetype most = qMax<qsizetype>(m_options.indent, m_options.width * 3 / 4);
        return qMin(qsizetype(depth) * qMax(0, m_options.indent), most);
    }

    void line(int depth, const QString& text) { m_lines << QString(columns(depth), u' ') + text; }

    const TextParams& m_p;
    const FormatOptions& m_options;
    QHash<const Call*, qsizetype> m_lengths;
    QString m_separator;
    QStringList m_lines;
};
} // namespace

QString format(const Call& call, const TextParams& params, const FormatOptions& options)
{
    Layout layout(params, options, call);
    layout.layOut(call);
    return layout.text();
}

} // namespace formula
