/*
 * Builds the whole book as XML in memory and only then touches the disk. The entries are gathered
 * into one list first, so a month and a year go through the same writing code: header, party,
 * yearly figures, rows, control totals. One text cleaner serves the whole document and adds up the
 * characters it replaces. The outcome goes to the caller's export record, and a saved file is also
 * noted in the book item.
 */
#include "jpk/woxJPK_PKPIR.h"

#include "core/woxDane.h"
#include "core/woxDefs.h"
#include "core/woxKalendarz.h"
#include "core/woxObjectList.h"
#include "jpk/woxJPK_Zapis.h"
#include "platform/Clock.h"
#include "registers/woxUzytkownik.h"
#include "tax/woxKsiegaWpis.h"
#include "tax/woxMiesiacKsiazka.h"

#include <QList>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

const QString pkpirLinia = QStringLiteral("\r\n");

// Appends to the list without clearing it, so a year can be collected by calling this once per
// month. The pointers are borrowed from the month, which must outlive the list. Cancelled entries
// and items of other types are left out.
void wpisyMiesiacaPKPIR(const TMiesiacKsiazka& m, QList<TWpisKsiazki*>& wpisy)
{
    TwoxInnerList* l = m.Wpisy();
    // A month without an entry list adds nothing.
    for (int i = 0; l && i < l->Count(); ++i)
        if (auto* w = dynamic_cast<TWpisKsiazki*>(l->GetItem(i)))
            if (!w->GetAnulowany())
                wpisy << w;
}

} // namespace

void GenerujJPK_PKPIR(TMiesiacKsiazka& Miesiac, const QString& FileName, TEksport_JPK& Eksport)
{
    TZapisPlikuJPK zapis;
    // Lowered before the first check, so a stop at the date limit leaves the record marked as not
    // generated.
    Eksport.Wygenerowany = false;
    // The item's own date is compared: 1 January 2026 passes, 1 February 2026 stops here.
    if (Miesiac.GetMiesiac() >= EncodeDateTime(2026, 2, 1))
        MsgErrorAbortJoin({QStringLiteral("Nowy JPK_VAT jest w trakcie przygotowywania."), pkpirLinia,
                           QStringLiteral("Pobierz kolejną aktualizację.")});
    const bool roczny = Miesiac.GetRoczny();
    const int rok = DateTimeToQDate(Miesiac.GetMiesiac()).year();
    QList<TWpisKsiazki*> wpisy;
    if (roczny) {
        // Rows follow month order, January to December; a month with no item is skipped.
        for (int mm = 1; mm <= 12; ++mm)
            if (TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(rok, mm))
                wpisyMiesiacaPKPIR(*m, wpisy);
    } else {
        wpisyMiesiacaPKPIR(Miesiac, wpisy);
    }

    TTekstyJPK t;
    TUzytkownik* u = DomyslnyUzytkownik();
    TDane pusta;
    // Without a user or company data the fields come from an empty TDane, declared in this scope
    // so that the reference stays valid to the end.
    const TDane& d = u && u->Dane() ? *u->Dane() : pusta;
    QByteArray xml;
    QXmlStreamWriter x(&xml);
    x.setAutoFormatting(true);
    x.writeStartDocument(QStringLiteral("1.0"));
    x.writeStartElement(QStringLiteral("JPK"));
    x.writeAttribute(QStringLiteral("xmlns"), NsJPK_PKPIR2);
    x.writeAttribute(QStringLiteral("xmlns:etd"), NsEtd2016);
    x.writeStartElement(QStringLiteral("Naglowek"));
    x.writeStartElement(QStringLiteral("KodFormularza"));
    x.writeAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("JPK_PKPIR (2)"));
    x.writeAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("1-0"));
    x.writeCharacters(QStringLiteral("JPK_PKPIR"));
    x.writeEndElement();
    x.writeTextElement(QStringLiteral("WariantFormularza"), QStringLiteral("2"));
    x.writeTextElement(QStringLiteral("CelZlozenia"), QStringLiteral("1"));
    x.writeTextElement(QStringLiteral("DataWytworzeniaJPK"), DataWytworzeniaJPK());
    // a year file covers the whole year, not its December
    x.writeTextElement(QStringLiteral("DataOd"), roczny ? DataJPK(EncodeDateTime(rok, 1, 1)) : DataJPK(StartOfMonth(Miesiac.GetMiesiac())));
    // For a year item of 2025 the range is 2025-01-01 to 2025-12-31; a month item takes its own
    // first and last day.
    x.writeTextElement(QStringLiteral("DataDo"), roczny ? DataJPK(EncodeDateTime(rok, 12, 31)) : DataJPK(EndOfMonth(Miesiac.GetMiesiac())));
    x.writeTextElement(QStringLiteral("DomyslnyKodWaluty"), QStringLiteral("PLN"));
    x.writeTextElement(QStringLiteral("KodUrzedu"), d.KodUrzedu_PIT());
    x.writeEndElement();
    PodmiotJPK(x, d, t, false);
    x.writeStartElement(QStringLiteral("PKPIRInfo"));
    // These four figures are asked of the item itself, not added up from the rows below.
    x.writeTextElement(QStringLiteral("P_1"), KwotaJPK2(Miesiac.Spis_PoczatekRoku()));
    x.writeTextElement(QStringLiteral("P_2"), KwotaJPK2(Miesiac.Spis_Koniec()));
    x.writeTextElement(QStringLiteral("P_3"), KwotaJPK2(Miesiac.KosztyNarastajaco()));
    x.writeTextElement(QStringLiteral("P_4"), KwotaJPK2(Miesiac.DochodNarastajaco()));
    x.writeEndElement();
    // Both totals grow with the rows actually written, so they agree with the file: incomes of
    // 100.00 and 50.00 give 2 rows and 150.00.
    int liczba = 0;
    Currency suma;
    for (TWpisKsiazki* w : wpisy) {
        x.writeStartElement(QStringLiteral("PKPIRWiersz"));
        x.writeAttribute(QStringLiteral("typ"), QStringLiteral("G"));
        x.writeTextElement(QStringLiteral("K_1"), QString::number(w->Numer()));
        x.writeTextElement(QStringLiteral("K_2"), DataJPK(w->DataZdarzenia()));
        // The document number is written without the text cleaner; an empty one becomes a dash.
        x.writeTextElement(QStringLiteral("K_3"), w->NumerDokumentu().isEmpty() ? QStringLiteral("-") : w->NumerDokumentu());
        x.writeTextElement(QStringLiteral("K_4"), t.czystyLub(w->NazwaKontrahenta(), QStringLiteral("brak")));
        x.writeTextElement(QStringLiteral("K_5"), t.czystyLub(w->AdresKontrahenta(), QStringLiteral("brak")));
        x.writeTextElement(QStringLiteral("K_6"), t.czystyLub(w->GetOpisZdarzenia(), QStringLiteral("brak")));
        x.writeTextElement(QStringLiteral("K_7"), KwotaJPK2(w->SprzedazHandlowa()));
        x.writeTextElement(QStringLiteral("K_8"), KwotaJPK2(w->PozostalePrzychody()));
        x.writeTextElement(QStringLiteral("K_9"), KwotaJPK2(w->RazemPrzychod()));
        x.writeTextElement(QStringLiteral("K_10"), KwotaJPK2(w->ZakupTowarow()));
        x.writeTextElement(QStringLiteral("K_11"), KwotaJPK2(w->KosztUboczny()));
        x.writeTextElement(QStringLiteral("K_12"), KwotaJPK2(w->Wynagrodzenia()));
        x.writeTextElement(QStringLiteral("K_13"), KwotaJPK2(w->PozostaleWydatki()));
        x.writeTextElement(QStringLiteral("K_14"), KwotaJPK2(w->RazemWydatki()));
        x.writeTextElement(QStringLiteral("K_15"), KwotaJPK2(w->Inne()));
        // Either value brings in both elements: a description with a zero cost still writes K_16A
        // and a zero K_16B.
        if (!w->KosztyBR().isZero() || !w->OpisBR().isEmpty()) {
            x.writeTextElement(QStringLiteral("K_16A"), t.czysty(w->OpisBR()));
            x.writeTextElement(QStringLiteral("K_16B"), KwotaJPK2(w->KosztyBR()));
        }
        if (!w->Uwagi().isEmpty())
            x.writeTextElement(QStringLiteral("K_17"), t.czysty(w->Uwagi()));
        x.writeEndElement();
        ++liczba;
        // The same figure as K_9 of this row.
        suma = suma + w->RazemPrzychod();
    }
    x.writeStartElement(QStringLiteral("PKPIRCtrl"));
    x.writeTextElement(QStringLiteral("LiczbaWierszy"), QString::number(liczba));
    x.writeTextElement(QStringLiteral("SumaPrzychodow"), KwotaJPK2(suma));
    x.writeEndElement();
    x.writeEndElement();
    x.writeEndDocument();

    Eksport.TrescXML = QString::fromUtf8(xml);
    Eksport.ZamienioneZnaki = t.zamienione;
    // Set before saving: it says the text exists, not that a file does. A failed save stops below
    // with Plik not yet assigned.
    Eksport.Wygenerowany = true;
    if (t.zamienione > 0)
        MsgInfo(KomunikatZamienionychZnakow(t.zamienione));
    if (!FileName.isEmpty()) {
        QSaveFile plik(FileName);
        // QSaveFile replaces the target only in commit(). If opening or writing fails, commit() is
        // not reached and an earlier file under this name stays as it was.
        if (!plik.open(QIODevice::WriteOnly) || plik.write(xml) != xml.size() || !plik.commit())
            MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać pliku JPK_PKPIR."), pkpirLinia, FileName});
        // Reached only after a successful commit, so neither the record nor the item gets the name
        // of a file that was not saved.
        Eksport.Plik = FileName;
        Miesiac.SetZapisanyPlikJPK(FileName);
        Miesiac.SetDataPlikuJPK(QDateTimeToDateTime(platform::Clock::now()));
    }
}
