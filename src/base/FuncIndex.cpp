/*
 * Maps a function index to its enumeration name through a table kept in enumeration order; an
 * index outside the table gives an empty string.
 */
#include "FuncIndex.h"

namespace Quillon::Logic {

const char* FuncIndexName(TnFuncIndex nIndex)
{
    static const char* const names[FuncIndexCount]
        = { "FNC_None", "FNC_AAA", "FNC_Comp", "FNC_Digest", "FNC_EA", "FNC_Frag", "FNC_HPLC", "FNC_Helix", "FNC_Iso",
              "FNC_Lib", "FNC_Motif", "FNC_MW", "FNC_Ref", "FNC_Seq", "FNC_ZpH", "FNC_DB", "FNC_Help", "FNC_Net" };
    const auto i = static_cast<int>(nIndex);
    return i >= 0 && i < FuncIndexCount ? names[i] : "";
}

} // namespace Quillon::Logic
