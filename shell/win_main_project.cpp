// The Project menu's commands.

#include "shell/win_main.h"

void win_main::project_documents_manager() {}
