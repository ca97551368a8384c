#include "app/main.h"
#include "assets/asset_window.h"
#include "ui/window.h"
