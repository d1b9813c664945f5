/*
 * Reads and writes one Setting in the per-user store under kAppName, passing the setting's default
 * along with each read.
 */
#include "settings/baspublics.h"

namespace brelok {

QString readSetting(platform::Services& services, const Setting& setting)
{
    return services.readSetting(kAppName, setting.section, setting.key, setting.defaultValue);
}

platform::WriteResult writeSetting(platform::Services& services, const Setting& setting,
                                   const QString& value)
{
    return services.writeSetting(kAppName, setting.section, setting.key, value);
}

} // namespace brelok
