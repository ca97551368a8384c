#include "ui/button.h"
#include "ui/window.h"
#include "store/database.h"
