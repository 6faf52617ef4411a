#pragma once
// Who the own company is for the tax files: a natural person or not, and its full name, read
// from the company data so that a company never has to tick what its legal form already says.
#include <QString>

class TDane;
class TUzytkownik;

// A company whose name carries the legal form of a company, partnership, cooperative,
// foundation or association, or that has a KRS number, is not a natural person.
bool FormaPrawnaNiefizyczna(const TDane& dane);
// What the JPK files write for the taxpayer: "osoba niefizyczna" as ticked or as the legal form
// says; the full name as given, else the company's name.
bool JPKOsobaNiefizyczna(const TUzytkownik& uzytkownik);
QString JPKNazwaPelna(const TUzytkownik& uzytkownik);
// A company that is a legal person by the form in its name (sp. z o.o., S.A., P.S.A., a
// cooperative, foundation or association) and not marked "Osoba fizyczna": it has no owner who
// pays his own social and health contributions. Partnerships and civil partnerships are not
// legal persons: their partners pay their own.
bool FormaPrawnaOsobaPrawna(const TDane& dane);
bool UzytkownikOsobaPrawna(const TUzytkownik& uzytkownik);
