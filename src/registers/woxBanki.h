#pragma once
// Banks and tax offices: the bank of a Polish account number (by its settlement number) and
// the glyph of its logo, the import of the national bank directory, and the pick of a tax
// office by its code. The lists ship as text files of name=value lines in the program folder
// ("banki/…", "urzedy/…"); a file missing there is read from the copy built into the program.
#include "core/woxGly.h"
#include "core/woxStrings.h"

#include <QString>

// Settlement number (8 digits) = bank name and branch.
TWoxStrings& BankiNumery();
// Bank code (a prefix of settlement numbers) = bank name.
TWoxStrings& BankiKody();
// Settlement number = BIC.
TWoxStrings& BankiSWIFT();
// Tax-office code = office name.
TWoxStrings& UrzedyKody();
// First three digits of a NIP = office name.
TWoxStrings& UrzedyPrefiksy();
// Reads the five lists again from folder (the program folder when empty); a file missing
// there is taken from the built-in copy unless wbudowane is false.
void WczytajListyBankowIUrzedow(const QString& folder = QString(), bool wbudowane = true);
// Where WygenerujBazeBankow writes the bank lists (the shared data folder).
QString FolderWygenerowanychBankow();

QString OpisBanku(const QString& Account);
// The bank's name as the directory knows it (its branch by the settlement number, else its
// head office by the number's first digits); empty when neither list knows the account, never
// a placeholder: what a document that names the bank writes.
QString ZnanaNazwaBanku(const QString& Account);
TWoxGlyph LogoBanku(const QString& Account);

// The import of the bank directory's raw file ("banki/raw/baza-bankow.txt"); only in
// diagnostic mode.
void WygenerujBazeBankow();
// The same import from a given file into a given folder (no mode check, no message).
struct TWynikImportuBankow {
    int Pozycji = 0, Central = 0, Oddzialow = 0, KodowSWIFT = 0;
};
TWynikImportuBankow ImportujBazeBankow(const QString& rawFile, const QString& folder);

struct TWybierzUrzad {
    bool OK = false;
    QString Nazwa;
    QString Kod;
};
void WybierzUrzadSkarbowy(const QString& Caption, const QString& Code, const QString& Name, TWybierzUrzad& Result);
void ListaUrzedowSkarbowych(TCustomWoxStrings& Strings);
void UrzadSkarbowyWgNIP(const QString& NIP, QString& Name);

// Puts OpisBanku into the program-wide bank-name hook.
void ZainstalujBanki();
