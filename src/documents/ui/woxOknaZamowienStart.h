#pragma once
// Makes the order, offer and advance invoice windows the editors of their documents, and the
// program's input box the one these documents ask through.
void ZarejestrujOknaZamowien();
