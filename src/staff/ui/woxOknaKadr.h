#pragma once
// The windows of the area of contracts, payroll, assets and trips for the program: its module
// windows by class and the editors and pick lists its records open.
void ZarejestrujOknaKadr();
