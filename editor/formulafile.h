#pragma once

#include <QString>
#include <QStringList>

namespace brelok {

// A formula kept in a text file: UTF-8, lines ending with a line feed, one line end after
// the formula. Reading takes CR LF and CR as line ends too, and drops the one line end at the
// end of the file, so that what is written reads back the same.
struct FormulaFile
{
    QString text;  // line ends as line feeds
    QString error; // why the file could not be read, or nothing
};

FormulaFile readFormulaFile(const QString& path);
// The text with every line end, CR LF or CR, as a line feed: as the pane and the file hold it.
QString withLineFeeds(QString text);
// Why the file could not be written, or nothing; a failed write leaves the file as it was.
QString writeFormulaFile(const QString& path, const QString& text);

// The filters of the open and save dialogs; a name without extension gets ".txt".
QStringList formulaFileFilters();
QString withTextExtension(const QString& path);

} // namespace brelok
