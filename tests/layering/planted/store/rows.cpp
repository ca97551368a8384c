#include "store/rows.h"
#include "ui/text.h"
#include "shell/app_state.h"
#include <QString>
#include <QLineEdit>
#include <QtGui/QImage>
#include "./../ui/button.h"
#include "unlisted/scan.h"
