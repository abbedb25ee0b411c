#include "base/FuncDecl.h"

namespace Quillon::Functions::ref {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Ref,
        .Caption = QStringLiteral("On-line Reference"),
        .TabString = QStringLiteral("Ref"),
        .MenuCaption = QStringLiteral("Reference"),
        // Offered only when the build publishes every function.
        .PublishedByDefault = false,
    };
}

} // namespace Quillon::Functions::ref
