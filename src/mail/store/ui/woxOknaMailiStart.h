#pragma once
// What the mail windows bring to a running program: the account window, the mail editor, the
// e-mail settings window, the SMS window, the SMS gateway behind the program's SMS actions and
// its settings (UstawieniaBramkiSMS comes with the SMS window).
#include "mail/ui/TeSMS.h"

void ZarejestrujOknaMaili();
