#pragma once

// The formulas the benchmarks read and build: the deepest and the widest 32,767
// characters hold, and one someone would write.

#include <QString>
#include <QStringList>

namespace bench {

constexpr int kLongest = 32767;

// Calls nested through the value if false, as deep as 32,767 characters allow.
inline QString deepFormula(int& calls)
{
    const QString open = QStringLiteral("Iif(a,b,");
    const QString inner = QStringLiteral("Iif(a,b)");
    const int levels = (kLongest - int(inner.size())) / int(open.size() + 1);
    calls = levels + 1;
    QString text;
    for (int i = 0; i < levels; ++i)
        text += open;
    text += inner + QString(levels, u')');
    return text.insert(5, QString(kLongest - int(text.size()), u'z'));
}

inline void balanced(int calls, QString& out, const QStringList& conditions,
                     const QStringList& values, int& n)
{
    if (calls == 0) {
        out += values[n++ % values.size()];
        return;
    }
    const int left = (calls - 1) / 2;
    out += QStringLiteral("Iif(") + conditions[n++ % conditions.size()] + QStringLiteral(", ");
    balanced(left, out, conditions, values, n);
    out += QStringLiteral(", ");
    balanced(calls - 1 - left, out, conditions, values, n);
    out += u')';
}

// A balanced tree of as many short calls as 32,767 characters hold.
inline QString wideFormula(int& calls)
{
    calls = (kLongest - 1) / 9;
    const QStringList c{QStringLiteral("c")};
    const QStringList v{QStringLiteral("v")};
    int n = 0;
    QString text;
    balanced(calls, text, c, v, n);
    text.replace(QStringLiteral(", "), QStringLiteral(","));
    return text.insert(5, QString(kLongest - int(text.size()), u'z'));
}

// Calls side by side as a spreadsheet adds them up, as many as 32,767 characters hold:
// =Iif(c1>0,1,0)+Iif(c2>0,1,0)+…
inline QString sideBySideFormula(int& calls)
{
    QString text = QStringLiteral("=");
    calls = 0;
    for (;;) {
        const QString call = QStringLiteral("Iif(c%1>0,1,0)").arg(calls + 1);
        if (text.size() + call.size() + 1 > kLongest)
            break;
        text += (calls > 0 ? QStringLiteral("+") : QString()) + call;
        ++calls;
    }
    return text;
}

// A formula someone would write: conditions on fields, quoted texts with
// parentheses and doubled quotes, calculations.
inline QString realisticFormula(int calls)
{
    const QStringList conditions{
        QStringLiteral("[Montant] > 1000 And [Type] = \"A\""),
        QStringLiteral("Len(Trim([Nom])) = 0"),
        QStringLiteral("[Date] < DateSerial(2024, 1, 1)"),
        QStringLiteral("[Pays] In (\"FR\", \"BE\")"),
        QStringLiteral("Nz([Remise], 0) >= 0.15"),
    };
    const QStringList values{
        QStringLiteral("\"Remise (10 %)\""),
        QStringLiteral("[Montant] * 0.9"),
        QStringLiteral("\"Client \"\"VIP\"\"\" & [Nom]"),
        QStringLiteral("Null"),
        QStringLiteral("Format([Date], \"dd/mm/yyyy\")"),
    };
    int n = 0;
    QString text;
    balanced(calls, text, conditions, values, n);
    return text;
}

} // namespace bench
