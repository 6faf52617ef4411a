#pragma once
// The tyre storage windows and the station schedule: their hooks and module registrations.
void ZarejestrujOknaOpon();
