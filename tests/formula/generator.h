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
    if (call.ifTrue.call)
        n += countCalls(*call.ifTrue.call);
    if (call.ifFalse && call.ifFalse->call)
        n += countCalls(*call.ifFalse->call);
    return n;
}

inline int depthOf(const formula::Call& call)
{
    int deepest = 0;
    if (call.ifTrue.call)
        deepest = depthOf(*call.ifTrue.call);
    if (call.ifFalse && call.ifFalse->call)
        deepest = qMax(deepest, depthOf(*call.ifFalse->call));
    return 1 + deepest;
}

class FormulaGenerator
{
public:
    FormulaGenerator(quint32 seed, const formula::TextParams& params) : m_rng(seed), m_p(params) {}

    // A call nested at most `depth` levels below, its parts as they read back: trimmed,
    // without a top-level separator or a call of the function, a value if false never
    // empty (an empty one is written as none).
    formula::Call call(int depth)
    {
        formula::Call c;
        c.condition = plain(false);
        c.ifTrue = value(depth, false);
        if (chance(70))
            c.ifFalse = value(depth, true);
        return c;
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
        argument(call.condition, true);
        argument(call.ifTrue.call ? render(*call.ifTrue.call) : call.ifTrue.text, false);
        if (call.ifFalse)
            argument(call.ifFalse->call ? render(*call.ifFalse->call) : call.ifFalse->text, false);
        return text + u')';
    }

private:
    bool chance(int percent) { return int(m_rng.bounded(100)) < percent; }
    QString pick(std::initializer_list<const char*> options)
    {
        return QString::fromUtf8(*(options.begin() + m_rng.bounded(int(options.size()))));
    }

    formula::Value value(int depth, bool nonEmpty)
    {
        if (depth > 0 && chance(55))
            return formula::Value::ofCall(call(depth - 1));
        return formula::Value::ofText(plain(nonEmpty));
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
