#pragma once

#include <QString>
#include <QStringList>

namespace brelok {

// How a formula file is written: UTF-8, or Windows-1252, the code page Access and VBA
// export in.
enum class FileEncoding { Utf8, Windows1252 };

// A formula kept in a text file: lines ending with a line feed, one line end after the
// formula. Reading takes CR LF and CR as line ends too, and drops the one line end at the
// end of the file, so that what is written reads back the same.
struct FormulaFile
{
    QString text;  // line ends as line feeds
    QString error; // why the file could not be read, or nothing
    // Read as UTF-8, the bytes are not UTF-8; they may be read as Windows-1252.
    bool notUtf8 = false;
};

FormulaFile readFormulaFile(const QString& path, FileEncoding encoding = FileEncoding::Utf8);
// The text with every line end, CR LF or CR, as a line feed: as the pane and the file hold it.
QString withLineFeeds(QString text);
// Whether every character of the text has its code in the encoding.
bool encodes(const QString& text, FileEncoding encoding);
// Why the file could not be written, or nothing; a failed write leaves the file as it was.
QString writeFormulaFile(const QString& path, const QString& text,
                         FileEncoding encoding = FileEncoding::Utf8);

// The filters of the open dialog; a name without extension gets ".txt".
QStringList formulaFileFilters();
QString withTextExtension(const QString& path);
// The filters of the save dialog: a formula in text in each encoding, the one given first,
// then any file, which keeps the given encoding.
QStringList formulaSaveFilters(FileEncoding current);
// The encoding a filter of the save dialog writes in.
FileEncoding encodingOfFilter(const QString& filter, FileEncoding current);

} // namespace brelok
