#pragma once

#include "formula/textparams.h"

#include <QString>
#include <optional>
#include <vector>

namespace formula {

// The parameters of the hosts people paste formulas from, by name: the command line's
// --dialect and the presets of the window's configuration.
struct Dialect
{
    QString name;  // for the command line: "access", "excel"…
    QString title; // for the window: "Access / VBA", "Excel (EN)"…
    TextParams params;
};

const std::vector<Dialect>& dialects();
std::optional<TextParams> dialectNamed(const QString& name);

} // namespace formula
