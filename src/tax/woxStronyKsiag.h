#pragma once
// The printable pages of the tax books: the month of the revenue-and-expense book in the
// layout of the official book, and the lump-sum register of a month, both assembled from eight
// ".apka" templates each ("apka/ksiazka/ksiazka.*.apka", "apka/ryczalt/ryczalt.*.apka"). The
// templates are copied anew into the page-template folder before every assembly (the program
// folder's file, else the built-in one) and read from there. Every value pasted into a page is
// HTML-escaped (counterparties come from documents and e-invoices) and the page forbids
// scripts of its own.
//
//     QString plik = ZapiszStroneKsiegi(miesiac, true);   // the page file, with its .css beside it
#include <QString>

class TCustomWoxStrings;
class TMiesiacKsiazka;
class TMiesiacRyczalt;

// The eight templates of a view ("ksiazka" or "ryczalt") copied into the page-template folder.
void KopiujSzablonyStrony(const QString& widok);
// The book page (settlement block with zRozliczeniem); cssPlik names the style sheet linked.
QString StronaKsiegi(TMiesiacKsiazka& miesiac, bool zRozliczeniem, const QString& cssPlik);
// Writes the book page to the month's HTML file and the style sheet beside it; the page's path.
QString ZapiszStroneKsiegi(TMiesiacKsiazka& miesiac, bool zRozliczeniem);
// The lump-sum register page, style sheet inline.
QString StronaRejestruRyczaltu(TMiesiacRyczalt& miesiac, bool zRozliczeniem);
QString ZapiszStroneRejestruRyczaltu(TMiesiacRyczalt& miesiac, bool zRozliczeniem);

// The conditional lines of a page: a line beginning with "[If:name]" stays without its marker
// when the list holds a value for the name other than empty, "False", "nie" or a blank; other
// such lines are emptied; then every empty line goes.
QString WarunkoweLinieStrony(const QString& strona, const TCustomWoxStrings& wartosci);
