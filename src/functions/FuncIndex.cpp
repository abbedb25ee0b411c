/*
 * Decides whether a function is published by default: a build with QUILLON_PUBLISH_ALL publishes
 * every function, otherwise all but four are published.
 */
#include "FuncIndex.h"

namespace Quillon::Logic {

bool IsFuncPublishedByDefault(TnFuncIndex nIndex)
{
#ifdef QUILLON_PUBLISH_ALL
    (void)nIndex;
    return true;
#else
    using enum TnFuncIndex;
    switch (nIndex) {
    case FNC_Ref:
    case FNC_Seq:
    case FNC_HPLC:
    case FNC_ZpH:
        return false;
    default:
        return true;
    }
#endif
}

} // namespace Quillon::Logic
