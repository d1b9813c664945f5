/*
 * Reads a help file into numbered topics. load first checks that the file exists and opens,
 * storing a French message in m_error when either fails. Otherwise it reads the whole file as
 * UTF-8 and passes the text to parse. parse walks the lines once, adding each line to the open
 * topic's body until the next header closes that topic. Skipped lines become warnings rather than
 * failures. find is a linear search in file order.
 */
#include "help/helpfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace brelok {

HelpFile HelpFile::load(const QString& path)
{
    // The path is shown quoted and with the platform's separators in both error messages.
    const QString shown = u'"' + QDir::toNativeSeparators(path) + u'"';
    QFile file(path);
    if (!file.exists()) {
        HelpFile missing;
        missing.m_error =
            QStringLiteral("Le fichier d'aide ") + shown + QStringLiteral(" est introuvable.");
        return missing;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        HelpFile unreadable;
        unreadable.m_error = QStringLiteral("Le fichier d'aide ") + shown +
                             QStringLiteral(" ne peut pas être lu : ") + file.errorString();
        return unreadable;
    }
    return parse(QString::fromUtf8(file.readAll()));
}

HelpFile HelpFile::parse(const QString& text)
{
    static const QRegularExpression header(
        QStringLiteral(R"(^\[\s*topic\s+(\d{1,9})\s*\]\s*(.*)$)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression looksLikeHeader(QStringLiteral(R"(^\[\s*topic\b)"),
                                                    QRegularExpression::CaseInsensitiveOption);

    HelpFile help;
    HelpTopic* current = nullptr;
    QStringList body;
    // Joins the gathered lines and trims them, so blank lines around a body are dropped. It then
    // clears current, so no pointer into m_topics is held when the next topic is appended.
    const auto closeTopic = [&] {
        if (current != nullptr)
            current->body = body.join(u'\n').trimmed();
        current = nullptr;
        body.clear();
    };

    QString source = text;
    // Without this, a byte order mark would stop a first-line header from matching the anchored
    // pattern.
    if (source.startsWith(QChar(0xFEFF)))
        source.remove(0, 1);
    const QStringList lines = source.split(u'\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // Files with CRLF line ends still match headers whose titles end at the line's end.
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString lineRef = QStringLiteral("ligne ") + QString::number(i + 1);

        const QRegularExpressionMatch match = header.match(line);
        if (match.hasMatch()) {
            closeTopic();
            // At most nine digits are captured, so toInt cannot overflow: 999999999 is below the
            // int limit.
            const int number = match.captured(1).toInt();
            if (number == 0 || help.contains(number)) {
                help.m_warnings.append(lineRef + QStringLiteral(" : la rubrique ") +
                                       QString::number(number) +
                                       QStringLiteral(" est ignorée (numéro nul ou déjà pris)."));
                // Its body is skipped along with it.
                current = nullptr;
                // Lines are skipped up to the next line that looks like a header, even a malformed
                // one. Thus a second "[topic 7]" loses its whole body.
                while (i + 1 < lines.size() && !looksLikeHeader.match(lines.at(i + 1)).hasMatch())
                    ++i;
                continue;
            }
            QString title = match.captured(2).trimmed();
            if (title.isEmpty())
                title = QStringLiteral("Rubrique ") + QString::number(number);
            help.m_topics.append({number, title, {}});
            current = &help.m_topics.last();
            continue;
        }
        // A malformed header such as "[topic x]" does not close the open topic. The lines after it
        // keep going into that topic's body.
        if (looksLikeHeader.match(line).hasMatch()) {
            help.m_warnings.append(lineRef +
                                   QStringLiteral(" : en-tête de rubrique mal formé, ignoré."));
            continue;
        }
        // Lines before the first valid header, the preamble, are dropped because current is still
        // null.
        if (current != nullptr)
            body.append(line);
    }
    closeTopic();
    return help;
}

const HelpTopic* HelpFile::find(int number) const
{
    for (const HelpTopic& topic : m_topics) {
        if (topic.number == number)
            return &topic;
    }
    return nullptr;
}

} // namespace brelok
