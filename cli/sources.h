#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace cli {

// One formula to work on, and where it came from.
struct Source
{
    QString file; // as named on the command line; "<stdin>" for standard input
    int line = 1; // the line of the file the formula starts on
    QString text; // line ends as "\r\n", as the window reads its text pane
};

// What the files named hold: one formula per file, or with `byLine` one per line that is
// not blank. A file that cannot be read, or is not UTF-8, gives no formula but a message
// naming it; the other files are read all the same.
struct Sources
{
    std::vector<Source> formulas;
    QStringList errors;
};
Sources readSources(const QStringList& files, bool byLine);

} // namespace cli
