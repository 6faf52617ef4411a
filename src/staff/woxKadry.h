#pragma once
// The registration of the area of contracts, payroll, assets and trips: its classes and stores,
// and the hooks through which the tax books and the cost documents reach its records.
void ZarejestrujKadry();
