#pragma once

#include "base/DataCollector.h"

#include <QList>
#include <QString>

namespace Quillon::Logic {

/**
 * @brief What a sequence fills into the entry rows of a window: its stack list as name and count rows, and
 * its cyclic bridges as the bridge boxes take them (ticked, with their counts, when there are any).
 */
struct TmSequenceRows
{
    QList<TmNameCountText> Residues;
    bool Amide = false;
    QString AmideCount;
    bool Disulfide = false;
    QString DisulfideCount;

    /** @throws Corvane::Exception for unbalanced brackets. */
    [[nodiscard]] static TmSequenceRows FromSequence(const QString& ASeq);
};

} // namespace Quillon::Logic
