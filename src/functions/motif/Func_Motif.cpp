/*
 * Describes the Motif function: index FNC_Motif, the same caption for window, tab and menu, and
 * the single command "motif".
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::motif {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Motif,
        .Caption = QStringLiteral("Motif"),
        .TabString = QStringLiteral("Motif"),
        .MenuCaption = QStringLiteral("Motif"),
        .Commands = { QStringLiteral("motif") },
    };
}

} // namespace Quillon::Functions::motif
