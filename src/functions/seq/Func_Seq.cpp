#include "base/FuncDecl.h"

namespace Quillon::Functions::seq {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Seq,
        .Caption = QStringLiteral("Sequence Parameters"),
        .TabString = QStringLiteral("Seq"),
        .MenuCaption = QStringLiteral("Sequence Parameters"),
        // Offered only when the build publishes every function.
        .PublishedByDefault = false,
        .Commands = { QStringLiteral("seqpara") },
    };
}

} // namespace Quillon::Functions::seq
