#include "settings/settings.h"

#include "settings/baspublics.h"

namespace brelok {

void Settings::loadParametres()
{
    params.function = readSetting(m_services, kParamFonction);
    params.separator = readSetting(m_services, kParamSepArg);
    params.continuation = readSetting(m_services, kParamSautLigne);
    params.quote = readSetting(m_services, kParamCitation);
    bool ok = false;
    const int levels = readSetting(m_services, kParamNiveauxMax).trimmed().toInt(&ok);
    niveauxMax = ok && levels >= 1 && levels <= kMostNiveauxMax ? levels : kDefaultNiveauxMax;
}

platform::WriteResult Settings::saveParametres()
{
    const std::pair<const Setting*, QString> entries[] = {
        {&kParamFonction, params.function},
        {&kParamSepArg, params.separator},
        {&kParamSautLigne, params.continuation},
        {&kParamCitation, params.quote},
        {&kParamNiveauxMax, QString::number(niveauxMax)}};
    for (const auto& [setting, value] : entries) {
        const platform::WriteResult written = writeSetting(m_services, *setting, value);
        if (!written.ok)
            return written;
    }
    return {};
}

QStringList Settings::panelTexts() const
{
    return {QStringLiteral("Fonction = ") + params.function,
            QStringLiteral("Séparateur = ") + params.separator,
            QStringLiteral("Saut de ligne = ") + params.continuation,
            QStringLiteral("Citation = ") + params.quote};
}

} // namespace brelok
