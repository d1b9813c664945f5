/*
 * Implements Settings. load() reads every value through readSetting with range checks, and each
 * entry that fails takes its Setting's default. save() writes the window, pane and zoom and
 * ignores refused writes. The text parameters and the recent files are read and written
 * separately. Recent files sit under the keys Recent1 to Recent8 and are written in one batch.
 */
#include "settings/settings.h"

#include "settings/baspublics.h"
#include "settings/placement.h"

#include <platform/twips.h>

#include <QFileInfo>

#include <cmath>

namespace brelok {

namespace {
// Stored positions and sizes beyond this (twips, about 11 metres) are no screen's.
constexpr double kFarthest = 1e7;

// Older files hold the French words as well as the English ones, or a number.
bool toBoolean(const QString& text, bool fallback)
{
    // Words are trimmed and compared case-insensitively. Other text that parses as an integer is
    // true unless it is 0, so "-1" gives true; anything else gives the fallback.
    const QString t = text.trimmed();
    if (t.compare(u"True", Qt::CaseInsensitive) == 0 ||
        t.compare(u"Vrai", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"False", Qt::CaseInsensitive) == 0 ||
        t.compare(u"Faux", Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok ? n != 0 : fallback;
}

QString booleanText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString recentKey(int i)
{
    return QStringLiteral("Recent%1").arg(i + 1);
}
} // namespace

double Settings::number(const Setting& setting, double lowest, double highest) const
{
    // The fallback is the default text read as a number, so an out-of-range windowState such as
    // "5" gives 0.
    return storedNumber(readSetting(m_services, setting), setting.defaultValue.toDouble(), lowest,
                        highest);
}

void Settings::load()
{
    // Positions may be negative and sizes may not; each value is truncated to int.
    placement =
        QRect(int(number(kStartLeft, -kFarthest, kFarthest)),
              int(number(kStartTop, -kFarthest, kFarthest)), int(number(kStartWidth, 0, kFarthest)),
              int(number(kStartHeight, 0, kFarthest)));
    windowState = int(number(kStartWindowState, 0, 2));
    editHeight = number(kStartEditHeight, 0, kFarthest);

    // The stored name first, then fonts every Debian desktop has.
    paneFont = QFont();
    paneFont.setFamilies({readSetting(m_services, kFontName), QStringLiteral("DejaVu Sans"),
                          QStringLiteral("Sans Serif")});
    paneFont.setStyleHint(QFont::SansSerif);
    // A stored 0 or -3 passes storedNumber, since the lowest allowed is -kFarthest, and becomes 1
    // point here; a size above 1000 takes the default of 8.
    paneFont.setPointSizeF(qMax(1.0, number(kFontSize, -kFarthest, 1000)));
    paneFont.setBold(toBoolean(readSetting(m_services, kFontBold), false));
    paneFont.setItalic(toBoolean(readSetting(m_services, kFontItalic), false));

    zoom = int(number(kViewZoom, platform::kZoomLeast, platform::kZoomMost));
    loadParametres();
    loadRecentFiles();
}

void Settings::save()
{
    const auto write = [this](const Setting& setting, const QString& value) {
        std::ignore = writeSetting(m_services, setting, value);
    };
    write(kStartWindowState, QString::number(windowState));
    if (windowState == 0) {
        write(kStartLeft, QString::number(float(placement.left())));
        write(kStartTop, QString::number(float(placement.top())));
        write(kStartWidth, QString::number(float(placement.width())));
        write(kStartHeight, QString::number(float(placement.height())));
    }
    write(kStartEditHeight, QString::number(double(float(editHeight))));
    // This writes the first family, which is the stored name load() put first, or family() when
    // the list is empty.
    write(kFontName, paneFont.families().value(0, paneFont.family()));
    // Rounded to four decimals: 8.25 is written as "8.25" and 9.123456 as "9.1235".
    write(kFontSize, QString::number(std::round(paneFont.pointSizeF() * 10000) / 10000));
    write(kFontBold, booleanText(paneFont.bold()));
    write(kFontItalic, booleanText(paneFont.italic()));
    write(kViewZoom, QString::number(zoom));
}

void Settings::loadParametres()
{
    params.function = readSetting(m_services, kParamFonction);
    params.separator = readSetting(m_services, kParamSepArg);
    params.continuation = readSetting(m_services, kParamSautLigne);
    params.quote = readSetting(m_services, kParamCitation);
    bool ok = false;
    const int levels = readSetting(m_services, kParamNiveauxMax).trimmed().toInt(&ok);
    // For example "0", "100" or "abc" all give the default of 7.
    niveauxMax = ok && levels >= 1 && levels <= kMostNiveauxMax ? levels : kDefaultNiveauxMax;
    completeReading = readSetting(m_services, kParamLecture)
                          .trimmed()
                          .compare(kLectureStricte, Qt::CaseInsensitive) != 0;
}

platform::WriteResult Settings::saveParametres()
{
    const std::pair<const Setting*, QString> entries[] = {
        {&kParamFonction, params.function},
        {&kParamSepArg, params.separator},
        {&kParamSautLigne, params.continuation},
        {&kParamCitation, params.quote},
        {&kParamNiveauxMax, QString::number(niveauxMax)},
        {&kParamLecture, completeReading ? kLectureComplete : kLectureStricte}};
    for (const auto& [setting, value] : entries) {
        const platform::WriteResult written = writeSetting(m_services, *setting, value);
        if (!written.ok)
            return written;
    }
    return {};
}

void Settings::loadRecentFiles()
{
    recentFiles.clear();
    for (int i = 0; i < kRecentFiles; ++i) {
        // Empty entries and duplicates are skipped, so gaps close up: with Recent1 and Recent3 set
        // and Recent2 empty, the list holds two paths.
        const QString path = m_services.readSetting(kAppName, kSectionFichiers, recentKey(i), {});
        if (!path.isEmpty() && !recentFiles.contains(path))
            recentFiles << path;
    }
}

void Settings::rememberFile(const QString& path)
{
    recentFiles = withRecentFile(recentFiles, path);
    saveRecentFiles();
}

void Settings::forgetFile(const QString& path)
{
    // The path is made absolute first, as withRecentFile stores it, so a relative path still
    // removes its entry.
    recentFiles.removeAll(QFileInfo(path).absoluteFilePath());
    saveRecentFiles();
}

void Settings::saveRecentFiles()
{
    QList<std::pair<QString, QString>> values;
    for (int i = 0; i < kRecentFiles; ++i)
        values.append({recentKey(i), recentFiles.value(i)});
    std::ignore = m_services.writeSettings(kAppName, kSectionFichiers, values); // one write
}

QStringList Settings::panelTexts() const
{
    return {QStringLiteral("Fonction = ") + params.function,
            QStringLiteral("Séparateur = ") + params.separator,
            QStringLiteral("Saut de ligne = ") + params.continuation,
            QStringLiteral("Citation = ") + params.quote};
}

QStringList withRecentFile(QStringList recent, const QString& path)
{
    // A path already in the list moves to the front; a new path added to a full list of 8 makes 9,
    // and mid() drops the oldest.
    const QString whole = QFileInfo(path).absoluteFilePath();
    recent.removeAll(whole);
    recent.prepend(whole);
    return recent.mid(0, kRecentFiles);
}

} // namespace brelok
