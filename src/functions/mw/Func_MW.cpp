/*
 * Declares the molecular-weight function: its index, window and menu captions, tab text and the
 * command word "mw".
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::mw {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_MW,
        .Caption = QStringLiteral("Molecular Weight"),
        .TabString = QStringLiteral("M W"),
        .MenuCaption = QStringLiteral("Molecular Weight"),
        .Commands = { QStringLiteral("mw") },
    };
}

} // namespace Quillon::Functions::mw
