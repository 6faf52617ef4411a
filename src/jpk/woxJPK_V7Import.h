#pragma once
// Reading the records of an accountant's JPK_V7 file of the own company back into a VAT month:
// each sales and purchase record becomes a register row; the rows the month already holds are
// counted, not added again; the user ticks which new ones to add.
#include <QString>

class TMiesiacVAT;

// False in every case (the rows added are reported). A missing file does nothing; a closed
// month, another NIP, form or period, and a file without records stop with a Polish error.
bool ImportujJPK_V7(TMiesiacVAT* Miesiac, const QString& FileName);
