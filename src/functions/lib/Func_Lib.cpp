/*
 * Declares the Combinatorial Library function: its index, its captions for window, tab and menu,
 * and the command word "lib".
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::lib {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Lib,
        .Caption = QStringLiteral("Combinatorial Library"),
        .TabString = QStringLiteral("Lib"),
        .MenuCaption = QStringLiteral("Combinatorial Library"),
        .Commands = { QStringLiteral("lib") },
    };
}

} // namespace Quillon::Functions::lib
