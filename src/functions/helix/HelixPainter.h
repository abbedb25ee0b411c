#pragma once

#include "functions/helix/Proc_Helix.h"

#include <QFont>
#include <QImage>

namespace Quillon::Presentation {

/** @brief The sizes of a helix drawing, measured with the graph font on an image. */
[[nodiscard]] Logic::TmHelixStyle HelixStyle(const QFont& aFont, int iPenWidth, int iMarkerSize);

/**
 * @return the picture on a white image: lines in aqua and dots in lime in colour (all black otherwise),
 * labels on white in the graph font.
 */
[[nodiscard]] QImage HelixImage(const Logic::TmHelixPicture& aPicture, const QFont& aFont, bool bInColor);

} // namespace Quillon::Presentation
