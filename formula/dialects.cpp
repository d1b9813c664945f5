/*
 * Holds the fixed table of host dialects. Each entry pairs a command-line name and a window title
 * with the text parameters reading and writing use for that host.
 */
#include "formula/dialects.h"

namespace formula {

const std::vector<Dialect>& dialects()
{
    // A function-local static is built once, on the first call, and the returned reference stays
    // valid for the rest of the program.
    static const std::vector<Dialect> all{
        {QStringLiteral("access"),
         QStringLiteral("Access / VBA"),
         {QStringLiteral("IIf"), QStringLiteral(", "), QStringLiteral(" _"), QStringLiteral("\"")}},
        {QStringLiteral("excel"),
         QStringLiteral("Excel (EN)"),
         {QStringLiteral("IF"), QStringLiteral(","), QString(), QStringLiteral("\"")}},
        {QStringLiteral("excel-fr"),
         QStringLiteral("Excel (FR)"),
         {QStringLiteral("SI"), QStringLiteral(";"), QString(), QStringLiteral("\"")}},
        {QStringLiteral("sql"),
         QStringLiteral("SQL"),
         {QStringLiteral("IIF"), QStringLiteral(","), QString(), QStringLiteral("'")}},
        {QStringLiteral("rapports"),
         QStringLiteral("Rapports"),
         {QStringLiteral("IIf"), QStringLiteral(", "), QStringLiteral(" _"), QStringLiteral("\"")}},
    };
    return all;
}

std::optional<TextParams> dialectNamed(const QString& name)
{
    // Names match exactly, case included, and an unknown name gives no parameters.
    for (const Dialect& d : dialects())
        if (d.name == name)
            return d.params;
    return std::nullopt;
}

} // namespace formula
