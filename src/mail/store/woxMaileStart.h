#pragma once
// What the mail buffer brings to a running program: the mail class, and the hooks through
// which records of the lower areas check the chosen account, make a new mail, store it (its
// editor first when asked), send it and count the mails waiting to be sent.
void ZarejestrujMaile();
