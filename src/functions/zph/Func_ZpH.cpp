#include "base/FuncDecl.h"

namespace Quillon::Functions::zph {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_ZpH,
        .Caption = QStringLiteral("Z - pH Profile"),
        .TabString = QStringLiteral("Z-pH"),
        .MenuCaption = QStringLiteral("Z - pH Profile"),
        // Offered only when the build publishes every function.
        .PublishedByDefault = false,
        .Commands = { QStringLiteral("zph") },
    };
}

} // namespace Quillon::Functions::zph
