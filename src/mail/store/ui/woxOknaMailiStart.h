#pragma once
// What the mail windows bring to a running program: the account window, the mail editor, the
// e-mail settings window, the SMS gateway behind the program's SMS actions and its settings.
void ZarejestrujOknaMaili();
// Asks for the SMS gateway's login, password and address; True when confirmed.
bool UstawieniaBramkiSMS();
