#pragma once

#include <QStringList>

namespace Quillon::Cli {

/**
 * @brief Runs one command line (without the program name).
 * @return the exit status: 0, 1 error, 2 bad usage, 130 interrupted by Ctrl+C.
 */
int Run(const QStringList& args);

/** @return whether the command line names a command that draws pictures, which needs a GUI application. */
bool NeedsGuiApplication(const QStringList& args);

} // namespace Quillon::Cli
