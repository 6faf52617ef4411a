#pragma once
// Registers the views of records and lists: the object window, the table window with its
// print, attachments and reading aloud, in the hooks of the lower areas.
void ZarejestrujWidoki();
