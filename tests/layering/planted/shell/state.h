#pragma once

#include "store/database.h"
#include "assets/asset_window.h"
