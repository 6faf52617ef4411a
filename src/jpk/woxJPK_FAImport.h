#pragma once
// Reading an accountant's JPK_FA(3) or JPK_FA(4) file of the own company back into sales
// invoices: each is rebuilt, checked against the file's VAT, compared with the stored invoices,
// and the ones the user ticks are added to the invoice store.
#include <QString>

// The number of invoices added (0 when declined or nothing added). A missing file cancels
// silently; a file of another form, firm or without invoices stops with a Polish error.
int ImportujJPK_FA(const QString& FileName);
