#include "engine/backends/headless/HeadlessPlatform.h"
