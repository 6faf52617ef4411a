/*
 * Edits one hotel offer in a modal dialog. The constructor builds the controls and loads the offer
 * into them through FormShow. Changing a date, a stay limit, a room box or a weekday then runs
 * Zmiana, which writes the controls straight into the offer and asks it for its next arrival
 * dates. Gotowe checks the board, price and code or name, writes the controls once more and
 * accepts the dialog. The flag ladowanie_ keeps loading from being taken for an edit.
 */
#include "modules/hotel/ui/TeHotel_Oferta.h"

#include "core/woxDefs.h"
#include "core/woxHTML.h"
#include "core/woxStrings.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "ui/woxCheckListBox.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Board combo texts of the offer window (room only has two blanks after its letters).
QStringList thoSerwisy()
{
    // The position in this list is the stored board code: FormShow selects by it and zapisz stores
    // the index, so 2 means HB. Reordering the texts would change the board of offers already
    // saved.
    return {QStringLiteral("BO  tylko nocleg"), QStringLiteral("BB nocleg + śniadanie"), QStringLiteral("HB nocleg + 2 posiłki"),
            QStringLiteral("FB nocleg + 3 posiłki")};
}
} // namespace

TeHotel_Oferta::TeHotel_Oferta(TOfertaHotelu& oferta, QWidget* owner) : TwoxForm(owner), o_(oferta)
{
    setObjectName(QStringLiteral("TeHotel_Oferta"));
    setWindowTitle(QStringLiteral("Oferta hotelu"));
    resize(760, 560);
    auto* uklad = new QVBoxLayout(this);
    auto* siatka = new QGridLayout;
    uklad->addLayout(siatka);
    auto etykieta = [this](const QString& t) { return new QLabel(t, this); };
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    // The current grid row; the last widget placed in a row moves it on with w++.
    int w = 0;
    eID = new TwoxEdit(this);
    nazwij(eID, "eID");
    siatka->addWidget(etykieta(QStringLiteral("ID oferty:")), w, 0);
    siatka->addWidget(eID, w++, 1);
    eNazwa = new TwoxEdit(this);
    nazwij(eNazwa, "eNazwa");
    siatka->addWidget(etykieta(QStringLiteral("Nazwa:")), w, 0);
    siatka->addWidget(eNazwa, w++, 1, 1, 3);
    eUwagi = new QPlainTextEdit(this);
    nazwij(eUwagi, "eUwagi");
    eUwagi->setMaximumHeight(60);
    siatka->addWidget(etykieta(QStringLiteral("Uwagi:")), w, 0);
    siatka->addWidget(eUwagi, w++, 1, 1, 3);
    ePrzyjazdOd = new TwoxDateEdit(this);
    nazwij(ePrzyjazdOd, "ePrzyjazdOd");
    ePrzyjazdDo = new TwoxDateEdit(this);
    nazwij(ePrzyjazdDo, "ePrzyjazdDo");
    siatka->addWidget(etykieta(QStringLiteral("Przyjazd od:")), w, 0);
    siatka->addWidget(ePrzyjazdOd, w, 1);
    siatka->addWidget(etykieta(QStringLiteral("Przyjazd do:")), w, 2);
    siatka->addWidget(ePrzyjazdDo, w++, 3);
    ePobytMin = new TwoxIntEdit(this);
    nazwij(ePobytMin, "ePobytMin");
    ePobytMaks = new TwoxIntEdit(this);
    nazwij(ePobytMaks, "ePobytMaks");
    for (TwoxIntEdit* e : {ePobytMin, ePobytMaks}) {
        e->SetMin(0);
        e->SetMax(365);
    }
    siatka->addWidget(etykieta(QStringLiteral("Minimum pobytu:")), w, 0);
    siatka->addWidget(ePobytMin, w, 1);
    siatka->addWidget(etykieta(QStringLiteral("Maksimum pobytu:")), w, 2);
    siatka->addWidget(ePobytMaks, w++, 3);
    auto lista = [&](const char* nazwa, const QStringList& pozycje) {
        auto* l = new TWoxCheckListBox(this);
        nazwij(l, nazwa);
        for (const QString& p : pozycje)
            l->AddItem(p);
        // The row height can be asked for only once the items are in, so this follows the loop.
        // With rows 17 pixels high the seven weekdays get 7 * 17 + 8 = 127, enough to show them
        // without scrolling.
        l->setMinimumHeight(l->sizeHintForRow(0) * int(pozycje.size()) + 8);
        return l;
    };
    cbWielkoscPokoju = lista("cbWielkoscPokoju", {QStringLiteral("jedynka"), QStringLiteral("dwójka"),
                                                  QStringLiteral("trójka"), QStringLiteral("czwórka")});
    cbStandardPokoju = lista("cbStandardPokoju", {QStringLiteral("pokój standardowy"), QStringLiteral("pokój premium"),
                                                  QStringLiteral("apartament")});
    cbPrzyjazd = lista("cbPrzyjazd", {QStringLiteral("poniedziałek"), QStringLiteral("wtorek"), QStringLiteral("środa"),
                                      QStringLiteral("czwartek"), QStringLiteral("piątek"), QStringLiteral("sobota"),
                                      QStringLiteral("niedziela")});
    siatka->addWidget(etykieta(QStringLiteral("Dotyczy pokoi:")), w, 0, Qt::AlignTop);
    siatka->addWidget(cbWielkoscPokoju, w, 1);
    siatka->addWidget(etykieta(QStringLiteral("Przyjazd w:")), w, 2, Qt::AlignTop);
    // The weekday list spans two rows, so the room standards added next, one row lower, stand
    // beside its lower half.
    siatka->addWidget(cbPrzyjazd, w++, 3, 2, 1);
    siatka->addWidget(etykieta(QStringLiteral("Dotyczy standardu:")), w, 0, Qt::AlignTop);
    siatka->addWidget(cbStandardPokoju, w++, 1);
    eCena = new TwoxCalcEdit(this);
    nazwij(eCena, "eCena");
    siatka->addWidget(etykieta(QStringLiteral("Cena za dobę:")), w, 0);
    siatka->addWidget(eCena, w++, 1);
    cbSerwis = new QComboBox(this);
    nazwij(cbSerwis, "cbSerwis");
    cbSerwis->addItems(thoSerwisy());
    // Adding items to an empty combo selects the first one. Resetting to -1 keeps "nothing chosen"
    // apart from BO, which zapisz and bGotoweClick rely on.
    cbSerwis->setCurrentIndex(-1);
    siatka->addWidget(etykieta(QStringLiteral("Serwis wliczony w cenę:")), w, 0);
    siatka->addWidget(cbSerwis, w++, 1, 1, 3);
    mBliskieDaty = new QPlainTextEdit(this);
    nazwij(mBliskieDaty, "mBliskieDaty");
    mBliskieDaty->setReadOnly(true);
    uklad->addWidget(etykieta(QStringLiteral("Najbliższe daty przyjazdu:")));
    uklad->addWidget(mBliskieDaty, 1);
    auto* dol = new QHBoxLayout;
    uklad->addLayout(dol);
    dol->addStretch(1);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    nazwij(bGotowe, "bGotowe");
    bGotowe->setDefault(true);
    dol->addWidget(bGotowe);

    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Without the guard the first box ticked by FormShow would run zapisz while the later boxes
    // are still empty. Premium, for example, would be cleared in the offer before FormShow had
    // read it.
    auto zmiana = [this] {
        if (!ladowanie_)
            RunHandler([this] { Zmiana(); });
    };
    // Only the controls that refresh the list of dates at once are connected. The code, name,
    // notes, price and board reach the offer with the next Zmiana or with Gotowe.
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{ePrzyjazdOd, ePrzyjazdDo, ePobytMin, ePobytMaks})
        e->OnChange = [zmiana](T_woxEdit*) { zmiana(); };
    for (TWoxCheckListBox* l : {cbWielkoscPokoju, cbStandardPokoju, cbPrzyjazd})
        connect(l, &QListWidget::itemChanged, this, [zmiana] { zmiana(); });
    // Loading comes last because it needs every control to exist.
    FormShow();
}

// The new offer is bound to o_ by the other constructor, and wlasna_ then takes ownership of it.
// In a window opened over a caller's offer wlasna_ stays empty, so the caller must keep that offer
// alive as long as the window.
TeHotel_Oferta::TeHotel_Oferta(QWidget* owner) : TeHotel_Oferta(*new TOfertaHotelu(), owner) { wlasna_.reset(&o_); }

// Defined here because the header only forward-declares TOfertaHotelu, and unique_ptr needs the
// complete type to delete it.
TeHotel_Oferta::~TeHotel_Oferta() = default;

bool TeHotel_Oferta::Pokaz(TOfertaHotelu& oferta)
{
    TeHotel_Oferta okno(oferta);
    return okno.exec() == QDialog::Accepted;
}

void TeHotel_Oferta::FormShow()
{
    ladowanie_ = true;
    eID->setText(o_.ID());
    eNazwa->setText(o_.Nazwa());
    eUwagi->setPlainText(o_.Uwagi());
    ePrzyjazdOd->SetDate(o_.PrzyjazdOd());
    ePrzyjazdDo->SetDate(o_.PrzyjazdDo());
    ePobytMin->SetIntValue(o_.PobytMin());
    ePobytMaks->SetIntValue(o_.PobytMaks());
    // The order follows the items of cbWielkoscPokoju, from single to quadruple; zapisz reads the
    // boxes back by the same indexes.
    const bool wielkosci[] = {o_.Jedynki(), o_.Dwojki(), o_.Trojki(), o_.Czworki()};
    for (int i = 0; i < 4; ++i)
        cbWielkoscPokoju->SetCheckedAt(i, wielkosci[i]);
    cbStandardPokoju->SetCheckedAt(1, o_.Premium());
    cbStandardPokoju->SetCheckedAt(2, o_.Apartament());
    // Day 0 is Monday, the first item of the list, and the index goes to the offer unchanged.
    for (int i = 0; i < 7; ++i)
        cbPrzyjazd->SetCheckedAt(i, o_.PrzyjazdWDniu(i));
    eCena->SetValue(o_.Cena());
    // a board the window cannot show leaves the combo as it was
    if (o_._Serwis() >= 0 && o_._Serwis() < cbSerwis->count())
        cbSerwis->setCurrentIndex(o_._Serwis());
    ladowanie_ = false;
    // Called directly, not through the guarded handler, so the dates are worked out once, after
    // all the controls are filled.
    RunHandler([this] { Zmiana(); });
}

void TeHotel_Oferta::zapisz()
{
    // All the setters stand between Lock and Unlock; a new field belongs inside the pair too.
    o_.Lock();
    o_.SetJedynki(cbWielkoscPokoju->IsChecked(0));
    o_.SetDwojki(cbWielkoscPokoju->IsChecked(1));
    o_.SetTrojki(cbWielkoscPokoju->IsChecked(2));
    o_.SetCzworki(cbWielkoscPokoju->IsChecked(3));
    o_.SetPremium(cbStandardPokoju->IsChecked(1));
    o_.SetApartament(cbStandardPokoju->IsChecked(2));
    for (int i = 0; i < 7; ++i)
        o_.SetPrzyjazdWDniu(i, cbPrzyjazd->IsChecked(i));
    o_.SetID(eID->text().trimmed());
    o_.SetNazwa(eNazwa->text().trimmed());
    o_.SetUwagi(eUwagi->toPlainText());
    o_.SetCena(eCena->GetValue());
    // With nothing selected the offer keeps its board. A stored code outside the list, such as 7,
    // leaves the combo at -1 in FormShow and so survives editing.
    if (cbSerwis->currentIndex() >= 0)
        o_.Set_Serwis(cbSerwis->currentIndex());
    o_.SetPrzyjazdOd(ePrzyjazdOd->GetDate());
    o_.SetPrzyjazdDo(ePrzyjazdDo->GetDate());
    o_.SetPobytMin(ePobytMin->IntValue());
    o_.SetPobytMaks(ePobytMaks->IntValue());
    o_.Unlock();
}

// The checks belong to Gotowe: a new offer, still without code and name, opens without an error.
void TeHotel_Oferta::Zmiana()
{
    // The dates are computed from the offer, not from the controls, so the controls have to be
    // written first.
    zapisz();
    TWoxStrings daty;
    // The 90 days are repeated in the message below; change both together.
    o_.NajblizszeDaty(daty, 90);
    if (daty.Count() == 0) {
        mBliskieDaty->setPlainText(QStringLiteral("*** Ta oferta nie zadziała w ciągu najbliższych 90 dni."));
        return;
    }
    QStringList linie;
    // The offer gives each date as HTML, while the memo shows plain text.
    for (int i = 0; i < daty.Count(); ++i)
        linie << HtmlToPlainText(daty.Strings(i));
    mBliskieDaty->setPlainText(linie.join(QStringLiteral("\n")));
}

void TeHotel_Oferta::bGotoweClick()
{
    // The checks come before zapisz and accept and count on MsgErrorAbort not returning, so a
    // failed one leaves the window open.
    if (cbSerwis->currentIndex() < 0)
        MsgErrorAbort(QStringLiteral("Wybierz serwis!"));
    // any price below zero is missing; 0 is a price (a free offer)
    if (eCena->GetValue() < Currency())
        MsgErrorAbort(QStringLiteral("Podaj cenę oferty!"));
    if (eID->text().trimmed().isEmpty() && eNazwa->text().trimmed().isEmpty())
        MsgErrorAbort(QStringLiteral("Podaj kod i nazwę oferty!"));
    // Needed although Zmiana has saved before: a name or price typed last has not triggered it.
    zapisz();
    accept();
}
