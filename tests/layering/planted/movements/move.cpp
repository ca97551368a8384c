#include "movements/move.h"
#include "app/main_window.h"
