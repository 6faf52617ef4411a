/*
 * Edits one course, held by reference in k_, and lists the students enrolled on it. FormShow
 * copies the course into the widgets, Zapisz copies them back, and Przelicz refreshes what depends
 * on the schedule: the proposed end date, the summary table and the visible day rows. Edits to the
 * schedule and some of the prices lead to Przelicz, except while ladowanie_ marks values being set
 * by the code itself. Enrolling a student saves the widgets first and then reloads the whole
 * window, so nothing typed is lost on the way.
 */
#include "modules/school/ui/TeSzkola_Kurs.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxImieNazwisko.h"
#include "core/woxKalendarz.h"
#include "core/woxKwoty.h"
#include "core/woxOdmiana.h"
#include "modules/school/ui/woxSzkolaOkna.h"
#include "modules/school/wox_dm_Szkola.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Item 0 is a blank meaning no day and items 1 to 7 are the days, so an item's index is the very
// day number stored in the course; day 3 is item 3. Adding or reordering items would break
// FormShow and Zapisz, which use the index directly.
QStringList kursDni()
{
    QStringList l{QStringLiteral(" ")};
    for (int d = 1; d <= 7; ++d)
        l << NazwaDniaKursu(d);
    return l;
}

// The "|" separates label from amount and is split again in Przelicz, so a label must not contain
// one.
QString kursLinia(const QString& etykieta, Currency kwota)
{
    return etykieta + QStringLiteral(":|") + MoneyText(true, kwota);
}
} // namespace

TeSzkola_Kurs::TeSzkola_Kurs(TKurs& kurs, QWidget* owner) : TwoxForm(owner), k_(kurs)
{
    setObjectName(QStringLiteral("TeSzkola_Kurs"));
    setWindowTitle(QStringLiteral("Kurs"));
    resize(1000, 640);
    auto* uklad = new QHBoxLayout(this);
    auto* lewa = new QGridLayout;
    uklad->addLayout(lewa, 3);
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); return w; };
    auto edit = [&](const char* n) { auto* e = new TwoxEdit(this); nazwij(e, n); return e; };
    auto combo = [&](const char* n) { auto* c = new QComboBox(this); c->setEditable(true); nazwij(c, n); return c; };
    // Counts run from 0 to 9999 unless narrowed afterwards.
    auto liczba = [&](const char* n) { auto* e = new TwoxIntEdit(this); nazwij(e, n); e->SetMin(0); e->SetMax(9999); return e; };
    auto kwota = [&](const char* n) { auto* e = new TwoxCalcEdit(this); nazwij(e, n); return e; };
    auto data = [&](const char* n) { auto* e = new TwoxDateEdit(this); nazwij(e, n); return e; };
    // Current grid row. The left field of a pair uses w and the right one w++, so swapping the two
    // statements would put them on different rows.
    int w = 0;
    WierszSzkoly(lewa, w++, 0, QStringLiteral("Nazwa kursu:"), eNazwa = edit("eNazwa"), 3);
    WierszSzkoly(lewa, w, 0, QStringLiteral("Przedmiot / język:"), eJezyk = edit("eJezyk"));
    WierszSzkoly(lewa, w++, 2, QStringLiteral("Poziom:"), cbPoziom = combo("cbPoziom"));
    WierszSzkoly(lewa, w, 0, QStringLiteral("Nazwa egzaminu / certyfikatu:"), eEgzamin = edit("eEgzamin"));
    WierszSzkoly(lewa, w++, 2, QStringLiteral("Podręcznik:"), eKsiazka = edit("eKsiazka"));
    WierszSzkoly(lewa, w, 0, QStringLiteral("Nazwa grupy:"), eGrupa = edit("eGrupa"));
    WierszSzkoly(lewa, w++, 2, QStringLiteral("Prowadzący:"), cbLektor = combo("cbLektor"));
    WierszSzkoly(lewa, w, 0, QStringLiteral("Sala:"), cbSala = edit("cbSala"));
    WierszSzkoly(lewa, w++, 2, QStringLiteral("Max osób w grupie:"), eMaksOsob = liczba("eMaksOsob"));
    auto* harmonogram = new QHBoxLayout;
    eIleRazyWtygodniu = liczba("eIleRazyWtygodniu");
    // Five at most, because the window has five rows of day and time.
    eIleRazyWtygodniu->SetMax(5);
    eIleRazyWtygodniu->SetEmptyText(QStringLiteral("ile x?"));
    ePoIleLekcji = liczba("ePoIleLekcji");
    eCzasLekcji = liczba("eCzasLekcji");
    eCzasLekcji->SetEmptyText(QStringLiteral("ile min?"));
    eIloscLekcji = liczba("eIloscLekcji");
    for (auto [napis, e] : std::initializer_list<std::pair<QString, QWidget*>>{
             {QStringLiteral("W tyg."), eIleRazyWtygodniu}, {QStringLiteral("po ile lekcji"), ePoIleLekcji},
             {QStringLiteral("czas lekcji"), eCzasLekcji}, {QStringLiteral("= lekcji w kursie:"), eIloscLekcji}}) {
        harmonogram->addWidget(new QLabel(napis, this));
        harmonogram->addWidget(e);
    }
    lewa->addLayout(harmonogram, w++, 0, 1, 4);
    WierszSzkoly(lewa, w, 0, QStringLiteral("Stawka za lekcję:"), eCenaLekcji = kwota("eCenaLekcji"));
    WierszSzkoly(lewa, w++, 2, QStringLiteral("Wpisowe:"), eWpisowe = kwota("eWpisowe"));
    WierszSzkoly(lewa, w, 0, QStringLiteral("Za podręcznik:"), ePodrecznik = kwota("ePodrecznik"));
    WierszSzkoly(lewa, w++, 2, QStringLiteral("Cena kursu:"), eCenaKursu = kwota("eCenaKursu"));
    bWyliczSume = new QPushButton(QStringLiteral("Należność »"), this);
    nazwij(bWyliczSume, "bWyliczSume");
    // Shares its row with the hourly rate added next, which is the statement that moves w on.
    lewa->addWidget(bWyliczSume, w, 3);
    WierszSzkoly(lewa, w++, 0, QStringLiteral("Stawka za godzine:"), eStawka = kwota("eStawka"));
    WierszSzkoly(lewa, w, 0, QStringLiteral("Data rozpoczęcia:"), eDataRozpoczecia = data("eDataRozpoczecia"));
    WierszSzkoly(lewa, w++, 2, QStringLiteral("Data zakończenia:"), eDataZakonczenia = data("eDataZakonczenia"));
    WierszSzkoly(lewa, w++, 0, QStringLiteral("Data egzaminu:"), eDataEgzaminu = data("eDataEgzaminu"));
    const QStringList dni = kursDni();
    for (int i = 0; i < 5; ++i) {
        cbDniTygodnia[i] = new QComboBox(this);
        cbDniTygodnia[i]->setObjectName(QStringLiteral("cbDniTygodnia%1").arg(i + 1));
        cbDniTygodnia[i]->addItems(dni);
        eGodziny[i] = new TwoxTimeEdit(this);
        eGodziny[i]->setObjectName(QStringLiteral("eGodziny%1").arg(i + 1));
        auto* l = new QLabel(i == 0 ? QStringLiteral("Dni tygodnia:") : QString(), this);
        lewa->addWidget(l, w, 0);
        lewa->addWidget(cbDniTygodnia[i], w, 1);
        lbGodziny[i] = new QLabel(QStringLiteral("godzina:"), this);
        lewa->addWidget(lbGodziny[i], w, 2);
        lewa->addWidget(eGodziny[i], w++, 3);
    }
    auto* flagi = new QHBoxLayout;
    cbIndywidualnie = new QCheckBox(QStringLiteral("nauka indywidualna"), this);
    nazwij(cbIndywidualnie, "cbIndywidualnie");
    cbAktywna = new QCheckBox(QStringLiteral("oferta aktywna"), this);
    nazwij(cbAktywna, "cbAktywna");
    cbZapisyZakonczone = new QCheckBox(QStringLiteral("zapisy zakończone"), this);
    nazwij(cbZapisyZakonczone, "cbZapisyZakonczone");
    for (QCheckBox* c : {cbIndywidualnie, cbAktywna, cbZapisyZakonczone})
        flagi->addWidget(c);
    lewa->addLayout(flagi, w++, 0, 1, 4);
    mUwagi = new QPlainTextEdit(this);
    nazwij(mUwagi, "mUwagi");
    mUwagi->setMaximumHeight(60);
    WierszSzkoly(lewa, w++, 0, QStringLiteral("Uwagi:"), mUwagi, 3);

    auto* prawa = new QVBoxLayout;
    uklad->addLayout(prawa, 2);
    lbOsobyZapisane = new QLabel(this);
    nazwij(lbOsobyZapisane, "lbOsobyZapisane");
    prawa->addWidget(lbOsobyZapisane);
    sg = new TwoxGrid(this);
    nazwij(sg, "sg");
    sg->SetColCount(3);
    sg->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("imię i nazwisko"), QStringLiteral("cena")});
    sg->SetColWidth(0, 32);
    sg->SetColWidth(1, 200);
    sg->SetColWidth(2, 100);
    sg->Loaded();
    prawa->addWidget(sg, 1);
    bZapiszNaTenKurs = new QPushButton(QStringLiteral("Zapisz na ten kurs"), this);
    nazwij(bZapiszNaTenKurs, "bZapiszNaTenKurs");
    prawa->addWidget(bZapiszNaTenKurs);
    lbKoszty = new QLabel(this);
    nazwij(lbKoszty, "lbKoszty");
    prawa->addWidget(lbKoszty);
    bGotowe = new QPushButton(QStringLiteral("Gotowe"), this);
    nazwij(bGotowe, "bGotowe");
    bGotowe->setDefault(true);
    prawa->addWidget(bGotowe);

    eJezyk->SetSlownik(SlownikSzkoly(QStringLiteral("Szkoła-Języki")));
    cbSala->SetSlownik(SlownikSzkoly(QStringLiteral("Szkola-Sale")));

    connect(bGotowe, &QPushButton::clicked, this, [this] { RunHandler([this] { bGotoweClick(); }); });
    connect(bWyliczSume, &QPushButton::clicked, this, [this] { RunHandler([this] { bWyliczSumeClick(); }); });
    connect(bZapiszNaTenKurs, &QPushButton::clicked, this, [this] { RunHandler([this] { bZapiszNaTenKursClick(); }); });
    // Uses clicked, which setChecked does not emit, so loading an individual course in FormShow
    // leaves its stored group size alone. Ticking the box sets the limit to 1; unticking it does
    // not bring the earlier number back.
    connect(cbIndywidualnie, &QCheckBox::clicked, this, [this](bool on) {
        if (on)
            eMaksOsob->SetIntValue(1);
    });
    // Ignores changes made by the code while ladowanie_ is set; otherwise filling the fields one
    // by one could recalculate from a half-loaded form. The unused parameter is there to fit
    // OnChange.
    auto przelicz = [this](T_woxEdit*) {
        if (!ladowanie_)
            RunHandler([this] { Przelicz(); });
    };
    // The lesson rate, enrolment fee and textbook price are left out because they count only when
    // bWyliczSumeClick is pressed.
    for (T_woxEdit* e : std::initializer_list<T_woxEdit*>{eMaksOsob, eDataRozpoczecia, eDataEgzaminu, eIleRazyWtygodniu,
                                                           ePoIleLekcji, eCzasLekcji, eIloscLekcji, eCenaKursu, eStawka})
        e->OnChange = przelicz;
    // the end counted from the schedule is only a proposal: an end the user types is kept
    eDataZakonczenia->OnChange = [this, przelicz](T_woxEdit* e) {
        // Przelicz sets this field itself with ladowanie_ raised, and such a date must not pass
        // for one the user typed.
        if (ladowanie_)
            return;
        // Emptying the field lowers the flag again, so the schedule may propose an end once more.
        koniecWpisany_ = !eDataZakonczenia->text().trimmed().isEmpty();
        przelicz(e);
    };
    connect(cbLektor, &QComboBox::editTextChanged, this, [przelicz] { przelicz(nullptr); });
    // Needs all widgets in place, and the handlers too, as they are muted by ladowanie_ during the
    // load.
    FormShow();
}

// The delegated constructor binds k_ to the new course first; wlasny_ then takes ownership, so the
// course lives as long as the window. With the other constructor wlasny_ stays empty and the
// caller keeps the course.
TeSzkola_Kurs::TeSzkola_Kurs(QWidget* owner) : TeSzkola_Kurs(*new TKurs(), owner) { wlasny_.reset(&k_); }

// The grid is refilled from an empty list here in the body, while a course owned by wlasny_ still
// exists; members are destroyed only after the body ends.
TeSzkola_Kurs::~TeSzkola_Kurs()
{
    TwoxObjectList pusta;
    WypelnijTabele(sg, &pusta, 0, false, nullptr);
}

// Returns true only when the window was accepted through "Gotowe". A false result does not mean
// the course is unchanged, because enrolling a student has already saved the fields into it.
bool TeSzkola_Kurs::Pokaz(TKurs& kurs)
{
    TeSzkola_Kurs okno(kurs);
    return okno.exec() == QDialog::Accepted;
}

// Loads everything from k_ and also runs after each enrolment, so it overwrites whatever the
// widgets hold; unsaved input must go through Zapisz beforehand.
void TeSzkola_Kurs::FormShow()
{
    ladowanie_ = true;
    eNazwa->setText(k_.Nazwa());
    eJezyk->setText(k_.Jezyk());
    eEgzamin->setText(k_.Egzamin());
    eKsiazka->setText(k_.Ksiazka());
    cbPoziom->setEditText(k_.Poziom());
    eGrupa->setText(k_.Grupa());
    cbLektor->setEditText(k_.Lektor());
    cbSala->setText(k_.Sala());
    mUwagi->setPlainText(k_.Uwagi());
    eMaksOsob->SetIntValue(k_.MaksimumGrupy());
    eIleRazyWtygodniu->SetIntValue(k_.IloscDniWtygodniu());
    ePoIleLekcji->SetIntValue(k_.PoIleLekcji());
    eCzasLekcji->SetIntValue(k_.CzasLekcji());
    eIloscLekcji->SetIntValue(k_.IloscLekcjiKursu());
    eCenaLekcji->SetValue(k_.CenaZaLekcje());
    eCenaKursu->SetValue(k_.CenaZaCalyKurs());
    eWpisowe->SetValue(k_.Wpisowe());
    ePodrecznik->SetValue(k_.Podrecznik());
    eStawka->SetValue(k_.StawkaTrenera());
    eDataRozpoczecia->SetDate(k_.DataRozpoczecia());
    eDataZakonczenia->SetDate(k_.DataZakonczenia());
    eDataEgzaminu->SetDate(k_.DataEgzaminu());
    for (int i = 0; i < 5; ++i) {
        const int d = k_.DzienTygodnia(i + 1);
        // A stored day outside 0 to 7 shows as the blank item: 3 selects item 3, while 9 selects
        // item 0.
        cbDniTygodnia[i]->setCurrentIndex(d >= 0 && d <= 7 ? d : 0);
        // Times are kept in the course as HHMM values; Zapisz converts them back with TimeToHHMM.
        eGodziny[i]->SetTime(HHMMToTime(k_.Godziny(i + 1)));
    }
    cbIndywidualnie->setChecked(k_.Indywidualne());
    cbAktywna->setChecked(k_.Aktywna());
    cbZapisyZakonczone->setChecked(k_.ZapisyZakonczone());
    // The change handlers were muted during the load, so the recalculation is called once by hand
    // when all fields are set.
    ladowanie_ = false;
    Przelicz();
    TwoxTempList* uczniowie = k_.ListaUczniow();
    WypelnijTabeleKlasy(&TUczen::StaticClass(), sg, uczniowie, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            // An object that is not a TUczen gets no name or price from this
                            // callback.
                            auto* u = dynamic_cast<TUczen*>(obj);
                            if (!u)
                                return;
                            g->PutText(row, 1, JoinTwo(ImieNazwiskoOsoby(u->Dane()), u->WiekTekst(),
                                                       QStringLiteral(" ")));
                            g->PutCurrency(row, 2, u->CenaKursu(), pfCurrency);
                        });
    // The count picks the heading: with no students it becomes an invitation to enrol, otherwise
    // the number with the matching Polish plural form.
    const int n = uczniowie->Count();
    lbOsobyZapisane->setText(n > 0 ? PluralText(n, QStringLiteral("osoba zapisana"), QStringLiteral("osoby zapisane"),
                                                QStringLiteral("osób zapisanych")) +
                                         QStringLiteral(" na ten kurs:")
                                   : QStringLiteral("Zapisz osoby na ten kurs:"));
    // The number of free places appears on the button only when it is above zero; a full group, or
    // a result below zero, gives the general caption.
    const int wolne = k_.WolneMiejsca();
    bZapiszNaTenKurs->setText(wolne > 0 ? QStringLiteral("Zapisz kolejną ") + IntInParentheses(wolne)
                                        : QStringLiteral("Zapisz na ten kurs"));
}

// Brings the end date, the summary and the day rows up to date with the fields. It stores nothing
// in the course, so it may run as often as a field changes.
void TeSzkola_Kurs::Przelicz()
{
    const int tygodnie = TygodnieKursu(eIloscLekcji->IntValue(), eIleRazyWtygodniu->IntValue(), ePoIleLekcji->IntValue());
    // An end is proposed only if the course has none stored, the user has typed none, a start is
    // given and the schedule yields at least one week. The proposal itself is not stored until
    // Zapisz, so until then it keeps following changes to the schedule.
    if (k_.DataZakonczenia() == 0 && !koniecWpisany_ && eDataRozpoczecia->GetDate() != 0 && tygodnie > 0) {
        // The earlier value is put back rather than plain false, so a call made during a load
        // would not end the muting too soon. While it is raised, the date set here does not count
        // as typed.
        const bool byl = ladowanie_;
        ladowanie_ = true;
        eDataZakonczenia->SetDate(AddWeeks(tygodnie, true, eDataRozpoczecia->GetDate()));
        ladowanie_ = byl;
    }
    // Rate times the number of lessons in the course: 50 and 30 lessons give 1500.
    const Currency koszt = eStawka->GetValue() * eIloscLekcji->IntValue();
    // label and amount lines: the amounts stand right-aligned in their own column
    QString tabela = QStringLiteral("<table cellspacing=0 cellpadding=1>");
    for (const QString& linia : {kursLinia(QStringLiteral("Przychód"), k_.Przychod()), kursLinia(QStringLiteral("- Koszt"), koszt),
                                 kursLinia(QStringLiteral("= Dochód"), k_.Dochod())}) {
        // value() gives an empty string for a missing part, and both parts are escaped because the
        // label renders them as HTML.
        const QStringList czesci = linia.split(QStringLiteral("|"));
        tabela += QStringLiteral("<tr><td>") + czesci.value(0).toHtmlEscaped() + QStringLiteral("</td><td align=right>&nbsp;&nbsp;") +
                  czesci.value(1).toHtmlEscaped() + QStringLiteral("</td></tr>");
    }
    lbKoszty->setTextFormat(Qt::RichText);
    lbKoszty->setText(tabela + QStringLiteral("</table>"));
    // Row k shows when there are at least k meetings a week: with 3, rows 2 and 3 show (3 > 1, 3 >
    // 2) and row 4 does not (3 > 3 fails). Row 1 is outside the loop and stays visible even at 0.
    // The arrays count from zero, hence k - 1.
    for (int k = 2; k <= 5; ++k) {
        const bool widac = eIleRazyWtygodniu->IntValue() > k - 1;
        cbDniTygodnia[k - 1]->setVisible(widac);
        eGodziny[k - 1]->setVisible(widac);
        lbGodziny[k - 1]->setVisible(widac);
    }
}

void TeSzkola_Kurs::bWyliczSumeClick()
{
    // Enrolment fee plus textbook plus lesson rate times lessons: 100 + 80 + 40 * 30 = 1380. The
    // result replaces any price entered by hand, which is why it runs only on the button.
    eCenaKursu->SetValue(eWpisowe->GetValue() + ePodrecznik->GetValue() + eCenaLekcji->GetValue() * eIloscLekcji->IntValue());
}

// Copies all fields into the course between Lock and Unlock, for both "Gotowe" and enrolment.
// Single-line texts are trimmed, while the remarks stay as typed. A field added to the window
// belongs both here and in FormShow, or the reload after an enrolment would drop its input.
void TeSzkola_Kurs::Zapisz()
{
    k_.Lock();
    k_.SetNazwa(eNazwa->text().trimmed());
    k_.SetJezyk(eJezyk->text().trimmed());
    k_.SetEgzamin(eEgzamin->text().trimmed());
    k_.SetKsiazka(eKsiazka->text().trimmed());
    k_.SetPoziom(cbPoziom->currentText().trimmed());
    k_.SetGrupa(eGrupa->text().trimmed());
    k_.SetLektor(cbLektor->currentText().trimmed());
    k_.SetSala(cbSala->text().trimmed());
    k_.SetUwagi(mUwagi->toPlainText());
    k_.SetMaksimumGrupy(eMaksOsob->IntValue());
    k_.SetIloscDniWtygodniu(eIleRazyWtygodniu->IntValue());
    k_.SetPoIleLekcji(ePoIleLekcji->IntValue());
    k_.SetCzasLekcji(eCzasLekcji->IntValue());
    k_.SetIloscLekcjiKursu(eIloscLekcji->IntValue());
    k_.SetCenaZaLekcje(eCenaLekcji->GetValue());
    k_.SetCenaZaCalyKurs(eCenaKursu->GetValue());
    k_.SetWpisowe(eWpisowe->GetValue());
    k_.SetPodrecznik(ePodrecznik->GetValue());
    k_.SetStawkaTrenera(eStawka->GetValue());
    k_.SetDataRozpoczecia(eDataRozpoczecia->GetDate());
    k_.SetDataZakonczenia(eDataZakonczenia->GetDate());
    k_.SetDataEgzaminu(eDataEgzaminu->GetDate());
    for (int i = 0; i < 5; ++i) {
        // All five rows are written, hidden ones included; the course numbers them from 1, the
        // arrays from 0, and a blank item is stored as day 0.
        k_.SetDzienTygodnia(i + 1, cbDniTygodnia[i]->currentIndex());
        k_.SetGodziny(i + 1, TimeToHHMM(eGodziny[i]->GetTime()));
    }
    k_.SetIndywidualne(cbIndywidualnie->isChecked());
    k_.SetAktywna(cbAktywna->isChecked());
    k_.SetZapisyZakonczone(cbZapisyZakonczone->isChecked());
    k_.Unlock();
}

void TeSzkola_Kurs::bZapiszNaTenKursClick()
{
    // Tests the box on screen, so a tick not yet saved already blocks enrolment. The steps below
    // rely on MsgErrorAbort not returning.
    if (cbZapisyZakonczone->isChecked())
        MsgErrorAbort(QStringLiteral("Zapisy zakończone!"));
    // Must come before the enrolment: the student is then enrolled on the course as shown on
    // screen, and the FormShow at the end reloads the typed values instead of older ones.
    Zapisz();
    TUczen* u = WybierzUcznia(true);
    u->ZapiszNaKurs(&k_);
    // Reloads the list, the heading and the number of free places after the enrolment.
    FormShow();
}

void TeSzkola_Kurs::bGotoweClick()
{
    Zapisz();
    // accept() only closes the dialog and does not destroy it, so k_ can still be used below. The
    // room is taken from the course, where Zapisz has put it trimmed, and is added only if the
    // dictionary exists.
    accept();
    if (T_Slownik* s = SlownikSzkoly(QStringLiteral("Szkola-Sale")))
        DodajDoSlownika(s, k_.Sala());
}
