/*
 * Reads each file named on the command line, or standard input for "-", as strict UTF-8 and turns
 * it into formulas: one per file, or one per line that is not blank. readText opens, checks,
 * decodes and turns every line end into "\n"; readSources keeps each file's formulas or its error
 * message and goes on with the next file.
 */
#include "sources.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <cstdio>

namespace cli {

namespace {
QString stdinName()
{
    return QStringLiteral("<stdin>");
}

// The text of a file, strictly decoded, or why there is none.
bool readText(const QString& file, QString& text, QString& error)
{
    QFile in;
    const bool fromStdin = file == u"-";
    const bool opened = fromStdin ? in.open(stdin, QIODevice::ReadOnly)
                                  : (in.setFileName(file), in.open(QIODevice::ReadOnly));
    const QString name = fromStdin ? stdinName() : file;
    // A folder gets its own message whether or not opening it succeeded.
    if (!fromStdin && QFileInfo(file).isDir()) {
        error = QStringLiteral("%1 : c'est un dossier, pas un fichier.").arg(name);
        return false;
    }
    if (!opened) {
        // exists() tells a missing file from one that will not open; standard input always gets
        // the read error.
        error = in.exists() || fromStdin
                    ? QStringLiteral("%1 : lecture impossible (%2).").arg(name, in.errorString())
                    : QStringLiteral("%1 : fichier introuvable.").arg(name);
        return false;
    }
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError) {
        error = QStringLiteral("%1 : lecture impossible (%2).").arg(name, in.errorString());
        return false;
    }
    QStringDecoder decode(QStringDecoder::Utf8);
    text = decode(bytes);
    if (decode.hasError()) {
        // The line of the first bad byte, for the user to find it.
        const qsizetype bad = text.indexOf(QChar::ReplacementCharacter);
        const qsizetype line = bad < 0 ? 1 : QStringView(text).left(bad).count(u'\n') + 1;
        error = QStringLiteral("%1:%2 : ce fichier n'est pas en UTF-8 ; enregistrez-le en UTF-8.")
                    .arg(name)
                    .arg(line);
        return false;
    }
    // "\r\n" goes first, so a Windows line end becomes one "\n", not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    return true;
}
} // namespace

Sources readSources(const QStringList& files, bool byLine)
{
    Sources out;
    for (const QString& file : files) {
        QString text;
        QString error;
        if (!readText(file, text, error)) {
            out.errors << error;
            continue;
        }
        const QString name = file == u"-" ? stdinName() : file;
        if (!byLine) {
            // A file ends with a line end; the formula does not.
            while (text.endsWith(u'\n'))
                text.chop(1);
            // Line ends as the window reads them from its text pane.
            out.formulas.push_back({name, 1, text.replace(u'\n', QStringLiteral("\r\n"))});
            continue;
        }
        const QStringList lines = text.split(u'\n');
        // Blank lines still count, so each formula's line number matches its line in the file.
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (!lines[i].trimmed().isEmpty())
                out.formulas.push_back({name, int(i + 1), lines[i]});
        }
    }
    return out;
}

} // namespace cli
