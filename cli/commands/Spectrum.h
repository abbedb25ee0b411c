#pragma once

#include "Console.h"
#include "EntityList.h"
#include "base/SeqTrans_Def.h"
#include "notation/MSSpectraData.h"
#include "notation/Proc_Mass.h"

#include <QString>

namespace Quillon::Cli::Commands {

/**
 * @brief The --compositions output: one mass<TAB>weight<TAB>composition line per kept composition, in order,
 * numbers with a point whatever the locale, for other programs to read.
 */
inline void WriteCompositions(TmOutput& aOut, const Corvane::TmEntityList<Logic::TmMWFreqSeqZ>& aList)
{
    for (const Logic::TmMWFreqSeqZ& item : aList) {
        aOut.Write(Logic::FloatToStrGeneral15(item.MW, u'.'));
        aOut.Write(u"\t");
        aOut.Write(Logic::FloatToStrGeneral15(item.Freq, u'.'));
        aOut.Write(u"\t");
        aOut.Line(item.Seq);
    }
}

/** @brief The default output: the spectrum window's full peak table, then its summary line. */
inline void WriteSpectrum(TmOutput& aOut, const Logic::TmSpectrumResult& aResult)
{
    aOut.WriteGrid(Logic::FullPeakTable(aResult));
    aOut.Line(aResult.Summary);
}

} // namespace Quillon::Cli::Commands
