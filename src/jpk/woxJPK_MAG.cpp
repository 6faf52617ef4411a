/*
 * Writes warehouse documents as a JPK_MAG(1) XML file. The list is sorted into four kinds, and
 * each kind present gets a section with its document headers, then its rows, then control figures.
 * The XML is built whole in memory, handed over in Eksport, and saved to disk only when a file
 * name is given. One TTekstyJPK cleans the texts along the way and counts replaced characters,
 * which the user is told about at the end.
 */
#include "jpk/woxJPK_MAG.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxObjectList.h"
#include "documents/Wox_dm_Faktury.h"
#include "documents/woxDef_Towary.h"
#include "jpk/woxJPK_Zapis.h"
#include "registers/woxUzytkownik.h"
#include "warehouse/woxDef_Magazyn.h"

#include <QList>
#include <QSaveFile>
#include <QXmlStreamWriter>

namespace {

const QString magLinia = QStringLiteral("\r\n");

// 0 PZ, 1 WZ, 2 RW, 3 MM; -1 for what is no warehouse document of the file.
int rodzajMAG(T_WoxBaseObject* o)
{
    // Tested first, so an object that would also pass as T_PZ or T_WZ still counts as 3.
    if (dynamic_cast<TMMka*>(o))
        return 3;
    if (dynamic_cast<T_PZ*>(o))
        return 0;
    // One class serves two kinds: an internal T_WZ is reported as RW, any other as WZ.
    if (auto* wz = dynamic_cast<T_WZ*>(o))
        return wz->Wewnetrzny() ? 2 : 1;
    return -1;
}

} // namespace

// The period only fills DataOd and DataDo; Items is not filtered by date, so the caller passes
// just the documents that belong to it.
void GenerujJPK_MAG(TwoxObjectList& Items, const QString& FileName, TEksport_JPK& Eksport, TDateTime OkresOd,
                    TDateTime OkresDo)
{
    TZapisPlikuJPK zapis;
    // Cleared first, so that an export broken off midway does not pass for a finished one when
    // Eksport is used again.
    Eksport.Wygenerowany = false;
    TTekstyJPK t;
    TUzytkownik* u = DomyslnyUzytkownik();
    // Stands in when there is no default user or the user has no data; declared before d because d
    // may refer to it.
    TDane pusta;
    const TDane& d = u && u->Dane() ? *u->Dane() : pusta;

    QByteArray xml;
    QXmlStreamWriter x(&xml);
    x.setAutoFormatting(true);
    x.writeStartDocument(QStringLiteral("1.0"));
    x.writeStartElement(QStringLiteral("JPK"));
    // The elements written here carry no prefix, so this default namespace is what places them in
    // the schema.
    x.writeAttribute(QStringLiteral("xmlns"), NsJPK_MAG1);
    x.writeAttribute(QStringLiteral("xmlns:etd"), NsEtd2016);
    x.writeStartElement(QStringLiteral("Naglowek"));
    x.writeStartElement(QStringLiteral("KodFormularza"));
    x.writeAttribute(QStringLiteral("kodSystemowy"), QStringLiteral("JPK_MAG (1)"));
    x.writeAttribute(QStringLiteral("wersjaSchemy"), QStringLiteral("1-0"));
    x.writeCharacters(QStringLiteral("JPK_MAG"));
    x.writeEndElement();
    x.writeTextElement(QStringLiteral("WariantFormularza"), QStringLiteral("1"));
    x.writeTextElement(QStringLiteral("CelZlozenia"), QStringLiteral("1"));
    x.writeTextElement(QStringLiteral("DataWytworzeniaJPK"), DataWytworzeniaJPK());
    x.writeTextElement(QStringLiteral("DataOd"), DataJPK(OkresOd));
    x.writeTextElement(QStringLiteral("DataDo"), DataJPK(OkresDo));
    x.writeTextElement(QStringLiteral("DomyslnyKodWaluty"), QStringLiteral("PLN"));
    x.writeTextElement(QStringLiteral("KodUrzedu"), d.KodUrzedu_VAT());
    x.writeEndElement();
    PodmiotJPK(x, d, t, true);
    x.writeTextElement(QStringLiteral("Magazyn"), QStringLiteral("Magazyn"));

    // Indexed by the result of rodzajMAG; prefiksy and daty below must keep the same order. Within
    // a kind the documents stay in the order of Items, and objects with -1 are left out.
    QList<TFaktura*> wgRodzaju[4];
    for (int i = 0; i < Items.Count(); ++i) {
        const int r = rodzajMAG(Items.GetItem(i));
        if (r >= 0)
            wgRodzaju[r] << static_cast<TFaktura*>(Items.GetItem(i));
    }
    static const char* const prefiksy[4] = {"PZ", "WZ", "RW", "MM"};
    static const char* const daty[4] = {"DataOtrzymaniaPZ", "DataWydaniaWZ", "DataWydaniaRW", "DataWydaniaMM"};
    for (int r = 0; r < 4; ++r) {
        // A kind without documents gets no section at all, not an empty one.
        if (wgRodzaju[r].isEmpty())
            continue;
        // Element names are built from this prefix: for r = 0 it is "PZ", giving PZWartosc,
        // NumerPZ and DataPZ, later PZWiersz and PZCtrl.
        const QString k = QString::fromLatin1(prefiksy[r]);
        int liczba = 0;
        Currency suma;
        x.writeStartElement(k);
        // The documents are walked twice: this pass writes the headers and gathers the totals, the
        // next writes the rows, so that all headers of a kind precede its first row.
        for (TFaktura* f : wgRodzaju[r]) {
            x.writeStartElement(k + QStringLiteral("Wartosc"));
            x.writeTextElement(QStringLiteral("Numer") + k, t.czysty(f->Numer()));
            x.writeTextElement(QStringLiteral("Data") + k, DataJPK(f->DataWystawienia()));
            x.writeTextElement(QStringLiteral("Wartosc") + k, KwotaJPK2(f->Netto()));
            // A date of 0 means none was entered; the issue date then takes its place.
            x.writeTextElement(QString::fromLatin1(daty[r]),
                               DataJPK(f->DataWysylkiWZ_PrzyjeciaPZ() != 0 ? f->DataWysylkiWZ_PrzyjeciaPZ() : f->DataWystawienia()));
            const TDane* strona = f->NabywcaIfAny();
            if (r == 0)
                x.writeTextElement(QStringLiteral("Dostawca"), t.czystyLub(SafeDaneNazwa(strona), QStringLiteral("-")));
            else if (r == 1)
                x.writeTextElement(QStringLiteral("OdbiorcaWZ"), t.czystyLub(SafeDaneNazwa(strona), QStringLiteral("-")));
            else if (r == 2)
                x.writeTextElement(QStringLiteral("SkadRW"), QStringLiteral("Magazyn"));
            else {
                // The cast holds because group 3 takes only objects that passed the TMMka test in
                // rodzajMAG.
                auto* mm = static_cast<TMMka*>(f);
                x.writeTextElement(QStringLiteral("SkadMM"), mm->SkadMM().isEmpty() ? QStringLiteral("-") : mm->SkadMM());
                x.writeTextElement(QStringLiteral("DokadMM"), mm->DokadMM().isEmpty() ? QStringLiteral("-") : mm->DokadMM());
            }
            x.writeEndElement();
            ++liczba;
            // Sums the net values of documents, not of rows: two documents of 100.00 and 50.50
            // give a count of 2 and a total of 150.50, however many rows they have.
            suma = suma + f->Netto();
        }
        for (TFaktura* f : wgRodzaju[r])
            for (int i = 0; i < f->IlePozycji(); ++i) {
                TTowar* l = f->Pozycja(i);
                if (!l)
                    continue;
                x.writeStartElement(k + QStringLiteral("Wiersz"));
                // Repeats the document's number, cleaned the same way as in its header, since this
                // is what ties the row to its document.
                x.writeTextElement(QStringLiteral("Numer2") + k, t.czysty(f->Numer()));
                // A row without an EAN omits the code element, whereas an empty unit is replaced
                // with "-".
                if (!l->EAN().isEmpty())
                    x.writeTextElement(QStringLiteral("KodTowaru") + k, t.czysty(l->EAN()));
                x.writeTextElement(QStringLiteral("NazwaTowaru") + k, t.czysty(l->Nazwa()));
                x.writeTextElement((r == 0 ? QStringLiteral("IloscPrzyjeta") : QStringLiteral("IloscWydana")) + k, IloscJPK2(l->Ilosc()));
                x.writeTextElement(QStringLiteral("JednostkaMiary") + k, t.czystyLub(l->jm(), QStringLiteral("-")));
                x.writeTextElement(QStringLiteral("CenaJedn") + k, KwotaJPK2(l->CenaPoRabacie()));
                x.writeTextElement(QStringLiteral("WartoscPozycji") + k, KwotaJPK2(l->Wartosc()));
                x.writeEndElement();
            }
        x.writeStartElement(k + QStringLiteral("Ctrl"));
        x.writeTextElement(QStringLiteral("Liczba") + k, QString::number(liczba));
        x.writeTextElement(QStringLiteral("Suma") + k, KwotaJPK2(suma));
        x.writeEndElement();
        x.writeEndElement();
    }
    x.writeEndElement();
    x.writeEndDocument();

    // The result is published before the disk is touched, so the XML remains in Eksport even if
    // saving fails.
    Eksport.TrescXML = QString::fromUtf8(xml);
    Eksport.ZamienioneZnaki = t.zamienione;
    Eksport.Wygenerowany = true;
    if (t.zamienione > 0)
        MsgInfo(KomunikatZamienionychZnakow(t.zamienione));
    if (!FileName.isEmpty()) {
        QSaveFile plik(FileName);
        // QSaveFile replaces the target only on commit, so a failed write leaves an existing file
        // as it was. Plik is set only after that succeeds.
        if (!plik.open(QIODevice::WriteOnly) || plik.write(xml) != xml.size() || !plik.commit())
            MsgErrorAbortJoin({QStringLiteral("Nie udało się zapisać pliku JPK_MAG."), magLinia, FileName});
        Eksport.Plik = FileName;
    }
}
