#include "records/rule.h"
#include "store/database.h"
#include "shell/app_state.h"
#include <QWidget>
#include <QDate>
