/*
 * Registers the digest function with the shell: its function index, its window, tab and menu
 * captions, and the one command word "digest".
 */
#include "base/FuncDecl.h"

namespace Quillon::Functions::digest {

Logic::TmFuncDecl Declaration()
{
    return {
        .FuncIndex = Logic::TnFuncIndex::FNC_Digest,
        .Caption = QStringLiteral("Digest"),
        .TabString = QStringLiteral("Digest"),
        .MenuCaption = QStringLiteral("Digest"),
        .Commands = { QStringLiteral("digest") },
    };
}

} // namespace Quillon::Functions::digest
