/*
 * Declares the fragmentation function to the shell: its function index, caption, tab and menu
 * text, and the single command word "frag".
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::frag {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Frag,
        .Caption = QStringLiteral("Fragmentation"),
        .TabString = QStringLiteral("Frag"),
        .MenuCaption = QStringLiteral("Fragmentation"),
        .Commands = { QStringLiteral("frag") },
    };
}

} // namespace Quillon::Functions::frag
