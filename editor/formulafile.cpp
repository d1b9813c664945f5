#include "formulafile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace brelok {

FormulaFile readFormulaFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, file.errorString()};
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {{}, file.errorString()};
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return {{}, QStringLiteral("ce n'est pas un texte en UTF-8")};
    text = withLineFeeds(text);
    if (text.endsWith(u'\n'))
        text.chop(1);
    return {text, {}};
}

QString withLineFeeds(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
}

QString writeFormulaFile(const QString& path, const QString& text)
{
    const QString lines = withLineFeeds(text);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QByteArray bytes = (lines + u'\n').toUtf8();
    if (file.write(bytes) != bytes.size())
        return file.errorString();
    if (!file.commit())
        return file.errorString();
    return {};
}

QStringList formulaFileFilters()
{
    return {QStringLiteral("Formule en texte (*.txt)"), QStringLiteral("Tous les fichiers (*)")};
}

QString withTextExtension(const QString& path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".txt") : path;
}

} // namespace brelok
