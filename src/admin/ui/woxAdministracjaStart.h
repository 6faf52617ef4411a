#pragma once
// The administration windows a running program can open.
void ZarejestrujAdministracje();
