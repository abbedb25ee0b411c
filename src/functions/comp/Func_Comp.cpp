/*
 * Registers the building block composition function with the shell: its function index, its
 * window, tab and menu captions, and the one command word "comp".
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::comp {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Comp,
        .Caption = QStringLiteral("Building Block Composition"),
        .TabString = QStringLiteral("Comp"),
        .MenuCaption = QStringLiteral("Building Block Composition"),
        .Commands = { QStringLiteral("comp") },
    };
}

} // namespace Quillon::Functions::comp
