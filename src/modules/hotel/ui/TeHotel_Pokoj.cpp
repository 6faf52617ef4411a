/*
 * Edits one hotel room in a modal dialog. The constructor builds the controls, connects them and
 * calls FormShow, which copies the room into them. While the user edits, only the displayed
 * capacity is recalculated, by Pojemnosc; the fields reach the room in bGotoweClick, after the
 * number has been checked. The room belongs either to the caller or, when the window was made
 * without one, to the window itself.
 */
#include "modules/hotel/ui/TeHotel_Pokoj.h"

#include "core/woxDefs.h"
#include "core/woxKwoty.h"
#include "modules/hotel/wox_dm_Hotel.h"
#include "ui/woxEdit.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TeHotel_Pokoj::TeHotel_Pokoj(TPokoj& pokoj, QWidget* owner) : TwoxForm(owner), p_(pokoj)
{
    setObjectName(QStringLiteral("TeHotel_Pokoj"));
    setWindowTitle(QStringLiteral("Pokój"));
    resize(760, 620);
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    auto etykieta = [this](const QString& t) { return new QLabel(t, this); };
    auto tekst = [&](const char* n) {
        auto* e = new TwoxEdit(this);
        nazwij(e, n);
        return e;
    };
    // The limits are set together with the field, so each call below states the range its number
    // may take.
    auto liczba = [&](const char* n, int min, int max) {
        auto* e = new TwoxIntEdit(this);
        nazwij(e, n);
        e->SetMin(min);
        e->SetMax(max);
        return e;
    };
    auto pole = [&](const char* n, const QString& napis) {
        auto* c = new QCheckBox(napis, this);
        nazwij(c, n);
        return c;
    };
    auto* uklad = new QVBoxLayout(this);
    lbGUID = new QLabel(this);
    nazwij(lbGUID, "lbGUID");
    uklad->addWidget(lbGUID);
    auto* s = new QGridLayout;
    uklad->addLayout(s);
    // The current grid row, moved on by the last widget of each row.
    int w = 0;
    eNumer = tekst("eNumer");
    eNazwa = tekst("eNazwa");
    eNrTelefonu = tekst("eNrTelefonu");
    s->addWidget(etykieta(QStringLiteral("Numer:")), w, 0);
    s->addWidget(eNumer, w, 1);
    s->addWidget(etykieta(QStringLiteral("Nazwa:")), w, 2);
    s->addWidget(eNazwa, w++, 3);
    // Floors below ground are negative, the ground floor is 0.
    ePietro = liczba("ePietro", -5, 200);
    s->addWidget(etykieta(QStringLiteral("Numer telefonu:")), w, 0);
    s->addWidget(eNrTelefonu, w, 1);
    s->addWidget(etykieta(QStringLiteral("Piętro (0 = parter)")), w, 2);
    s->addWidget(ePietro, w++, 3);
    ePowierzchnia = liczba("ePowierzchnia", 0, 100000);
    eIleLozek = liczba("eIleLozek", 0, 99);
    s->addWidget(etykieta(QStringLiteral("Metraż m kw:")), w, 0);
    s->addWidget(ePowierzchnia, w, 1);
    s->addWidget(etykieta(QStringLiteral("Ilość łóżek:")), w, 2);
    s->addWidget(eIleLozek, w++, 3);
    cbLozkoMalzenskie = pole("cbLozkoMalzenskie", QStringLiteral("1 łóżko podwójne (małżeńskie)"));
    cbMozliwaDostawka = pole("cbMozliwaDostawka", QStringLiteral("możliwa dostawka"));
    s->addWidget(cbLozkoMalzenskie, w, 0, 1, 2);
    s->addWidget(cbMozliwaDostawka, w++, 2, 1, 2);
    eOsobMax = liczba("eOsobMax", 0, 999);
    eOsobMax->SetEmptyText(QStringLiteral("ile osób?"));
    // The user cannot type here: Pojemnosc fills the field from the beds and boxes.
    eOsobMax->setReadOnly(true);
    eCena = new TwoxCalcEdit(this);
    nazwij(eCena, "eCena");
    s->addWidget(etykieta(QStringLiteral("Max osób:")), w, 0);
    s->addWidget(eOsobMax, w, 1);
    s->addWidget(etykieta(QStringLiteral("Cena za dobę:")), w, 2);
    s->addWidget(eCena, w++, 3);
    auto* nota = etykieta(QStringLiteral("Wpisz cenę tylko wtedy, jeśli inna niż określona w danych hotelu dla tej klasy pokoju."));
    nota->setWordWrap(true);
    s->addWidget(nota, w++, 0, 1, 4);
    auto* cechy = new QGridLayout;
    uklad->addLayout(cechy);
    // Each entry holds the address of a member pointer, so that the loop can store the new box in
    // the member itself. The first text is the object name, the second the caption, which is read
    // as UTF-8 because of its Polish letters. The order of the entries decides where the boxes
    // stand.
    const std::pair<QCheckBox**, std::pair<const char*, const char*>> pola[] = {
        {&cbApartament, {"cbApartament", "apartament"}},
        {&cbPremium, {"cbPremium", "pokój premium"}},
        {&cbDlaPalacych, {"cbDlaPalacych", "dla palących"}},
        {&cbDlaNiepelnosprawnych, {"cbDlaNiepelnosprawnych", "dla niepełnosprawnych"}},
        {&cbBalkon, {"cbBalkon", "balkon"}},
        {&cbSalon, {"cbSalon", "salon"}},
        {&cbKlima, {"cbKlima", "klimatyzacja"}},
        {&cbWanna, {"cbWanna", "wanna"}},
        {&cbPrysznic, {"cbPrysznic", "prysznic"}},
        {&cbKuchnia, {"cbKuchnia", "kuchnia"}},
        {&cbRezerwa, {"cbRezerwa", "rezerwa"}},
        {&cbBrudny, {"cbBrudny", "brudny"}},
        {&cbRemont, {"cbRemont", "remont (niedostępny)"}},
    };
    int i = 0;
    for (const auto& [cel, opis] : pola) {
        *cel = pole(opis.first, QString::fromUtf8(opis.second));
        // Four boxes to a row: cbRezerwa, with index 10, lands in row 2, column 2, and cbRemont,
        // with index 12, starts row 3.
        cechy->addWidget(*cel, i / 4, i % 4);
        ++i;
    }
    uklad->addWidget(etykieta(QStringLiteral("Opis:")));
    mOpis = new QPlainTextEdit(this);
    nazwij(mOpis, "mOpis");
    uklad->addWidget(mOpis, 1);
    uklad->addWidget(etykieta(QStringLiteral("Uwagi:")));
    mUwagi = new QPlainTextEdit(this);
    nazwij(mUwagi, "mUwagi");
    uklad->addWidget(mUwagi, 1);
    auto* dol = new QHBoxLayout;
    bZalaczniki = new QPushButton(QStringLiteral("Załączniki"), this);
    nazwij(bZalaczniki, "bZalaczniki");
    bZalaczniki->setFlat(true);
    dol->addWidget(bZalaczniki);
    dol->addStretch(1);
    nOK = new QPushButton(QStringLiteral("Gotowe"), this);
    nazwij(nOK, "nOK");
    nOK->setDefault(true);
    dol->addWidget(nOK);
    uklad->addLayout(dol);
    connect(nOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    // Attachments are opened on the room directly and do not wait for Gotowe.
    connect(bZalaczniki, &QPushButton::clicked, this, [this] { RunHandler([this] { p_.PokazZalaczniki(); }); });
    // Connected only after the loop above, since the boxes made there are still null before it. No
    // loading flag is needed, because Pojemnosc changes nothing but the displayed capacity and
    // never the room.
    eIleLozek->OnChange = [this](T_woxEdit*) { Pojemnosc(); };
    for (QCheckBox* c : {cbLozkoMalzenskie, cbMozliwaDostawka, cbRezerwa})
        connect(c, &QCheckBox::toggled, this, [this] { Pojemnosc(); });
    // FormShow writes to every control, so it has to follow their creation.
    FormShow();
}

// The other constructor binds the new room to p_, and then wlasny_ takes it over and deletes it
// with the window. For a room passed in by a caller wlasny_ stays empty, and the room must outlive
// the window.
TeHotel_Pokoj::TeHotel_Pokoj(QWidget* owner) : TeHotel_Pokoj(*new TPokoj(), owner) { wlasny_.reset(&p_); }

// The header knows TPokoj only by a forward declaration, so the destructor that deletes it through
// unique_ptr has to be defined here.
TeHotel_Pokoj::~TeHotel_Pokoj() = default;

// Blocks until the window is closed and returns true when it was accepted, as bGotoweClick does
// after saving.
bool TeHotel_Pokoj::Pokaz(TPokoj& pokoj)
{
    TeHotel_Pokoj okno(pokoj, TwoxForm::MainForm);
    return okno.exec() == QDialog::Accepted;
}

void TeHotel_Pokoj::FormShow()
{
    // a new room says so; a stored one names its identifier
    lbGUID->setText(p_.ParentList() ? QStringLiteral("GUID: ") + p_.sGUID() : QStringLiteral("nowy pokój"));
    // a stored room keeps its number: reservations find their room by it
    const bool zapisany = p_.ParentList() != nullptr;
    // A room counts as stored when it has a parent list; only a room outside any list can be given
    // a number here.
    eNumer->setReadOnly(zapisany);
    eNumer->setEnabled(!zapisany);
    eNumer->setText(p_.Numer());
    eNazwa->setText(p_.Nazwa());
    eNrTelefonu->setText(p_.NrTelefonu());
    ePietro->SetIntValue(p_.Pietro());
    ePowierzchnia->SetIntValue(p_.Powierzchnia());
    eIleLozek->SetIntValue(p_.IleLozek());
    cbLozkoMalzenskie->setChecked(p_.LozkoMalzenskie());
    cbMozliwaDostawka->setChecked(p_.MozliwaDostawka());
    eCena->SetValue(p_.Cena());
    cbApartament->setChecked(p_.Apartament());
    cbPremium->setChecked(p_.PokojPremium());
    cbDlaPalacych->setChecked(p_.DlaPalacych());
    cbDlaNiepelnosprawnych->setChecked(p_.DlaNiepelnosprawnych());
    cbBalkon->setChecked(p_.Balkon());
    cbSalon->setChecked(p_.Salon());
    cbKlima->setChecked(p_.Klima());
    cbWanna->setChecked(p_.Wanna());
    cbPrysznic->setChecked(p_.Prysznic());
    cbKuchnia->setChecked(p_.Kuchnia());
    cbRezerwa->setChecked(p_.Rezerwa());
    cbBrudny->setChecked(p_.Brudny());
    cbRemont->setChecked(p_.Remont());
    mOpis->setPlainText(p_.Opis());
    mUwagi->setPlainText(p_.Uwagi());
    // Called explicitly because a check box emits toggled only when its state changes. A room with
    // both boxes clear would otherwise depend on the bed field alone to show its capacity.
    Pojemnosc();
}

void TeHotel_Pokoj::Pojemnosc()
{
    // A double bed is one bed in the count but sleeps two, so it adds one person, and a possible
    // extra bed adds another. Two beds with both boxes ticked give 2 + 1 + 1 = 4.
    eOsobMax->SetIntValue(eIleLozek->IntValue() + (cbLozkoMalzenskie->isChecked() ? 1 : 0) +
                          (cbMozliwaDostawka->isChecked() ? 1 : 0));
}

void TeHotel_Pokoj::bGotoweClick()
{
    // Trimmed before the checks, so " 12 " is compared and stored as "12", and a number of blanks
    // alone counts as empty.
    const QString numer = eNumer->text().trimmed();
    // A stored room finds itself under its own number, hence the comparison with p_; only a
    // different room is a duplicate. An empty number skips the search and is caught by the next
    // check.
    if (TPokoj* inny = numer.isEmpty() ? nullptr : PokojWgNumeru(numer, false); inny && inny != &p_)
        MsgErrorAbort(QStringLiteral("Już istnieje inny pokój o numerze ") + numer + QStringLiteral("!"));
    if (numer.isEmpty())
        MsgErrorAbort(QStringLiteral("Trzeba podać numer pokoju!"));
    // Nothing has been written to the room up to here, so a failed check leaves it as it was. All
    // the setters stay between Lock and Unlock, and a field added to FormShow needs its
    // counterpart here.
    p_.Lock();
    p_.SetNumer(numer);
    p_.SetNazwa(eNazwa->text().trimmed());
    p_.SetNrTelefonu(eNrTelefonu->text().trimmed());
    p_.SetPietro(ePietro->IntValue());
    p_.SetPowierzchnia(ePowierzchnia->IntValue());
    p_.SetIleLozek(eIleLozek->IntValue());
    p_.SetLozkoMalzenskie(cbLozkoMalzenskie->isChecked());
    p_.SetMozliwaDostawka(cbMozliwaDostawka->isChecked());
    // The capacity shown in eOsobMax is not written, as it only follows from the beds and the two
    // boxes saved above.
    p_.SetCena(eCena->GetValue());
    p_.SetApartament(cbApartament->isChecked());
    p_.SetPokojPremium(cbPremium->isChecked());
    p_.SetDlaPalacych(cbDlaPalacych->isChecked());
    p_.SetDlaNiepelnosprawnych(cbDlaNiepelnosprawnych->isChecked());
    p_.SetBalkon(cbBalkon->isChecked());
    p_.SetSalon(cbSalon->isChecked());
    p_.SetKlima(cbKlima->isChecked());
    p_.SetWanna(cbWanna->isChecked());
    p_.SetPrysznic(cbPrysznic->isChecked());
    p_.SetKuchnia(cbKuchnia->isChecked());
    p_.SetRezerwa(cbRezerwa->isChecked());
    p_.SetBrudny(cbBrudny->isChecked());
    p_.SetRemont(cbRemont->isChecked());
    p_.SetOpis(mOpis->toPlainText());
    p_.SetUwagi(mUwagi->toPlainText());
    p_.Unlock();
    // Comes after Unlock, so the room is complete when Pokaz returns true to its caller.
    accept();
}
