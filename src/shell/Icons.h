#pragma once

#include <QIcon>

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
};

} // namespace Quillon::Presentation
