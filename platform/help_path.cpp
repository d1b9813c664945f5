/*
 * Places the help file in the directory that holds the running executable.
 */
#include "platform/help_path.h"

#include <QCoreApplication>

namespace platform {

QString helpFilePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/Brelok.hlp");
}

} // namespace platform
