/*
 * Declares the amino acid analysis function: its index, captions, tab label and the command "aaa".
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::aaa {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_AAA,
        .Caption = QStringLiteral("Amino Acid Analysis"),
        .TabString = QStringLiteral("AAA"),
        .MenuCaption = QStringLiteral("Amino Acid Analysis"),
        .Commands = { QStringLiteral("aaa") },
    };
}

} // namespace Quillon::Functions::aaa
