/*
 * Declares the elemental analysis function to the shell: its function index, window and menu
 * captions, tab text and command word "ea".
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::ea {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_EA,
        .Caption = QStringLiteral("Elemental Analysis"),
        .TabString = QStringLiteral("E A"),
        .MenuCaption = QStringLiteral("Elemental Analysis"),
        .Commands = { QStringLiteral("ea") },
    };
}

} // namespace Quillon::Functions::ea
