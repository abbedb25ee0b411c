#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace Quillon::Presentation {

class TmWin_MDI;

/**
 * @brief "Quick Start (Demo)": a scripted walk through the program that operates the real controls of the
 * main window, the loader pane and the function windows while the mouse pointer glides to each of them.
 *
 * Esc in the main window, the loader pane or a function window ends the tour before its next step,
 * without the closing message. The main window's key preview is on during the tour and restored after.
 */
class TmQuickStartTour
{
public:
    TmQuickStartTour() = delete;

    /** @brief Runs the whole tour; a second call while one runs does nothing. */
    static void Run(TmWin_MDI& aMainWindow);

    /** @brief The text of the "Introduction" box. */
    [[nodiscard]] static QString IntroductionText();
    /** @brief The text of the closing "Information" box. */
    [[nodiscard]] static QString CongratulationText();

    /** @brief At most this many pixels per axis in one step of the pointer's glide. */
    static constexpr int GlideStep = 5;
    /** @brief Milliseconds between two steps of the glide. */
    static constexpr int GlideInterval = 10;

    /**
     * @brief Moves the pointer to a point of the screen: every GlideInterval ms by at most GlideStep pixels
     * per axis, in proportion to the distances left, until it is that close; then exactly onto the point.
     */
    static void GlidePointer(const QPoint& aTarget);
    /**
     * @brief Glides to a point of a widget (its centre when none is given) and clicks there: a left-button
     * press and release with the given keyboard modifiers, delivered to the control under the point.
     * @return false when the widget is gone or hidden, so nothing was clicked.
     */
    static bool ClickAt(QWidget* aWidget, const QPoint& aLocal, Qt::KeyboardModifiers nModifiers = Qt::NoModifier);
    static bool Click(QWidget* aWidget);
};

} // namespace Quillon::Presentation
