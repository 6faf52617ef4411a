#pragma once
// The workshop's windows: the records' editors, dialogs and the module windows of the catalogue.
void ZarejestrujOknaWarsztatu();
