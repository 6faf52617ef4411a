#pragma once
// The finance area's windows for the program: the cash, reports and bank modules, the entry,
// report, card payment, account and transaction editors, the new-report dialog, and the hooks
// through which the documents issue cash receipts and the invoice print lists card payments.
void ZarejestrujOknaFinansow();
