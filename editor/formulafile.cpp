/*
 * Reads and writes formula text files in UTF-8 or Windows-1252, and supplies the file dialogs'
 * filter strings. Reading decodes the bytes, turns every line end into a line feed and drops one
 * trailing line feed; writing adds exactly one back, so a saved formula reads back unchanged.
 * Writing goes through QSaveFile, so the target is replaced only on commit. Each filter string is
 * built in one function, so encodingOfFilter compares the dialog's answer with the very same text.
 */
#include "formulafile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace brelok {

namespace {
// Qt reads and writes Windows-1252 through ICU.
const char kWindows1252[] = "windows-1252";

QString textFilter()
{
    return QStringLiteral("Formule en texte (*.txt)");
}
QString windows1252Filter()
{
    return QStringLiteral("Formule en texte Windows-1252 (*.txt)");
}
QString anyFileFilter()
{
    return QStringLiteral("Tous les fichiers (*)");
}
} // namespace

FormulaFile readFormulaFile(const QString& path, FileEncoding encoding)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    QString text;
    if (encoding == FileEncoding::Windows1252) {
        QStringDecoder windows(kWindows1252);
        if (!windows.isValid())
            return {{}, QStringLiteral("le codage Windows-1252 n'est pas disponible")};
        text = windows(bytes);
    } else {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8(bytes);
        // Malformed UTF-8 returns with notUtf8 set, so the caller can offer a Windows-1252
        // reading; the Windows-1252 branch fails only when the codec is unavailable.
        if (utf8.hasError())
            return {{}, QStringLiteral("ce n'est pas un texte en UTF-8"), true};
    }
    text = withLineFeeds(text);
    // Only one line feed goes: a file holding "a\n\n" reads as "a\n", which writeFormulaFile
    // writes back as "a\n\n".
    if (text.endsWith(u'\n'))
        text.chop(1);
    return {text, {}};
}

QString withLineFeeds(QString text)
{
    // CR LF is replaced before a lone CR, or each CR LF would become two line feeds; "a\r\nb\rc"
    // becomes "a\nb\nc".
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

bool encodes(const QString& text, FileEncoding encoding)
{
    if (encoding == FileEncoding::Utf8)
        return true;
    QStringEncoder windows(kWindows1252);
    const QByteArray bytes = windows(text);
    // The encoded bytes are discarded; only the encoder's state after a full pass gives the
    // answer.
    return windows.isValid() && !windows.hasError();
}

QString writeFormulaFile(const QString& path, const QString& text, FileEncoding encoding)
{
    const QString lines = withLineFeeds(text) + u'\n';
    QByteArray bytes;
    if (encoding == FileEncoding::Windows1252) {
        QStringEncoder windows(kWindows1252);
        bytes = windows(lines);
        if (!windows.isValid() || windows.hasError())
            return QStringLiteral(
                "la formule a des caractères que Windows-1252 ne sait pas écrire");
    } else {
        bytes = lines.toUtf8();
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // Returning before commit leaves the target as it was, since an uncommitted QSaveFile discards
    // its temporary file.
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}

QStringList formulaFileFilters()
{
    return {textFilter(), anyFileFilter()};
}

QString withTextExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".txt") : path;
}

QStringList formulaSaveFilters(FileEncoding current)
{
    if (current == FileEncoding::Windows1252)
        return {windows1252Filter(), textFilter(), anyFileFilter()};
    return {textFilter(), windows1252Filter(), anyFileFilter()};
}

FileEncoding encodingOfFilter(const QString& filter, FileEncoding current)
{
    if (filter == textFilter())
        return FileEncoding::Utf8;
    if (filter == windows1252Filter())
        return FileEncoding::Windows1252;
    // The any-file filter, or any other string, keeps the current encoding.
    return current;
}

} // namespace brelok
