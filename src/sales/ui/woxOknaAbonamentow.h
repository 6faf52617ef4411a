#pragma once
// Start of the subscriptions and the KSeF order: their classes and stores, the windows of the
// module catalogue and the hooks through which the records open their editors.
void ZarejestrujOknaAbonamentow();
