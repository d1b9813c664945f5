#pragma once

// Random well-formed formulas as values, and texts that write them the way users do:
// the name in any letter case, spaces around the arguments, line continuations. The
// round-trip tests of the library and of the tree read them back.

#include <formula/call.h>
#include <formula/grammar.h>
#include <formula/textparams.h>

#include <QRandomGenerator>
#include <QThread>
#include <functional>

namespace testing {

// Parameters for a seed: the program's or others, one character separators and quotes.
inline formula::TextParams paramsForSeed(quint32 seed)
{
    QRandomGenerator rng(seed ^ 0x9e3779b9u);
    const char* functions[] = {"Iif", "Si", "Wenn", "Choix", "F"};
    const char* separators[] = {", ", " ; ", ",", ";", " , "};
    const char* quotes[] = {"\"", "'"};
    return {QString::fromUtf8(functions[rng.bounded(5)]),
            QString::fromUtf8(separators[rng.bounded(5)]), QStringLiteral(" _"),
            QString::fromUtf8(quotes[rng.bounded(2)])};
}

inline int countCalls(const formula::Call& call)
{
    int n = 1;
    for (const formula::Nested& nested : formula::nestedCalls(call))
        n += countCalls(*nested.call);
    return n;
}

inline int depthOf(const formula::Call& call)
{
    int deepest = 0;
    for (const formula::Nested& nested : formula::nestedCalls(call))
        deepest = qMax(deepest, depthOf(*nested.call));
    return 1 + deepest;
}

class FormulaGenerator
{
public:
    // With `mixed`, calls also stand in text, in conditions and beside each other, as the
    // complete reading reads them.
    FormulaGenerator(quint32 seed, const formula::TextParams& params, bool mixed = false)
        : m_rng(seed), m_p(params), m_mixed(mixed)
    {}

    // A call nested at most `depth` levels below, its parts as they read back: trimmed,
    // without a top-level separator or a call of the function outside calls standing in
    // text, a value if false never empty (an empty one is written as none).
    formula::Call call(int depth)
    {
        formula::Call c;
        c.condition = m_mixed && depth > 0 && chance(25) ? withCalls(depth - 1, true)
                                                         : formula::Value::ofText(plain(false));
        c.ifTrue = value(depth, false);
        if (chance(70))
            c.ifFalse = value(depth, true);
        return c;
    }

    // A whole formula: one call, or (mixed) text with calls in it, as a spreadsheet shows
    // it ("=" first) or not.
    formula::Value formula(int depth)
    {
        if (!m_mixed || chance(30))
            return formula::Value::ofCall(call(depth));
        formula::Value f = withCalls(depth, true);
        if (chance(40)) {
            if (f.pieces.front().call)
                f.pieces.insert(f.pieces.begin(), formula::Value::ofText(QStringLiteral("=")));
            else
                f.pieces.front().text.prepend(u'=');
            f.text.prepend(u'=');
        }
        if (f.pieces.size() == 1)
            return formula::Value::ofCall(std::move(*f.pieces.front().call));
        return f;
    }

    // The call written as a user would: the name in any case, spaces around the
    // arguments, and line continuations before some of them.
    QString render(const formula::Call& call)
    {
        QString text;
        for (QChar ch : m_p.function)
            text += chance(50) ? ch.toUpper() : ch.toLower();
        text += pick({"", "", " ", "  "}) + u'(';
        const auto argument = [&](const QString& part, bool first) {
            if (!first)
                text += m_p.separator.trimmed();
            text += pick({"", " ", " ", "  ", " _\r\n", " _\r\n   "}) + part +
                    pick({"", "", " ", "  "});
        };
        argument(render(call.condition), true);
        argument(render(call.ifTrue), false);
        if (call.ifFalse)
            argument(render(*call.ifFalse), false);
        return text + u')';
    }
    QString render(const formula::Value& value)
    {
        switch (value.kind) {
        case formula::Value::Kind::Call:
            return render(*value.call);
        case formula::Value::Kind::Mixed: {
            QString text;
            for (const formula::Value& piece : value.pieces)
                text += piece.call ? render(*piece.call) : piece.text;
            return text;
        }
        default:
            return value.text;
        }
    }

private:
    bool chance(int percent) { return int(m_rng.bounded(100)) < percent; }
    QString pick(std::initializer_list<const char*> options)
    {
        return QString::fromUtf8(*(options.begin() + m_rng.bounded(int(options.size()))));
    }

    formula::Value value(int depth, bool nonEmpty)
    {
        if (depth > 0 && chance(55)) {
            if (m_mixed && chance(35))
                return withCalls(depth - 1, false);
            return formula::Value::ofCall(call(depth - 1));
        }
        return formula::Value::ofText(plain(nonEmpty));
    }

    // Text with one to three calls in it: never a lone call, unless `lone` allows it (a
    // condition's lone call still stands in text of its own). The text before a call ends
    // where a name cannot go on; calls are wrapped in other functions' parentheses or
    // joined to other text, and brackets hold a separator among it.
    formula::Value withCalls(int depth, bool lone)
    {
        const QString q = m_p.quote;
        for (;;) {
            std::vector<formula::Value> pieces;
            QString text;
            QString closing; // the parentheses of the functions the calls are wrapped in
            const auto addText = [&](const QString& t) {
                if (t.isEmpty())
                    return;
                if (!pieces.empty() && !pieces.back().call)
                    pieces.back().text += t;
                else
                    pieces.push_back(formula::Value::ofText(t));
                text += t;
            };
            const int calls = 1 + int(m_rng.bounded(3));
            for (int i = 0; i < calls; ++i) {
                if (i > 0)
                    addText(chance(80) ? pick({" + ", " & ", " * ", " - "})
                                       : u" & " + q + u"; " + q + u" & ");
                if (chance(30)) {
                    addText(pick({"Nz(", "Sum(", "ROUND(", "Left("}));
                    closing = pick({")", "*2)"}) + closing;
                }
                if (chance(25))
                    addText(chance(75) ? pick({"2 * ", "[Champ] & ", "-"}) : q + u"x" + q + u" & ");
                formula::Value piece = formula::Value::ofCall(call(depth));
                piece.text = formula::write(*piece.call, m_p);
                text += piece.text;
                pieces.push_back(std::move(piece));
                if (!closing.isEmpty() && chance(60)) {
                    addText(closing);
                    closing.clear();
                }
            }
            addText(closing);
            if (chance(25))
                addText(chance(75) ? pick({" > [Echeance]", " / 100", " & [Unité, code]"})
                                   : u" & " + q + u" kg" + q);
            if (!lone && pieces.size() == 1)
                continue;
            return formula::Value::ofPieces(std::move(pieces), text);
        }
    }

    QString quoted()
    {
        QString text = m_p.quote;
        const int n = int(m_rng.bounded(6));
        for (int i = 0; i < n; ++i) {
            const int kind = int(m_rng.bounded(8));
            if (kind == 0)
                text += m_p.quote + m_p.quote; // one quote character, doubled
            else if (kind == 1)
                text += m_p.separator.trimmed();
            else
                text += pick({"a", "b c", "(", ")", "&", " ", "x y", "Iif(", "))"});
        }
        return text + m_p.quote;
    }

    QString plain(bool nonEmpty, int level = 0)
    {
        for (;;) {
            QString text;
            const int tokens = int(m_rng.bounded(nonEmpty ? 1 : 0, 6));
            for (int i = 0; i < tokens; ++i) {
                const int kind = int(m_rng.bounded(level < 2 ? 9 : 7));
                if (kind <= 2)
                    text += pick({"a", "x1", "[Champ]", "total", "Nz(x)", "0", "3.5", "b.c"});
                else if (kind == 3)
                    text += pick({" + ", " - ", " * ", "=", " <> ", " & ", "&", " And "});
                else if (kind == 4)
                    text += quoted();
                else if (kind <= 6)
                    text += pick({" ", "", "&&"});
                else // a group, inside which the separator may appear
                    text += pick({"f", "", "Len "}) + u'(' + plain(false, level + 1) +
                            m_p.separator.trimmed() + plain(false, level + 1) + u')';
            }
            text = text.trimmed();
            if (nonEmpty && text.isEmpty())
                continue;
            if (level == 0 && formula::findCall(text, m_p.function).found())
                continue;
            return text;
        }
    }

    QRandomGenerator m_rng;
    formula::TextParams m_p;
    bool m_mixed = false;
};

// The deepest chain 32,767 characters hold: Iif(cN,b,Iif(…,x)), its conditions c0 to c99
// over and over from the innermost call out, with how many calls it has.
struct Chain
{
    QString text;
    int calls = 0;
};
inline Chain deepestChain()
{
    Chain chain{QStringLiteral("x"), 0};
    while (chain.text.size() + 14 <= 32767) {
        chain.text = QStringLiteral("Iif(c%1,b,").arg(chain.calls % 100) + chain.text + u')';
        ++chain.calls;
    }
    return chain;
}

// Runs `work` on a thread with a 256 KB stack: what a deep formula must never need more of.
inline bool onSmallStack(const std::function<void()>& work)
{
    QThread* thread = QThread::create(work);
    thread->setStackSize(256 * 1024);
    thread->start();
    const bool done = thread->wait(120000);
    delete thread;
    return done;
}

} // namespace testing
