/*
 * Registers the compiled-in resources once, guarded by a static flag.
 */
#include "dialogs/init_resources.h"

#include <QtCore/qglobal.h>

void init_resources()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(resources);
}
