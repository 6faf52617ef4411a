#pragma once
// The VAT register month (store 75, "RejestrVAT.wox"): the month's entries, its closing,
// correction and payment, and the fields of the JPK_V7 declaration twice: computed live from
// the entries (k10 ... k62, never cached) and stored (p10 ... p62), which the JPK_V7 file is
// written from. The refresh copies the one into the other (a quarter is gathered into its
// third month); the comparison lists the fields that differ.
//
//     TMiesiacVAT* m = TMiesiacVAT::Miesiac(data);   // found or created
//     m->AktualizujPolaJPK();
//     QString rozne; if (m->PolaJPKNiezgodne(&rozne)) ...
#include "tax/woxDef_WpisVAT.h"

#include <QHash>
#include <array>
#include <memory>

class TCustomWoxStrings;

constexpr quint16 MiesiacVATClassId = 23383;

enum TWersjaJPK_V7 : quint8 { jpkv7_ = 0, jpkv7_v2 = 1, jpkv7_v3 = 2 };

// The VAT register store, made on first use.
TBazaX1* BazaRejestruVAT();
// Registers the month, the entry and the row classes (once; later calls do nothing).
void ZarejestrujRejestrVAT();
// The booking kinds 0..31 (or those of the set, bit n = kind n) with their captions, each
// line carrying its kind as its value.
void WypelnijRodzajeVAT(TCustomWoxStrings& lista, const quint32* rodzaje = nullptr);
// What one entry or row of the register puts into a declaration field (10..36, 360, 40..47), in
// grosze as the month adds it: 0 for a deleted or cancelled one, for an FP invoice's simple entry
// and for any other object.
Currency KwotaPolaWpisu(const T_WoxBaseObject& wpis, int pole);

// The computed declaration fields: number and published name.
#define TAX_POLA_K(X) \
    X(10, k10_SprzedazNetto_Zw) X(11, k11_UslugiUE_DostawaPozaTerytoriumKraju) \
    X(12, k12_UslugiUE_DostawaPozaTerytoriumKraju) X(13, k13_SprzedazNetto_0) \
    X(14, k14_kraj_stawka_0_dostawa_towarow_art_129) X(15, k15_SprzedazNetto_5) X(16, k16_SprzedazVAT_5) \
    X(17, k17_SprzedazNetto_8) X(18, k18_SprzedazVAT_8) X(19, k19_SprzedazNetto_23) X(20, k20_SprzedazVAT_23) \
    X(21, k21_SprzedazNetto_Wspolnotowe) X(22, k22_SprzedazNetto_Eksport) X(23, k23_NabycieWspolnotoweNetto) \
    X(24, k24_NabycieWspolnotoweVat) X(25, k25_ImportProceduraUproszczonaNetto) \
    X(26, k26_ImportProceduraUproszczonaVAT) X(27, k27_ImportUslugNetto) X(28, k28_ImportUslugVat) \
    X(29, k29_art28b_ImportUslugNetto) X(30, k30_art28b_ImportUslugVat) X(31, k31_OdwrotneObciazenieNabywca_Netto) \
    X(32, k32_OdwrotneObciazenieNabywca_VAT) X(33, SpisZnaturyNalezny) X(34, k34_KasyFiskalne) \
    X(35, k35_OdliczenieOdSrodkowTransportu) X(36, k36_Paliwa) X(360, k360_PodatekZaNiezwroconeKaucje) \
    X(37, k37_PodstawaOpodatkowania) X(38, k38_RazemPodatekNalezny) X(39, k39_Zprzeniesienia) \
    X(40, k40_ZakupySrodkiTrwaleNetto) X(41, k41_ZakupySrodkiTrwaleVAT) X(42, k42_ZakupyTowaryPozostaleNetto) \
    X(43, k43_ZakupyTowaryPozostaleVAT) X(44, k44_KorektaPodatkuNaliczonegoST) \
    X(45, k45_KorektaPodatkuNaliczonegoTowaru) X(46, k46_korekta_zle_dlugi_art81aUst1_naMinus) \
    X(47, k47_korekta_zle_dlugi_art81aUst4_naPlus) X(48, k48_RazemPodatekNaliczony) X(51, k51_DoZaplaty) \
    X(53, k53_NadwyzkaNaliczonego) X(62, k62_DoPrzeniesienia)
// The stored fields kept in memory and in the month's own stream block.
#define TAX_POLA_PAMIEC(X) \
    X(10, p10_SprzedazNetto_Zw) X(13, p13_SprzedazNetto_0) X(14, p14_kraj_stawka_0_dostawa_towarow_art_129) \
    X(15, p15_SprzedazNetto_5) X(16, p16_SprzedazVAT_5) X(17, p17_SprzedazNetto_8) X(18, p18_SprzedazVAT_8) \
    X(19, p19_SprzedazNetto_23) X(20, p20_SprzedazVAT_23) X(21, p21_SprzedazNetto_Wspolnotowe) \
    X(22, p22_SprzedazNetto_Eksport)

class T_MiesiacVAT : public TwoxMiesiacPodatkowy {
    WOX_CLASS(T_MiesiacVAT, TwoxMiesiacPodatkowy)
public:
    using TwoxMiesiacPodatkowy::TwoxMiesiacPodatkowy;

    bool Kwartalny() const { return GetMegaBoolean(12); }
    void SetKwartalny(bool v) { SetMegaBoolean(12, v); }
    QString ZapisanyPlikJPK() const { return GetMegaString(9); }
    void SetZapisanyPlikJPK(const QString& v) { SetMegaString(9, v); }
};

class TMiesiacVAT : public T_MiesiacVAT {
    WOX_CLASS(TMiesiacVAT, T_MiesiacVAT)
public:
    explicit TMiesiacVAT(int mode = 0, TwoxSimpleObject* owner = nullptr);
    using TwoxMiesiacPodatkowy::Miesiac;

    // The VAT month of a date (nullptr for 0) or of a year and month (nullptr outside 2010-2100
    // and 1-12), found or created in the register's store.
    static TMiesiacVAT* Miesiac(TDateTime data);
    static TMiesiacVAT* MiesiacRoku(int rok, int miesiac);
    // The three months of the date's quarter and the first month of the next one.
    static std::array<TMiesiacVAT*, 4> MiesiaceKwartalu(TDateTime data);

    // ---- The base's accessors over the stored fields ----
    TDateTime GetMiesiac() const override { return GetMegaDateTime(1); }
    void SetMiesiac(TDateTime v) override { SetMegaDateTime(1, v); }
    bool GetZamkniety() const override { return GetMegaBoolean(1); }
    void SetZamkniety(bool v) override { SetMegaBoolean(1, v); }
    QString GetTypJPK() const override;
    TDateTime GetDataZassania() const override { return GetMegaDateTime(4); }
    void SetDataZassania(TDateTime v) override { SetMegaDateTime(4, v); }
    bool GetPodatekZaplacony() const override { return GetMegaBoolean(4); }
    TDateTime GetDataZaplatyPodatku() const override { return GetMegaDateTime(3); }
    void SetPodatekZaplacony(bool v) override { SetMegaBoolean(4, v); }
    void SetDataZaplatyPodatku(TDateTime v) override { SetMegaDateTime(3, v); }
    bool GetKorekta() const override { return GetMegaBoolean(26); }
    bool GetKorygowany() const override { return GetMegaBoolean(24); }
    void SetKorekta(bool v) override { SetMegaBoolean(26, v); }
    void SetKorygowany(bool v) override { SetMegaBoolean(24, v); }
    QString GetGUID_Korekty() const override { return GetMegaString(16); }
    QString GetGUID_PrzedKorekta() const override { return GetMegaString(17); }
    void SetGUID_Korekty(const QString& v) override { SetMegaString(16, v); }
    void SetGUID_PrzedKorekta(const QString& v) override { SetMegaString(17, v); }
    TDateTime GetDataKorekty() const override { return GetMegaDateTime(9); }
    void SetDataKorekty(TDateTime v) override { SetMegaDateTime(9, v); }
    const TwoxClass& KlasaMiesiaca() const override { return StaticClass(); }
    TBazaX1* Baza() const override { return BazaRejestruVAT(); }

    // ---- Overrides ----
    TDateTime GetTerminRozliczenia() const override;
    TwoxMiesiacPodatkowy* PoprzedniMiesiacRoku() override;
    TwoxMiesiacPodatkowy* PoprzedniMiesiac() override { return nullptr; }
    void OpisKsiegowania(TWoxCommonObject* dokument, TKsiegowanieDokumentu& p) override;
    bool GetKwotyZgodne() override;
    void Zamknij() override;
    TwoxMiesiacPodatkowy* Koryguj() override;
    TRodzajeZrodel RodzajeZrodelKlasy() const override { return RodzajeZrodel(); }
    static TRodzajeZrodel RodzajeZrodel() { return TRodzajeZrodel(RodzajeZrodelBazy() | 0x19F); }
    void LoadFromStream(TwoxStream& stream) override;
    void SaveToStream(TwoxStream& stream) const override;
    void CopyDaneFrom(TWoxBaseObject* source) override;
    TIndeks* BuildIndeks() override;
    QString GetPdfFileName() const override;
    // The tax payment box; a ticked payment without a date is dated on the due day. False
    // when cancelled (nothing changes).
    bool ZaplataPodatku();
    // The month's windows (woxOknaRejestruVAT.h): the month window, the JPK with declaration,
    // the pull-in. True when the window closed with OK or the pull-in ran.
    bool EdytujProsto() override;
    bool PokazJPK();
    bool PokazZasysanie();

    // ---- JPK ----
    TWersjaJPK_V7 WersjaJPK() const;
    QString NazwaJPK() const { return GetTypJPK(); }
    QString FolderJPK() const;
    QString PlikFiskalny() const;
    bool JestPlikFiskalny() const;
    int IleKorekt() const;
    bool SaKorekty() const { return IleKorekt() > 0; }
    QString PlikKorekty(int indeks) const;
    Currency SumaRO() const;

    // ---- Declaration fields: stored (p) and computed (k) by field number ----
    // The numbers 10..36, 360, 37..48, 51, 53, 62 and the entered 49, 50, 52, 54, 60, 68, 69.
    Currency PoleZapisane(int pole) const;
    void UstawPoleZapisane(int pole, Currency v);
    Currency PoleWyliczone(int pole);
    // The 43 fields the refresh writes and the comparison reports, in their order.
    static const QVector<int>& PolaDeklaracji();

    Currency Miesieczny_EwidencjaNalezny();
    Currency Miesieczny_PodatekNalezny();
    Currency Miesieczny_EwidencjaNaliczony();
    Currency Miesieczny_PodatekNaliczony();
    bool KoniecKwartalu() const { return GetMM() % 3 == 0; }

    // ---- Refresh, comparison, emptiness ----
    // While one lives, the register's sums come from a single pass over its entries: the
    // declaration, its check and the quarter read each field many times over a register
    // that does not change meanwhile. Scopes nest; the outermost one takes the pass.
    class TSumyJednymPrzebiegiem {
    public:
        explicit TSumyJednymPrzebiegiem(const TMiesiacVAT& miesiac);
        ~TSumyJednymPrzebiegiem();
        TSumyJednymPrzebiegiem(const TSumyJednymPrzebiegiem&) = delete;
        TSumyJednymPrzebiegiem& operator=(const TSumyJednymPrzebiegiem&) = delete;

    private:
        const TMiesiacVAT& miesiac_;
        std::unique_ptr<QHash<int, Currency>> sumy_;
    };
    void AktualizujPolaJPK();
    // True when a stored field differs from its computed value; the numbers go to lista.
    bool PolaJPKNiezgodne(QString* lista = nullptr);
    bool PolaJPKPuste() const;

    // ---- Published fields: computed (k...) and the in-memory stored ones (p10, p13 ... p22) ----
#define TAX_K_GETTER(n, Name) Currency Name() const { return ja2()->PoleWyliczone(n); }
    TAX_POLA_K(TAX_K_GETTER)
#undef TAX_K_GETTER
#define TAX_P_ACCESSORS(n, Name) \
    Currency Name() const { return PoleZapisane(n); } \
    void Set##Name(Currency v) { UstawPoleZapisane(n, v); }
    TAX_POLA_PAMIEC(TAX_P_ACCESSORS)
#undef TAX_P_ACCESSORS

private:
    TMiesiacVAT* ja2() const { return const_cast<TMiesiacVAT*>(this); }
    // The sum of the live entries and rows for a field, in whole złoty.
    Currency sumaRejestru(int pole) const;
    Currency sumaRejestruPrzejsciem(int pole) const;
    // Every declaration field's sum from one pass over the entries.
    QHash<int, Currency> sumyRejestru() const;
    const QHash<int, Currency>* sumy_ = nullptr;   // while a TSumyJednymPrzebiegiem lives
    bool zamkniety() const { return GetZamkniety(); }
    // The month is quarterly and not a quarter's last: the results are not declared in it.
    bool bramka() const { return Kwartalny() && !KoniecKwartalu(); }

    // P_10, P_13 ... P_22 live only in memory and in the month's own stream block.
    std::array<Currency, 11> pamiec_ {};
};
