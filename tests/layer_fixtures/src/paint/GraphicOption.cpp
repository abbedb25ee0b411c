#include "charts/Win_MSSpectra.h"
