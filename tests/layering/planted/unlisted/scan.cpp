#include "unlisted/scan.h"
#include "app/main_window.h"
