#pragma once

#include <memory>

namespace Corvane {

/** @brief Who ends the application: the desktop program, the command line or a test that only records it. */
class IApplicationExitService
{
public:
    virtual ~IApplicationExitService() = default;
    /** @brief Ends the application with the exit code; a recording implementation may return. */
    virtual void Terminate(int iExitCode) = 0;
};

/**
 * @brief Ends the application through the installed service. Without one the process exits at once with
 * the given code.
 */
class LmApplicationExit
{
public:
    LmApplicationExit() = delete;

    static void Terminate(int iExitCode);
    /** @brief Installs a service (null: the default). @return the previous one, so a caller can put it back. */
    static std::unique_ptr<IApplicationExitService> SetService(std::unique_ptr<IApplicationExitService> service);
};

} // namespace Corvane
