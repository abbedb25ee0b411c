#include "base/DataCollector.h"
#include "functions/StretchData.h"
