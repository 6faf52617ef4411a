#pragma once
// The revenue-and-expense book (store 42, "KsiążkaPrzychodówRozchodów.wox"): one record per
// month holding its entries (TWpisKsiazki) and its results, and one year item per tax year
// filled from December and January. The recomputation turns the entries into revenue, costs
// and income, accumulates them from January, and gives the PIT advance (tax scale or flat
// 19 %) and, from 2022, the health contribution and its base. The statutory figures come from
// the tables of woxKsiegaStawki.h.
//
//     TMiesiacKsiazka* m = TMiesiacKsiazka::MiesiacRoku(2025, 3);   // found or created
//     m->Przelicz();
//     Currency zdrowotna = m->NoweZdrowotne(), podstawa = m->PodstawaZdrowotnego();
#include "tax/woxKsiegaWpis.h"

#include <functional>

class TWpisKsiazki;

constexpr quint16 MiesiacKsiazkiClassId = 23162;

// What the book reads of one month's ZUS contributions record.
struct TSkladkiDlaKsiazki {
    Currency RazemSpoleczneFP;   // social contributions with the Labour Fund
    Currency Zdrowotne;          // the health contribution
    TDateTime DataZaplaty = 0;
    TDateTime DataOdliczeniaSpolecznego = 0;
    TDateTime DataOdliczeniaZdrowotnego = 0;
    QString Nazwa;
};

// What the book asks of the units above it: the windows and the contributions record.
struct TKsiazkaHooks {
    std::function<bool(TMiesiacKsiazka& miesiac)> EdytujMiesiac;   // "Książka - Miesiąc"
    std::function<bool(TMiesiacKsiazka& rok)> EdytujRok;           // the book's year window
    std::function<bool(TWpisKsiazki& wpis)> EdytujWpis;            // "Wpis Książki"
    // The advance payment box: caption, date, amount and tick with their labels; false on cancel.
    std::function<bool(const QString& tytul, const QString& etykietaDaty, TDateTime& data, const QString& etykietaKwoty,
                       Currency& kwota, const QString& etykietaZnacznika, bool& zaplacony)>
        ZaplataPodatku;
    // Prints a text in the print markup under a title (the print engine); false when not printed.
    std::function<bool(const QString& tytul, const QString& tekst)> DrukujTekst;
    // The figures of a ZUS contributions record (TSkladkiZUS); empty: no contributions to book.
    std::function<TSkladkiDlaKsiazki(TWoxCommonObject& skladki)> SkladkiZUS;
    // The JPK_PKPIR file of a month or of a year item (the JPK writer); false when not made.
    std::function<bool(TMiesiacKsiazka& miesiac, bool fiskalny)> GenerujJPK;
};
extern TKsiazkaHooks KsiazkaHooks;

// The book store, made on first use.
TBazaX1* BazaKsiazki();
// Registers the month and the entry classes (once; later calls do nothing).
void ZarejestrujKsiazke();

// The stored money fields: slot and name.
#define KS_KWOTY(X) \
    X(1, SumaBrutto) X(2, PrzychodMiesiaca) X(4, KosztyMiesiaca) X(5, DochodMiesiaca) X(6, OdliczeniaOdDochodu) \
    X(7, OdliczeniaZUSOdDochodu) X(8, DochodNettoMiesiaca) X(9, StrataMiesiaca) X(13, StrataZeszlegoRoku) \
    X(43, ZdrowotneOdl) X(71, ZUSspoleczne) X(72, ZUSzdrowotne) X(81, Spis_Poczatek) X(82, Spis_Koniec) \
    X(83, Spis_PoczatekRoku) X(84, StalaZaliczka) X(91, Nadplata) X(92, Niedoplata) X(93, DoZaplaty) \
    X(102, OdliczeniaOdPodatku) X(164, Roczny_Nadplata) X(165, Roczny_DoZaplaty) X(166, PodatekRocznyWyliczony) \
    X(167, PodatekRocznyZaokraglony) X(168, PodatekRocznyPoOdliczeniach) \
    X(169, PodatekRocznyPoOdliczeniachZaokraglony) X(179, _StrataNarastajaco) X(180, DochodNarastajaco) \
    X(181, PrzychodNarastajaco) X(182, KosztyNarastajaco) X(183, DochodOdlNarastajaco) \
    X(184, DochodZUSOdlNarastajaco) X(185, DochodNettoNarastajaco) X(186, ZaliczkaWyliczona) \
    X(187, OdliczeniaPodNarastajaco) X(188, OdliczeniaZdrowotneNarastajaco) X(192, ZaliczkaPoOdliczeniach) \
    X(195, ZaliczkiZaplaconeOdPoczatkuRoku) X(196, ZaliczkaDoZaplaty) X(197, ZaliczkaZaplacona) \
    X(198, DochodNettoNarastajacoZaokraglony) X(200, ZaliczkiDoZaplatyOdPoczatkuRoku)

// The month totals of the book's columns: index into the month's column table, property name
// and its JPK_PKPIR number.
#define KS_KOLUMNY(X) \
    X(0, SprzedazHandlowa, 7) X(1, PozostalePrzychody, 8) X(2, RazemPrzychod, 9) X(3, ZakupTowarow, 10) \
    X(4, KosztUboczny, 11) X(5, Wynagrodzenia, 12) X(6, PozostaleWydatki, 13) X(7, RazemKoszty, 14) X(8, Inne, 15) \
    X(9, KosztyBR, 16B)

class T_MiesiacKsiazka : public TwoxMiesiacPodatkowy {
    WOX_CLASS(T_MiesiacKsiazka, TwoxMiesiacPodatkowy)
public:
    using TwoxMiesiacPodatkowy::TwoxMiesiacPodatkowy;

#define KS_KWOTA_AKCESORY(n, Name) \
    Currency Name() const { return GetMegaCurrency(n); } \
    void Set##Name(Currency v) { SetMegaCurrency(n, v); }
    KS_KWOTY(KS_KWOTA_AKCESORY)
#undef KS_KWOTA_AKCESORY

    bool _Kwartalne() const { return GetMegaBoolean(5); }
    void Set_Kwartalne(bool v) { SetMegaBoolean(5, v); }
    bool JestStalaZaliczka() const { return GetMegaBoolean(7); }
    void SetJestStalaZaliczka(bool v) { SetMegaBoolean(7, v); }
    bool WymagaPrzeliczenia() const { return GetMegaBoolean(8); }
    void SetWymagaPrzeliczenia(bool v) { SetMegaBoolean(8, v); }
    bool _Roczny() const { return GetMegaBoolean(9); }
    void Set_Roczny(bool v) { SetMegaBoolean(9, v); }

    QString Uwagi() const { return GetMegaString(2); }
    void SetUwagi(const QString& v) { SetMegaString(2, v); }
    QString ZapisanyPlikJPK() const { return GetMegaString(7); }
    void SetZapisanyPlikJPK(const QString& v) { SetMegaString(7, v); }

    TDateTime DataPlikuJPK() const { return GetMegaDateTime(8); }
    void SetDataPlikuJPK(TDateTime v) { SetMegaDateTime(8, v); }
    TDateTime DataPrzeliczenia() const { return GetMegaDateTime(9); }
    void SetDataPrzeliczenia(TDateTime v) { SetMegaDateTime(9, v); }
};

class TMiesiacKsiazka : public T_MiesiacKsiazka {
    WOX_CLASS(TMiesiacKsiazka, T_MiesiacKsiazka)
public:
    // A new record takes the flat-tax mark from the own company.
    explicit TMiesiacKsiazka(int mode = 0, TwoxSimpleObject* owner = nullptr);
    using TwoxMiesiacPodatkowy::Miesiac;

    // ---- Lookups in the book store ----
    // The month of a date (nullptr for 0) or of a year and month number (nullptr outside
    // 2010-2100 and 1-12), found or created.
    static TMiesiacKsiazka* Miesiac(TDateTime data);
    static TMiesiacKsiazka* MiesiacRoku(int rok, int miesiac);
    // The year item of the year, added to the store without an editor when missing.
    static TMiesiacKsiazka* Rok(int rok);
    // A new year item (31 December of the year), not yet in any store.
    static TMiesiacKsiazka* CreateRok(int rok);

    // ---- The common month's accessors over the stored fields ----
    TDateTime GetMiesiac() const override { return GetMegaDateTime(1); }
    void SetMiesiac(TDateTime v) override { SetMegaDateTime(1, v); }
    bool GetZamkniety() const override { return GetMegaBoolean(1); }
    void SetZamkniety(bool v) override { SetMegaBoolean(1, v); }
    QString GetTypJPK() const override { return QStringLiteral("JPK_PKPIR"); }
    TDateTime GetDataZassania() const override { return GetMegaDateTime(4); }
    void SetDataZassania(TDateTime v) override { SetMegaDateTime(4, v); }
    bool GetPodatekZaplacony() const override { return GetMegaBoolean(4); }
    void SetPodatekZaplacony(bool v) override { SetMegaBoolean(4, v); }
    TDateTime GetDataZaplatyPodatku() const override { return GetMegaDateTime(3); }
    void SetDataZaplatyPodatku(TDateTime v) override { SetMegaDateTime(3, v); }
    bool GetKorekta() const override { return GetMegaBoolean(13); }
    void SetKorekta(bool v) override { SetMegaBoolean(13, v); }
    bool GetKorygowany() const override { return GetMegaBoolean(11); }
    void SetKorygowany(bool v) override { SetMegaBoolean(11, v); }
    QString GetGUID_Korekty() const override { return GetMegaString(8); }
    void SetGUID_Korekty(const QString& v) override { SetMegaString(8, v); }
    QString GetGUID_PrzedKorekta() const override { return GetMegaString(9); }
    void SetGUID_PrzedKorekta(const QString& v) override { SetMegaString(9, v); }
    TDateTime GetDataKorekty() const override { return GetMegaDateTime(10); }
    void SetDataKorekty(TDateTime v) override { SetMegaDateTime(10, v); }
    const TwoxClass& KlasaMiesiaca() const override { return StaticClass(); }
    TBazaX1* Baza() const override { return BazaKsiazki(); }

    // ---- Overrides of the common month and the record ----
    void SetModified(bool value) override;
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    TIndeks* BuildIndeks() override;
    QString GetPdfFileName() const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    QString GetNazwaObiektu() override;
    bool EdytujProsto() override;
    // The month's book page with its settlement, shown in the print window.
    bool WybierzWzorzecWydruku() override;
    int GetMM() const override;
    TDateTime GetTerminRozliczenia() const override;
    // The year item is under way for its whole year.
    bool GetWtrakcie() const override;
    bool GetRoczny() const override { return _Roczny(); }
    void OpisKsiegowania(TWoxCommonObject* dokument, TKsiegowanieDokumentu& p) override;
    TwoxMiesiacPodatkowy* Koryguj() override;
    void KoloryWiersza(TKoloryWiersza& k) const override;
    TRodzajeZrodel RodzajeZrodelKlasy() const override { return TRodzajeZrodel(RodzajeZrodelBazy() | 0x1FFD); }

    // ---- Entries, numbering ----
    // The entry at the index; a report-and-stop error for anything else there.
    TWpisKsiazki* GetWpis(int indeks) const;
    // Sorted by booking date, event date and document number (not in a correction).
    void Sortuj();
    void Przenumeruj();
    int NumerPierwszegoWpisu();
    int NumerOstatniegoWpisu();

    // ---- Contributions booked as costs (from 2022) ----
    // Social contributions of the listed ZUS records not yet in the month; an error stops the run.
    int ZassijSkladkiSpoleczne(const TwoxObjectList& skladki);
    // Health contributions of a flat-tax month up to the year's limit; an error is reported per
    // record and the run goes on.
    int ZassijSkladkiZdrowotne(const TwoxObjectList& skladki);
    // The month's entry of that kind booked from the record; nullptr for none.
    TWpisKsiazki* WpisSkladki(const QString& guid, bool zdrowotna) const;

    // ---- Recomputation ----
    bool Przeliczony() const { return przeliczony_; }
    void Przelicz();
    void PrzeliczRok();

    // ---- Year summary, advance payment, names ----
    void PodsumowanieRoku(QString& tekst);
    bool DrukujPodsumowanieRoku();
    // The month's (or the year's) JPK_PKPIR file; refused while the program has no JPK writer.
    bool GenerujJPK(bool fiskalny);
    // The payment box; false when cancelled (nothing changes).
    bool ZaplataPodatku();
    void NazwaPlikuRozliczenia(QString& nazwa) const { nazwa = GetPdfFileName() + QStringLiteral(".rozliczenie.pdf"); }

    // ---- The flat-tax mark ----
    bool PodatekLiniowy() const;
    void SetPodatekLiniowy(bool v);

    // ---- Column totals (not cancelled, not deleted entries) ----
    Currency SumaKolumny(int k) const;
    Currency SumaKolumnyOdPoczatkuRoku(int k) const;
    Currency SumaKolumnyPoprzedniego(int k) const;
#define KS_KOLUMNA_CZYTNIKI(k, Name, jpk) \
    Currency Name() const { return SumaKolumny(k); } \
    Currency Name##_OdPoczatkuRoku() const { return SumaKolumnyOdPoczatkuRoku(k); } \
    Currency K_##jpk() const { return SumaKolumny(k); } \
    Currency K_N_##jpk() const { return SumaKolumnyOdPoczatkuRoku(k); } \
    Currency K_P_##jpk() const { return SumaKolumnyPoprzedniego(k); }
    KS_KOLUMNY(KS_KOLUMNA_CZYTNIKI)
#undef KS_KOLUMNA_CZYTNIKI
    QString K_16A() const { return QString(); }
    QString K_17() const { return QString(); }

    // ---- Derived ----
    bool Kwartalne() const;
    TMiesiacKsiazka* MiesiacRoczny() const;
    bool MoznaZmienicParametry() const;
    QString FormulaKsiegowania() const;
    bool FormulyOK() const;
    QString StanPrzeliczenia() const;
    QString NazwaPodatnika() const;
    QString AdresPodatnika() const;
    QString RodzajDzialalnosciPodatnika() const;
    Currency DochodNettoPoprzedniego() const;
    Currency DochodNettoZaPoprzedniego() const;
    Currency Spis_z_Natury() const;

    // ---- Health contribution and the other results of the arithmetic ----
    Currency NoweZdrowotne() const;
    Currency PodstawaZdrowotnego() const;
    Currency MinimalnaPodstawaZdrowotnego() const;
    Currency MinimalneZdrowotne() const;
    Currency DochodTenDlaZdrowotnej() const;
    Currency DochodPoprzedniDlaZdrowotnej() const;
    Currency DochodDlaZdrowotnej() const;
    Currency PominDlaZdrowotnej() const;
    Currency PominDlaZdrowotnejNarastajaco() const;
    TDateTime ZdrowotnePlatneDo() const;
    QString DRAza() const;
    Currency RazemZUSy() const { return ZUSspoleczne() + ZUSzdrowotne() + NoweZdrowotne(); }
    Currency KosztyZUS_spoleczne() const;
    Currency KosztyZUS_zdrowotne() const;
    Currency KosztyZUS_razem() const;
    Currency KosztyZUS_spoleczne_OdPoczatkuRoku() const;
    Currency KosztyZUS_zdrowotne_OdPoczatkuRoku() const;
    Currency PITplusZdrowotne() const;
    Currency Obciazenie() const;
    Currency NaCzysto() const;
    Currency PrognozowanaKwotaDoplaty() const;
    Currency PrognozowanaKwotaZwrotu() const;
    Currency DochodNettoNarastZaokraglony() const { return ZaokraglijDoZlotych(DochodNettoNarastajaco()); }

    // The previous book month of the same year, and the one before across years (from 2022).
    TMiesiacKsiazka* PoprzedniKsiazkiRoku() const;
    TMiesiacKsiazka* PoprzedniKsiazki() const;

private:
    TMiesiacKsiazka* ja() const { return const_cast<TMiesiacKsiazka*>(this); }
    // Sum of one money slot of the live entries that pass the filter.
    Currency sumaZUS(bool spoleczne, bool zdrowotne) const;

    bool przeliczony_ = false;
};
