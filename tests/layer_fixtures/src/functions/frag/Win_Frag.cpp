#include "functions/frag/Proc_Frag.h"
#include "functions/mw/Win_MW.h"
