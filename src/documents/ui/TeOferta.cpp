#include "documents/ui/TeOferta.h"

#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "shell/woxSlowniki.h"
#include "ui/woxClickableLabel.h"
#include "ui/woxHandlers.h"
#include "ui/woxInputBox.h"
#include "ui/woxPropGrid.h"

TeOferta::TeOferta(QWidget* owner) : TeZamowienie(owner, true)
{
    lbPrzewidywanyNumer->OnClick = [this](T_woxLabel*) { RunHandler([this] { lbPrzewidywanyNumerClick(); }); };
}

bool TeOferta::Pokaz(TOferta& oferta)
{
    TeOferta okno;
    okno.Ustaw(&oferta);
    return okno.exec() == QDialog::Accepted;
}

void TeOferta::FormShow()
{
    TeZamowienie::FormShow();
    if (dok_)
        PokazNumer();
}

void TeOferta::PokazNumer() { lbPrzewidywanyNumer->SetCaption(TekstNumeruDokumentu(*dok_)); }

void TeOferta::lbPrzewidywanyNumerClick()
{
    TwoxFlexInputBoxArgs a;
    a.Caption = JoinScalarValues({QStringLiteral("Narzuć numer dokumentu"), dok_->Numer()});
    a.Label1 = QStringLiteral("Numer dokumentu");
    a.Text1 = dok_->KolejnyNumer();
    TwoxFlexInputBoxResult r;
    woxFlexInputBox(a, r);
    if (!r.ok)
        return;
    dok_->SetNumer(r.text1);
    PokazNumer();
    uf->RefreshTexts();
}

void TeOferta::zbudujWlasciwosci()
{
    uf->ClearItems();
    uf->AddProp(QStringLiteral("Numer"), dok_, QStringLiteral("Numer"), pkString, false);
    uf->AddProp(QStringLiteral("Data wystawienia"), dok_, QStringLiteral("DataWystawienia"), pkData, false);
    uf->AddProp(QStringLiteral("Oczekiwana data realizacji"), dok_, QStringLiteral("DataSprzedazy"), pkDataTermin, false);
    uf->AddSlownik(QStringLiteral("Handlowiec"), dok_, QStringLiteral("Handlowiec"), SlownikWgNazwy(QStringLiteral("Handlowcy")), false);
    uf->AddSlownik(QStringLiteral("Forma dostawy"), dok_, QStringLiteral("FormaDostawy"),
                   SlownikWgNazwy(QStringLiteral("Formy dostawy")), false);
    uf->AddSlownik(QStringLiteral("Kurier"), dok_, QStringLiteral("Kurier"), SlownikWgNazwy(QStringLiteral("Kurierzy")), false);
    uf->AddNaglowek(QStringLiteral("TEKSTY DODATKOWE"));
    uf->AddProp(QStringLiteral("Opis tej oferty"), dok_, QStringLiteral("TekstPrzed"), pkString, false);
    uf->AddSlownik(QStringLiteral("Tekst po"), dok_, QStringLiteral("TekstPO"), SlownikWgNazwy(QStringLiteral("Faktury-TekstyPo")),
                   false);
    uf->AddProp(QStringLiteral("Uwagi"), dok_, QStringLiteral("Uwagi"), pkString, false);
    uf->AddSlownik(QStringLiteral("Forma płatności"), dok_, QStringLiteral("FormaPlatnosci"),
                   SlownikWgNazwy(QStringLiteral("Formy platnosci")), false);
    uf->AddProp(QStringLiteral("MPP Podzielona płatność"), dok_, QStringLiteral("MPP"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Termin ważności"), dok_, QStringLiteral("TerminPlatnosci"), pkDataTermin, false);
    uf->AddProp(QStringLiteral("Oczekująca"), dok_, QStringLiteral("_Oczekujaca"), pkBoolean, false);
    uf->AddProp(QStringLiteral("Waga opak. (tara) g"), dok_, QStringLiteral("Tara"), pkInteger, false);
    uf->AddSlownik(QStringLiteral("GTU"), dok_, QStringLiteral("GTU"), SlownikGTU(), false);
    if (!dok_->HasNoStore()) {
        uf->AddProp(QStringLiteral("Ceny brutto"), dok_, QStringLiteral("WgCenBrutto"), pkBoolean, true);
        uf->AddProp(QStringLiteral("VAT dla każdej pozycji"), dok_, QStringLiteral("VATdlaKazdejPozycji"), pkBoolean, false);
    }
    uf->Rebuild();
}
