#pragma once
// Makes the line editor, the payment and the receivable windows the editors the document
// records open (the line's, the payment's and the receivable's simple edit).
void ZarejestrujOknaPozycji();
