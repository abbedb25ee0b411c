/*
 * Declares a command named frag; only its name is set.
 */
#include "functions/frag/Proc_Frag.h"
#include "shell/StringGrid.h"

const auto decl = TmCommandDecl { .Name = QStringLiteral("frag") };
