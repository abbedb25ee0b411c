/*
 * Declares the helix function to the shell: its index, window and tab captions, menu caption and
 * the "helix" command.
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::helix {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Helix,
        .Caption = QStringLiteral("Helix Wheel/Net"),
        .TabString = QStringLiteral("Helix"),
        .MenuCaption = QStringLiteral("Helix Wheel/Net"),
        .Commands = { QStringLiteral("helix") },
    };
}

} // namespace Quillon::Functions::helix
