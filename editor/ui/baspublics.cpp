/*
 * Holds the formula text settings as globals that start at their defaults. loadParametres() reads
 * them through the platform services, under the application's name and each setting's section and
 * key.
 */
#include "ui/baspublics.h"

namespace brelok {

QString gsFonction = kDefaultFonction;
QString gsSepArg = kDefaultSepArg;
QString gsSautLigne = kDefaultSautLigne;
QString gsCitation = kDefaultCitation;
int giNiveauxMax = kDefaultNiveauxMax;

QString readSetting(platform::Services& services, const Setting& setting)
{
    return services.readSetting(kAppName, setting.section, setting.key, setting.defaultValue);
}

platform::WriteResult writeSetting(platform::Services& services, const Setting& setting,
                                   const QString& value)
{
    return services.writeSetting(kAppName, setting.section, setting.key, value);
}

void loadParametres(platform::Services& services)
{
    // The four text settings are taken as read, with no check.
    gsFonction = readSetting(services, kParamFonction);
    gsSepArg = readSetting(services, kParamSepArg);
    gsSautLigne = readSetting(services, kParamSautLigne);
    gsCitation = readSetting(services, kParamCitation);
    bool ok = false;
    // The level count is trimmed and must parse as an integer from 1 to kMostNiveauxMax. Anything
    // else, such as "0" or "abc", gives the default.
    const int levels = readSetting(services, kParamNiveauxMax).trimmed().toInt(&ok);
    giNiveauxMax = ok && levels >= 1 && levels <= kMostNiveauxMax ? levels : kDefaultNiveauxMax;
}

QStringList parametresPanelTexts()
{
    // The panel lists four of the five settings; the level count is not shown.
    return {QStringLiteral("Fonction = ") + gsFonction, QStringLiteral("Séparateur = ") + gsSepArg,
            QStringLiteral("Saut de ligne = ") + gsSautLigne,
            QStringLiteral("Citation = ") + gsCitation};
}

} // namespace brelok
