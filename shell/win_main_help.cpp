// The Help menu: the user manual, the web site, e-mail and the About box.

#include "shell/win_main.h"

#include <QDesktopServices>
#include <QUrl>

#include "canvas/current_document.h"
#include "canvas/my_graphics_view.h"
#include "shell/app_state.h"
#include "shell/win_help_about.h"

void win_main::help_user_manual() {}
namespace {

const char product_web_page[] = "https://ardvin.example.org/";
const char support_email[] = "mailto:support@ardvin.example.org";

// The desktop opens the address; one it cannot open fails silently.
void open_help_target(const char *address)
{
    QDesktopServices::openUrl(QUrl(QString::fromLatin1(address)));
}

}  // namespace

void win_main::help_web()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    open_help_target(product_web_page);
}

void win_main::help_email()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    open_help_target(support_email);
}

void win_main::help_about()
{
    if (file_type != file_none && current_view)
        current_view->escape();
    win_help_about about(this, Qt::SplashScreen);
    about.exec();
}
