#include "functions/hplc/Win_HPLC.h"
