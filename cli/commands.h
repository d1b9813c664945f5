#pragma once

#include "options.h"
#include "sources.h"

#include <QTextStream>

namespace cli {

// Exit codes, as --help and the README give them.
enum ExitCode { kAllFine = 0, kDiagnosed = 1, kBadUsage = 2 };

// Runs the command over the formulas read: results to `out`, messages to `err`. Returns
// the exit code.
int run(const Options& options, const Sources& sources, QTextStream& out, QTextStream& err);

} // namespace cli
