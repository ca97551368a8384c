#include "help/view.h"
#include "app/main_window.h"
#include "shell/app_state.h"
#include "../app/main_window.h"
#include <app/main_window.h>
#include "view.h"
#include "../../src/app/main_window.h"
