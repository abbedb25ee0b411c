#pragma once

#include <QIcon>
#include <QPixmap>

namespace Quillon::Presentation {

/** @brief The few pictures of the button bar, drawn, so they look the same on every desktop. */
class TmIcons
{
public:
    TmIcons() = delete;
    [[nodiscard]] static QIcon Copy();
    [[nodiscard]] static QIcon Print();
    [[nodiscard]] static QIcon Database();
    [[nodiscard]] static QIcon Sequence();
    /** @brief The program's own icon (the picture of the desktop entry), for every window's title bar. */
    [[nodiscard]] static QIcon Program();
    /** @brief Small stick spectra marked "+" and "−" for the positive and negative MS modes. */
    [[nodiscard]] static QPixmap MSPositive();
    [[nodiscard]] static QPixmap MSNegative();
};

} // namespace Quillon::Presentation
