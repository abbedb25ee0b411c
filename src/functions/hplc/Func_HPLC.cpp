#include "base/FuncDecl.h"

namespace Quillon::Functions::hplc {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_HPLC,
        .Caption = QStringLiteral("HPLC Separation"),
        .TabString = QStringLiteral("HPLC"),
        .MenuCaption = QStringLiteral("HPLC Retention Time"),
        // Offered only when the build publishes every function.
        .PublishedByDefault = false,
        .Commands = { QStringLiteral("hplc") },
    };
}

} // namespace Quillon::Functions::hplc
