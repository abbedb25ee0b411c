// A function declaration whose only set field is its "Fragmentation" caption.
const auto decl = TmFuncDecl { .Caption = QStringLiteral("Fragmentation") };
