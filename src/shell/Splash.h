#pragma once

#include <QWidget>

class QLabel;

namespace Quillon::Presentation {

/** @brief The start-up window: the program's name above a loading line that tells what is being done. */
class TmWin_Splash : public QWidget
{
    Q_OBJECT

public:
    explicit TmWin_Splash(QWidget* parent = nullptr);
    void ShowLoading(const QString& sText);
    [[nodiscard]] QString LoadingText() const;

private:
    QLabel* FLoading = nullptr;
};

/**
 * @brief Starts the program as a user sees it: splash lines, the main window at its golden size, the
 * molecular-weight function, the final height. Pauses go through the UI services (none in tests).
 * @return the main window, shown.
 */
class TmWin_MDI* RunStartup();

} // namespace Quillon::Presentation
