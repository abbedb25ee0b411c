#include "base/FuncDecl.h"

namespace Quillon::Functions::iso {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Iso,
        .Caption = QStringLiteral("Isotopic Profile"),
        .TabString = QStringLiteral("Iso"),
        .MenuCaption = QStringLiteral("Isotopic Profile"),
    };
}

} // namespace Quillon::Functions::iso
