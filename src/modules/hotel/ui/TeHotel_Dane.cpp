/*
 * Edits a hotel record in a property grid whose rows are bound to the record's properties by name.
 * Wczytaj builds the rows and remembers the record. The constructor calls it with the current
 * hotel and Pokaz calls it again with the hotel it was given, so the last call decides what is
 * edited. Gotowe applies the grid's edits and accepts the dialog; the other button opens the
 * editor of the hotel's name and address record.
 */
#include "modules/hotel/ui/TeHotel_Dane.h"

#include "core/woxDane.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "ui/woxHandlers.h"
#include "ui/woxPropGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TeHotel_Dane::TeHotel_Dane(QWidget* owner) : TwoxForm(owner)
{
    setObjectName(QStringLiteral("TeHotel_Dane"));
    setWindowTitle(QStringLiteral("Dane hotelu"));
    resize(560, 640);
    auto* uklad = new QVBoxLayout(this);
    g = new TwoxPropGrid(this);
    g->setObjectName(QStringLiteral("g"));
    uklad->addWidget(g, 1);
    auto* dol = new QHBoxLayout;
    bDane = new QPushButton(QStringLiteral("Nazwa i adres hotelu..."), this);
    bDane->setObjectName(QStringLiteral("bDane"));
    dol->addWidget(bDane);
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    bGotowe->setObjectName(QStringLiteral("bGotowe"));
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);
    uklad->addLayout(dol);
    connect(bDane, &QPushButton::clicked, this, [this] { RunHandler([this] { bDaneClick(); }); });
    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Comes last because Wczytaj writes into g. It gives the window a record even when it is
    // opened without Pokaz.
    Wczytaj(BiezacyHotel());
}

// Runs the window modally on the stack, so hotel has to live only until the call returns. True
// means the window was accepted, not that a value changed.
bool TeHotel_Dane::Pokaz(THotel& hotel)
{
    TeHotel_Dane okno(TwoxForm::MainForm);
    okno.Wczytaj(&hotel);
    return okno.exec() == QDialog::Accepted;
}

void TeHotel_Dane::Wczytaj(THotel* h)
{
    hotel_ = h;
    // Pokaz loads a second time after the constructor, so the old rows go first; otherwise the
    // properties would be listed twice.
    g->ClearItems();
    if (!h)
        return;
    // Labels hold Polish letters and are read as UTF-8; property names are plain ASCII. A name is
    // matched at run time, so renaming a property of THotel means changing its string here too.
    auto tekst = [&](const char* napis, const char* pole) {
        g->AddProp(QString::fromUtf8(napis), h, QString::fromLatin1(pole), pkString, false);
    };
    auto kwota = [&](const char* napis, const char* pole) {
        g->AddProp(QString::fromUtf8(napis), h, QString::fromLatin1(pole), pkZlGr, false);
    };
    auto liczba = [&](const char* napis, const char* pole) {
        g->AddProp(QString::fromUtf8(napis), h, QString::fromLatin1(pole), pkInteger, false);
    };
    g->AddNaglowek(QStringLiteral("Hotel"));
    tekst("Nazwa hotelu", "NazwaHotelu");
    tekst("Opis hotelu", "OpisHotelu");
    tekst("Kategoryzacja", "Kategoryzacja");
    tekst("Nazwa usługi podstawowej", "Nazwa_UslugaPodstawowa");
    tekst("PKWiU", "PKWiU");
    // a rate in per cent, not an amount in złoty
    g->AddProp(QStringLiteral("Stawka VAT %"), h, QStringLiteral("StawkaVAT"), pkProcent, false);
    g->AddNaglowek(QStringLiteral("Cennik za dobę"));
    kwota("Pokój 1-osobowy", "Cena1");
    kwota("Pokój 2-osobowy", "Cena2");
    kwota("Pokój 3-osobowy", "Cena3");
    kwota("Pokój 4-osobowy", "Cena4");
    kwota("Dostawka", "CenaDostawki");
    kwota("Dopłata BB za osobę", "DoplataBB");
    kwota("Dopłata HB za osobę", "DoplataHB");
    kwota("Dopłata FB za osobę", "DoplataFB");
    g->AddNaglowek(QStringLiteral("Doba hotelowa (GGMM)"));
    // The hours are plain integers in GGMM form: 14:30 is 1430, and 07:30 is 730 because an
    // integer keeps no leading zero.
    liczba("Doba od", "DobaOd");
    liczba("Doba do", "DobaDo");
    g->AddNaglowek(QStringLiteral("Obsługa pokoi (co ile dni)"));
    liczba("Sprzątanie", "SprzatanieCo");
    liczba("Ręczniki", "RecznikiCo");
    liczba("Pościel", "PoscielCo");
    g->AddNaglowek(QStringLiteral("Posiłki (GGMM)"));
    liczba("Śniadanie od", "SniadanieOd");
    liczba("Śniadanie do", "SniadanieDo");
    liczba("Drugi posiłek od", "DrugiPosilekOd");
    liczba("Drugi posiłek do", "DrugiPosilekDo");
    liczba("Trzeci posiłek od", "TrzeciPosilekOd");
    liczba("Trzeci posiłek do", "TrzeciPosilekDo");
    g->AddProp(QStringLiteral("Śniadanie zawsze gratis"), h, QStringLiteral("SniadanieZawszeGratis"), pkBoolean, false);
    g->AddNaglowek(QStringLiteral("Restauracja"));
    tekst("Nazwa restauracji", "NazwaRestauracji");
    tekst("Tekst na kwicie kelnerskim", "TekstNaKWicieKelnerskim");
    tekst("Tekst potwierdzenia rezerwacji", "Tekst_PotwierdzeniaRezerwacji");
    g->Rebuild();
}

void TeHotel_Dane::bDaneClick()
{
    if (hotel_ && hotel_->Dane())
        hotel_->Dane()->Edytuj();
}

void TeHotel_Dane::bGotoweClick()
{
    // Edits are applied before accept() ends exec(), so the caller of Pokaz finds them in the
    // record.
    g->ApplyEdits();
    accept();
}
