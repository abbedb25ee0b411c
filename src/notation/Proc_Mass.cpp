#include "Proc_Mass.h"
