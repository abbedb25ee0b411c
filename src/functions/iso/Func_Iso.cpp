/*
 * Declares the Isotopic Profile function: its index, its window, tab and menu captions, and its
 * command word "iso".
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::iso {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Iso,
        .Caption = QStringLiteral("Isotopic Profile"),
        .TabString = QStringLiteral("Iso"),
        .MenuCaption = QStringLiteral("Isotopic Profile"),
        .Commands = { QStringLiteral("iso") },
    };
}

} // namespace Quillon::Functions::iso
