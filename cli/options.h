#pragma once

#include <formula/format.h>
#include <formula/reader.h>
#include <formula/textparams.h>

#include <QString>
#include <QStringList>
#include <optional>

namespace cli {

enum class Command { Check, Format, Tree, Paths };

// What the command line asks for.
struct Options
{
    Command command = Command::Check;
    QStringList files; // "-" for standard input
    bool lines = false;
    formula::TextParams params;
    formula::FormatOptions format;
    bool compact = false;
    bool json = false;
    // Every call wherever it stands, the text around kept; --strict: the node control's
    // documented reading.
    formula::Grammar grammar = formula::Grammar::Complete;
};

// The parameters' presets, by name: the same dialects as the window's.
std::optional<formula::TextParams> dialect(const QString& name);
QStringList dialectNames();

// The parameters the window uses: the per-user settings when present, the defaults
// otherwise.
formula::TextParams windowParams();

// Reads the command line. On bad usage, `error` says why and nothing else is set; on
// --help or --version, `exitNow` holds what to print and the code to exit with.
struct Parsed
{
    Options options;
    QString error;
    std::optional<std::pair<QString, int>> exitNow;
};
Parsed parse(const QStringList& arguments);

} // namespace cli
