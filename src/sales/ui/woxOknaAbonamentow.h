#pragma once
// Start of the subscriptions and the KSeF order: their classes and stores, the windows of the
// module catalogue, the hooks through which the records open their editors, and the KSeF orders
// of the orders list.
void ZarejestrujOknaAbonamentow();
