#include "functions/helix/Proc_Helix.h"
#include "shell/Win_MDI.h"
