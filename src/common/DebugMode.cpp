/*
 * Decides debug mode from a test override when one is set, else from a marker file looked up once
 * per run.
 */
#include "DebugMode.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace Corvane {

namespace {
std::optional<bool> debugOverride;
}

bool LmDebugMode::IsDebugMode()
{
    if (debugOverride)
        return *debugOverride;
    // Computed on the first call only; without an application object, the current directory is
    // searched instead.
    static const bool fromMarker = [] {
        const QString folder
            = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("Debug.Tag")));
    }();
    return fromMarker;
}

void LmDebugMode::SetOverride(std::optional<bool> value)
{
    debugOverride = value;
}

} // namespace Corvane
