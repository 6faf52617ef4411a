/*
 * Edits one student: personal data, course terms, payments, final mark and opinion. FormShow
 * copies the student u_ into the controls and Zapisz copies the controls back. Handlers such as
 * enrolling, printing the contract or adding a payment call Zapisz first, because the work they
 * start uses u_ and not the controls, and then refresh what the window shows. WypelnijRozliczenia
 * keeps the payments grid in step with the amounts. Through these early saves the student can
 * change before Gotowe is pressed.
 */
#include "modules/school/ui/TeUczen.h"

#include "core/woxDane.h"
#include "core/woxDaneTeksty.h"
#include "core/woxDefs.h"
#include "core/woxImieNazwisko.h"
#include "core/woxJoin.h"
#include "core/woxStringList.h"
#include "modules/school/ui/TeNaleznosc_Raty.h"
#include "modules/school/ui/woxSzkolaOkna.h"
#include "modules/school/wox_dm_Szkola.h"
#include "printing/ui/woxDrukowanie.h"
#include "store/WoxList.h"
#include "store/ui/Wox_dmTabele.h"
#include "ui/WoxPanelDane.h"
#include "ui/woxEdit.h"
#include "ui/woxGrid.h"
#include "ui/woxHandlers.h"
#include "ui/woxMegaInputBox.h"
#include "ui/woxMessageBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

TeUczen::TeUczen(TUczen& uczen, QWidget* owner) : TwoxForm(owner), u_(uczen)
{
    setObjectName(QStringLiteral("TeUczen"));
    setWindowTitle(QStringLiteral("Uczeń szkoły"));
    resize(1060, 680);
    auto* uklad = new QHBoxLayout(this);
    auto nazwij = [](QWidget* w, const char* n) { w->setObjectName(QString::fromLatin1(n)); };
    auto edit = [&](const char* n) { auto* e = new TwoxEdit(this); nazwij(e, n); return e; };
    // Lesson counts and minutes share one range, 0 to 9999, so an empty course plan can be shown
    // as zeros.
    auto liczba = [&](const char* n) { auto* e = new TwoxIntEdit(this); nazwij(e, n); e->SetMin(0); e->SetMax(9999); return e; };
    auto kwota = [&](const char* n) { auto* e = new TwoxCalcEdit(this); nazwij(e, n); return e; };
    auto data = [&](const char* n) { auto* e = new TwoxDateEdit(this); nazwij(e, n); return e; };
    auto flaga = [&](const QString& t, const char* n) { auto* c = new QCheckBox(t, this); nazwij(c, n); return c; };
    // Takes the handler as a pointer to a method and calls it through RunHandler. The connection
    // copies f, because the parameter is gone when the button is clicked.
    auto przycisk = [&](const QString& t, const char* n, void (TeUczen::*f)()) {
        auto* b = new QPushButton(t, this);
        nazwij(b, n);
        connect(b, &QPushButton::clicked, this, [this, f] { RunHandler([this, f] { (this->*f)(); }); });
        return b;
    };

    auto* lewa = new QVBoxLayout;
    uklad->addLayout(lewa, 2);
    frame_kontrahent = new TWoxPanelDane(this);
    nazwij(frame_kontrahent, "frame_kontrahent");
    frame_kontrahent->SetMemoLabelCaption(QStringLiteral("Dane ucznia:"));
    frame_kontrahent->SetDaneTyp(TypyDanych({daneNazwa, daneAdres, danePESEL, daneTelef, daneEmail}));
    lewa->addWidget(frame_kontrahent, 1);
    auto* flagi = new QHBoxLayout;
    flagi->addWidget(cbAktywna = flaga(QStringLiteral("aktywny"), "cbAktywna"));
    flagi->addWidget(cbIndywidualnie = flaga(QStringLiteral("indywidualna"), "cbIndywidualnie"));
    lewa->addLayout(flagi);
    lewa->addWidget(cbFirmaPlaci = flaga(QStringLiteral("kurs opłacany przez firmę"), "cbFirmaPlaci"));
    lewa->addWidget(bDaneFirmy = przycisk(QStringLiteral("Podaj dane firmy"), "bDaneFirmy", &TeUczen::bDaneFirmyClick));
    lewa->addWidget(cbRodzicPlaci = flaga(QStringLiteral("faktura na dane rodzica"), "cbRodzicPlaci"));
    lewa->addWidget(bDaneRodzica = przycisk(QStringLiteral("Podaj dane rodzica"), "bDaneRodzica", &TeUczen::bDaneRodzicaClick));
    lewa->addWidget(new QLabel(QStringLiteral("Uwagi:"), this));
    mUwagi = new QPlainTextEdit(this);
    nazwij(mUwagi, "mUwagi");
    mUwagi->setMaximumHeight(70);
    lewa->addWidget(mUwagi);

    auto* zakladki = new QTabWidget(this);
    uklad->addWidget(zakladki, 3);
    auto* kurs = new QWidget(zakladki);
    auto* sk = new QGridLayout(kurs);
    // The current row of the course tab; the second item of a pair raises it, so the two fields of
    // a pair share a row.
    int w = 0;
    WierszSzkoly(sk, w, 0, QStringLiteral("Przedmiot / język:"), cbJezyk = edit("cbJezyk"));
    WierszSzkoly(sk, w++, 2, QStringLiteral("Poziom:"), cbPoziom = edit("cbPoziom"));
    WierszSzkoly(sk, w, 0, QStringLiteral("Nazwa kursu:"), eNazwaKursu = edit("eNazwaKursu"));
    WierszSzkoly(sk, w++, 2, QStringLiteral("Grupa:"), cbGrupa = edit("cbGrupa"));
    WierszSzkoly(sk, w, 0, QStringLiteral("Prowadzący:"), cbLektor = edit("cbLektor"));
    WierszSzkoly(sk, w++, 2, QStringLiteral("Podręcznik:"), eKsiazka = edit("eKsiazka"));
    auto* lekcje = new QHBoxLayout;
    eIleLekcjiOgolem = liczba("eIleLekcjiOgolem");
    eIleRazyWtygodniu = liczba("eIleRazyWtygodniu");
    ePoIleLekcji = liczba("ePoIleLekcji");
    ePoIleMinut = liczba("ePoIleMinut");
    lekcje->addWidget(new QLabel(QStringLiteral("kurs"), kurs));
    lekcje->addWidget(eIleLekcjiOgolem);
    lekcje->addWidget(new QLabel(QStringLiteral("lekcji"), kurs));
    lekcje->addWidget(eIleRazyWtygodniu);
    lekcje->addWidget(new QLabel(QStringLiteral("tygodniowo"), kurs));
    lekcje->addWidget(new QLabel(QStringLiteral("po"), kurs));
    lekcje->addWidget(ePoIleLekcji);
    lekcje->addWidget(ePoIleMinut);
    lekcje->addWidget(new QLabel(QStringLiteral("min"), kurs));
    sk->addLayout(lekcje, w++, 0, 1, 4);
    WierszSzkoly(sk, w, 0, QStringLiteral("Rozpoczęcie:"), eDataRozpoczecia = data("eDataRozpoczecia"));
    WierszSzkoly(sk, w++, 2, QStringLiteral("Zakończenie:"), eDataZakonczenia = data("eDataZakonczenia"));
    WierszSzkoly(sk, w, 0, QStringLiteral("Data umowy:"), eDataUmowy = data("eDataUmowy"));
    WierszSzkoly(sk, w++, 2, QStringLiteral("Termin zapłaty:"), eTermin = data("eTermin"));
    WierszSzkoly(sk, w, 0, QStringLiteral("Wpisowe:"), eWpisowe = kwota("eWpisowe"));
    WierszSzkoly(sk, w++, 2, QStringLiteral("Podręcznik:"), ePodrecznik = kwota("ePodrecznik"));
    WierszSzkoly(sk, w, 0, QStringLiteral("Za lekcję"), eCenaLekcji = kwota("eCenaLekcji"));
    WierszSzkoly(sk, w++, 2, QStringLiteral("Razem:"), eSuma = kwota("eSuma"));
    sk->addWidget(przycisk(QStringLiteral("Wylicz należność za kurs"), "bWylicz", &TeUczen::bWyliczClick), w, 1);
    sk->addWidget(cbRozliczony = flaga(QStringLiteral("rozliczone"), "cbRozliczony"), w++, 3);
    auto* kursPrzyciski = new QHBoxLayout;
    kursPrzyciski->addWidget(przycisk(QStringLiteral("Zapisz na kurs"), "bZapiszNaKurs", &TeUczen::bZapiszNaKursClick));
    kursPrzyciski->addWidget(przycisk(QStringLiteral("Wypisz"), "bWypisz", &TeUczen::bWypiszClick));
    kursPrzyciski->addWidget(bTrescUmowy = przycisk(QStringLiteral("Treść umowy"), "bTrescUmowy", &TeUczen::bTrescUmowyClick));
    kursPrzyciski->addWidget(przycisk(QStringLiteral("Drukuj umowę"), "bDrukujUmowe", &TeUczen::bDrukujUmoweClick));
    sk->addLayout(kursPrzyciski, w++, 0, 1, 4);
    lbGUID_kursu = new QLabel(kurs);
    nazwij(lbGUID_kursu, "lbGUID_kursu");
    sk->addWidget(lbGUID_kursu, w++, 0, 1, 4);
    // The row after the last one takes the spare height, which keeps the fields together at the
    // top of the tab.
    sk->setRowStretch(w, 1);
    zakladki->addTab(kurs, QStringLiteral("Kurs"));

    auto* platnosci = new QWidget(zakladki);
    auto* sp = new QVBoxLayout(platnosci);
    bRata = przycisk(QStringLiteral("Rata płatności"), "bRata", &TeUczen::DodajPlatnosc);
    sp->addWidget(bRata, 0, Qt::AlignLeft);
    sgRozliczenia = new TwoxGrid(platnosci);
    nazwij(sgRozliczenia, "sgRozliczenia");
    sgRozliczenia->SetNazwaTabeli(QStringLiteral("Płatności"));
    sgRozliczenia->SetColCount(5);
    sgRozliczenia->SetColumnHeaders({QStringLiteral("lp"), QStringLiteral("data"), QStringLiteral("kwota"), QStringLiteral("ok"),
                                     QStringLiteral("zostaje")});
    sgRozliczenia->SetColWidth(0, 32);
    // Columns 1 to 4 share one width; column 0, the row number, has its own.
    for (int i = 1; i < 5; ++i)
        sgRozliczenia->SetColWidth(i, 110);
    sgRozliczenia->Loaded();
    sp->addWidget(sgRozliczenia, 1);
    zakladki->addTab(platnosci, QStringLiteral("Płatności"));
    pmRozliczenia = new QMenu(this);
    auto akcja = [this](const QString& napis, std::function<void()> f) {
        QAction* a = pmRozliczenia->addAction(napis);
        if (f)
            connect(a, &QAction::triggered, this, [f] { RunHandler(f); });
        else
            a->setEnabled(false);   // listed with no action of its own
        return a;
    };
    akcja(QStringLiteral("Dodaj płatność"), [this] { DodajPlatnosc(); });
    akcja(QStringLiteral("Wprowadź harmonogram płatności"), [this] { HarmonogramPlatnosci(); });
    akcja(QStringLiteral("Edytuj tę płatność"), nullptr);
    pmRozliczenia->addSeparator();
    akcja(QStringLiteral("Drukuj KP"), [this] { DrukujKP(); });
    akcja(QStringLiteral("Drukuj wykaz"), [this] { DrukujWykaz(); });
    // the form's popup: the grid's own menu would take its first item for the row's title
    sgRozliczenia->PopupMenu = pmRozliczenia;
    // An edited payment can change what remains on other lines too, so the whole grid is filled
    // again and not just the edited row.
    sgRozliczenia->OnDblClick = [this](TwoxGrid*) {
        RunHandler([this] {
            EdytujWybrany(sgRozliczenia);
            WypelnijRozliczenia();
        });
    };

    auto* ocena = new QWidget(zakladki);
    auto* so = new QGridLayout(ocena);
    WierszSzkoly(so, 0, 0, QStringLiteral("Ocena z kursu:"), cbOcena = edit("cbOcena"));
    WierszSzkoly(so, 1, 0, QStringLiteral("Data oceny:"), eDataOceny = data("eDataOceny"));
    so->addWidget(przycisk(QStringLiteral("Drukuj świadectwo ukończenia"), "bSwiadectwo", &TeUczen::bSwiadectwoClick), 2, 1);
    eOpinia = new QPlainTextEdit(ocena);
    nazwij(eOpinia, "eOpinia");
    WierszSzkoly(so, 3, 0, QStringLiteral("Opinia:"), eOpinia);
    so->addWidget(przycisk(QStringLiteral("Drukuj"), "bOpinia", &TeUczen::bOpiniaClick), 4, 1);
    zakladki->addTab(ocena, QStringLiteral("Ocena i opinia"));

    lewa->addWidget(przycisk(QStringLiteral("Załączniki"), "bZalaczniki", &TeUczen::bZalacznikiClick));
    bGotowe = przycisk(QStringLiteral("Gotowe"), "bGotowe", &TeUczen::bGotoweClick);
    bGotowe->setDefault(true);
    lewa->addWidget(bGotowe);

    // The same two keys are used in bGotoweClick, which adds new entries to these dictionaries.
    cbJezyk->SetSlownik(SlownikSzkoly(QStringLiteral("Szkoła-Języki")));
    cbPoziom->SetSlownik(SlownikSzkoly(QStringLiteral("Szkoła-Poziomy")));
    // Must stay last: it writes into controls from the side column and all three tabs.
    FormShow();
}

// The student made here is bound to u_ by the other constructor and then owned by wlasny_. A
// student passed by the caller leaves wlasny_ empty and is not deleted with the window.
TeUczen::TeUczen(QWidget* owner) : TeUczen(*new TUczen(), owner) { wlasny_.reset(&u_); }

// Gives the grid an empty list before the student can go. Members are destroyed after this body
// and child widgets after the members, so the grid would otherwise outlive the payments its rows
// point to.
TeUczen::~TeUczen()
{
    TwoxObjectList pusta;
    WypelnijTabele(sgRozliczenia, &pusta, 0, false, nullptr);
}

// True only when the window was accepted. False does not mean an unchanged student, since several
// buttons store the controls through Zapisz while the window is still open.
bool TeUczen::Pokaz(TUczen& uczen)
{
    TeUczen okno(uczen);
    return okno.exec() == QDialog::Accepted;
}

// Overwrites the controls with the student's values, so a handler that calls it has to run Zapisz
// first or the user's unsaved typing is lost. It also renews the captions that depend on the data
// and the payments grid.
void TeUczen::FormShow()
{
    // Set before the panel receives the record, so the panel starts from a natural person.
    if (TDane* d = u_.Dane())
        d->SetOsobaFizyczna(true);
    frame_kontrahent->SetDane(u_.Dane());
    cbAktywna->setChecked(u_.Aktywny());
    cbFirmaPlaci->setChecked(u_.FirmaPlaci());
    cbRodzicPlaci->setChecked(u_.RodzicPlaci());
    cbIndywidualnie->setChecked(u_.Indywidualne());
    cbJezyk->setText(u_.Jezyk());
    cbPoziom->setText(u_.Poziom());
    eNazwaKursu->setText(u_.NazwaKursu());
    cbGrupa->setText(u_.Grupa());
    cbLektor->setText(u_.Lektor());
    eKsiazka->setText(u_.Ksiazka());
    eIleLekcjiOgolem->SetIntValue(u_.IleLekcjiOgolem());
    eIleRazyWtygodniu->SetIntValue(u_.IleRazWtyg());
    ePoIleLekcji->SetIntValue(u_.PoIleLekcji());
    ePoIleMinut->SetIntValue(u_.PoIleMinut());
    eDataRozpoczecia->SetDate(u_.DataRozpoczecia());
    eDataZakonczenia->SetDate(u_.DataZakonczenia());
    eDataUmowy->SetDate(u_.DataUmowy());
    // The Razem field is the stored course price; it is not added up again here, so a total typed
    // by hand survives.
    eSuma->SetValue(u_.CenaKursu());
    eCenaLekcji->SetValue(u_.CenaLekcji());
    eWpisowe->SetValue(u_.Wpisowe());
    ePodrecznik->SetValue(u_.Podrecznik());
    eTermin->SetDate(u_.TerminZaplaty());
    cbRozliczony->setChecked(u_.Rozliczony());
    cbOcena->setText(u_.OcenaKoncowa());
    eDataOceny->SetDate(u_.DataOceny());
    eOpinia->setPlainText(u_.Opinia());
    mUwagi->setPlainText(u_.Uwagi());
    // the course by its name: its identifier means nothing to a person; a student made from a
    // course's offer belongs to it by the name alone, as enrolment counts it
    lbGUID_kursu->setText(u_.GUID_Kursu().isEmpty() && u_.NazwaKursu().isEmpty()
                              ? QStringLiteral("Uczeń nie jest zapisany na żaden kurs.")
                              : QStringLiteral("Zapisany na kurs: ") + u_.NazwaKursu());
    // The caption shows whether the student has a contract text of their own.
    bTrescUmowy->setText(u_.TrescUmowy().isEmpty() ? QStringLiteral("Treść umowy") : QStringLiteral("Indywidualna treść umowy"));
    // Once company data exist, the button itself shows them: the name on the first line and the
    // town on the second. The parent's button below does the same with name and phones.
    bDaneFirmy->setText(u_.Firma()->Puste() ? QStringLiteral("Podaj dane firmy")
                                            : u_.Firma()->Firma() + QLatin1Char('\n') + u_.Firma()->Miasto());
    bDaneRodzica->setText(u_.Rodzic()->Puste() ? QStringLiteral("Podaj dane rodzica")
                                               : ImieNazwiskoOsoby(u_.Rodzic()) + QLatin1Char('\n') + TelefonyDanych(*u_.Rodzic()));
    WypelnijRozliczenia();
}

// Fills the payments grid from the student's settlements. DoZaplaty has to come first, because the
// last column reads the open amount it stores in each line.
void TeUczen::WypelnijRozliczenia()
{
    u_.DoZaplaty();   // writes each line's open amount
    // a cancelled settlement is owed by nobody: it gets no row, so the footer sums what is due
    TwoxTempList lista;
    // The cast also drops items of another class, so the list below holds only settlements that
    // are in force.
    for (int i = 0; i < u_.Rozliczenia()->Count(); ++i)
        if (auto* r = dynamic_cast<TRozliczenieSzkoly*>(u_.Rozliczenia()->GetItem(i)); r && !r->Anulowane())
            lista.Add(r);
    WypelnijTabeleKlasy(&TRozliczenieSzkoly::StaticClass(), sgRozliczenia, &lista, 0, false,
                        [](T_WoxGrid* g, TWoxBaseObject* obj, int, TwoxFakeRow* row) {
                            auto* r = dynamic_cast<TRozliczenieSzkoly*>(obj);
                            if (!r)
                                return;
                            g->PutDate(row, 1, r->Data());
                            g->PutCurrency(row, 2, r->Kwota(), pfCurrency);
                            g->PutBool(row, 3, r->Zaplacono(), pfBoolean);
                            // each line's remainder counts the plan down: a sum of them means nothing
                            g->PutNumber(row, 4, r->Pozostaje(), pfCurrency);
                        });
}

// The one place where the controls are written to the student. It checks nothing, closes nothing
// and does not refresh the window, which lets the other handlers call it as a first step. A field
// added to FormShow needs its setter here, or the next FormShow brings the old value back.
void TeUczen::Zapisz()
{
    u_.Lock();
    // Copies only when the panel works on a record separate from the student's. If both are the
    // same object the changes are already in place, and a missing record on either side is
    // skipped.
    if (frame_kontrahent->Dane() && u_.Dane() && frame_kontrahent->Dane() != u_.Dane())
        u_.Dane()->CopyFrom(frame_kontrahent->Dane());
    // the party editor takes a person's name in one field; the school's lists want both parts
    UzupelnijImieINazwisko(u_.Dane());
    u_.SetAktywny(cbAktywna->isChecked());
    u_.SetFirmaPlaci(cbFirmaPlaci->isChecked());
    u_.SetRodzicPlaci(cbRodzicPlaci->isChecked());
    u_.SetIndywidualne(cbIndywidualnie->isChecked());
    u_.SetJezyk(cbJezyk->text().trimmed());
    u_.SetPoziom(cbPoziom->text().trimmed());
    u_.SetNazwaKursu(eNazwaKursu->text().trimmed());
    u_.SetGrupa(cbGrupa->text().trimmed());
    u_.SetLektor(cbLektor->text().trimmed());
    u_.SetKsiazka(eKsiazka->text().trimmed());
    u_.SetIleLekcjiOgolem(eIleLekcjiOgolem->IntValue());
    u_.SetIleRazWtyg(eIleRazyWtygodniu->IntValue());
    u_.SetPoIleLekcji(ePoIleLekcji->IntValue());
    u_.SetPoIleMinut(ePoIleMinut->IntValue());
    u_.SetDataRozpoczecia(eDataRozpoczecia->GetDate());
    u_.SetDataZakonczenia(eDataZakonczenia->GetDate());
    u_.SetDataUmowy(eDataUmowy->GetDate());
    // Takes the total as shown, whether bWyliczClick worked it out or the user typed it.
    u_.SetCenaKursu(eSuma->GetValue());
    u_.SetCenaLekcji(eCenaLekcji->GetValue());
    u_.SetWpisowe(eWpisowe->GetValue());
    u_.SetPodrecznik(ePodrecznik->GetValue());
    u_.SetTerminZaplaty(eTermin->GetDate());
    u_.SetRozliczony(cbRozliczony->isChecked());
    u_.SetOcenaKoncowa(cbOcena->text().trimmed());
    u_.SetDataOceny(eDataOceny->GetDate());
    u_.SetOpinia(eOpinia->toPlainText());
    u_.SetUwagi(mUwagi->toPlainText());
    u_.Unlock();
}

// Stores the controls, accepts, and then offers the subject and level to their dictionaries. They
// are read from the student after the save, so the dictionaries get the trimmed texts.
void TeUczen::bGotoweClick()
{
    Zapisz();
    accept();
    if (T_Slownik* s = SlownikSzkoly(QStringLiteral("Szkoła-Języki")))
        DodajDoSlownika(s, u_.Jezyk());
    if (T_Slownik* s = SlownikSzkoly(QStringLiteral("Szkoła-Poziomy")))
        DodajDoSlownika(s, u_.Poziom());
}

void TeUczen::bZapiszNaKursClick()
{
    // Saved before the choice, so leaving the list without a course still keeps what was typed.
    // ZapiszNaKurs then changes the student itself, and FormShow brings its values into the
    // controls.
    Zapisz();
    TKurs* k = WybierzKurs();
    if (!k)
        return;
    u_.ZapiszNaKurs(k);
    FormShow();
}

void TeUczen::bWypiszClick()
{
    // Asked before anything is stored, so a refusal leaves the student untouched.
    if (!MsgAsk(QStringLiteral("Czy wpisać ucznia z kursu?")))
        return;
    // The save must precede the clearing: it writes the course name from its field, and run later
    // it would put the old name back. FormShow at the end empties that field.
    Zapisz();
    u_.Lock();
    // Both the identifier and the name have to go, since either one alone still makes FormShow
    // report the student as enrolled.
    u_.SetGUID_Kursu(QString());
    u_.SetNazwaKursu(QString());
    u_.Unlock();
    FormShow();
}

void TeUczen::bWyliczClick()
{
    // The entry fee and textbook count once and the lesson price once per lesson: 50 + 80 + 40 ×
    // 30 gives 1330. The result replaces whatever stood in Razem, including an amount typed by
    // hand.
    eSuma->SetValue(eWpisowe->GetValue() + ePodrecznik->GetValue() + eCenaLekcji->GetValue() * eIleLekcjiOgolem->IntValue());
    // what the payments leave is counted from the new total
    Zapisz();
    WypelnijRozliczenia();
}

void TeUczen::bTrescUmowyClick()
{
    // FormShow at the end reloads the controls, so pending input is stored before the text editor
    // opens.
    Zapisz();
    TwoxMegaInputBoxResult w;
    woxMegaInputBox(u_.GetNazwaObiektu(), QString(), QStringLiteral("Treść umowy"), QString(), u_.TrescUmowy(), w);
    if (!w.ok)
        return;
    // Set only after the editor was confirmed; the FormShow that follows switches the button's
    // caption to match the text.
    u_.SetTrescUmowy(w.text);
    FormShow();
}

void TeUczen::bDrukujUmoweClick()
{
    Zapisz();
    // The controls are reloaded only when the call returns true; otherwise they still agree with
    // the save just made.
    if (u_.WybierzWzorzecWydruku())
        FormShow();
}

void TeUczen::bDaneRodzicaClick()
{
    Zapisz();
    // The parent's record is edited in place. After a confirmed edit the first name and surname
    // are completed, as Zapisz does for the student, before the button's caption is rebuilt.
    if (u_.Rodzic()->Edytuj()) {
        UzupelnijImieINazwisko(u_.Rodzic());
        FormShow();
    }
}

void TeUczen::bDaneFirmyClick()
{
    Zapisz();
    // As for the parent, but without the step that completes first name and surname.
    if (u_.Firma()->Edytuj())
        FormShow();
}

void TeUczen::bSwiadectwoClick()
{
    // A missing mark date becomes today. It is put into the field before Zapisz, so the student
    // already has it when the certificate is printed.
    if (eDataOceny->GetDate() == 0)
        eDataOceny->SetDate(Date());
    Zapisz();
    u_.DrukujZaswiadczenie();
}

void TeUczen::bOpiniaClick()
{
    // The print works from the student object, so an opinion just typed has to be stored first.
    Zapisz();
    TDrukzeWzorca wynik;
    DrukujObiektZWzorca(&u_, QStringLiteral("szkola_wzorzec_opinia.wox"), wynik);
}

void TeUczen::bZalacznikiClick() { u_.PokazZalaczniki(); }

void TeUczen::DodajPlatnosc()
{
    // the remaining amounts are counted from the total shown, not the one stored before
    Zapisz();
    // The payment is created for this student, dated today and handed to the student's own list.
    // The refill then recounts what remains on the lines.
    auto* r = new TRozliczenieSzkoly(0, &u_);
    r->SetData(Date());
    DodajIPokaz(sgRozliczenia, u_.Rozliczenia(), r, false);
    WypelnijRozliczenia();
}

void TeUczen::HarmonogramPlatnosci()
{
    // The plan needs an amount to divide and a date to start from. Both are tested in the controls
    // before Zapisz, so a refusal stores nothing.
    if (eSuma->GetValue().isZero() || eDataRozpoczecia->GetDate() == 0)
        MsgErrorAbort(QStringLiteral("Trzeba wprowadzić sumę należności za kurs i datę rozpoczęcia."));
    Zapisz();
    TNaleznoscRatyResult wynik;
    PodzielNaRaty(eSuma->GetValue(), eDataRozpoczecia->GetDate(), 2, 1, wynik);
    // The question with the plan appears only if the plan was accepted in its own window, and the
    // payments are added only after a yes.
    if (wynik.Zaakceptowane && MsgAsk(QStringLiteral("Czy wprowadzić raty płatności?") + QStringLiteral("\r\n") + wynik.Plan))
        DodajRatyUcznia(u_, wynik.Raty);
    // Runs whether or not the payments were added, and only after DodajRatyUcznia has used
    // wynik.Raty.
    wynik.Zwolnij();
    WypelnijRozliczenia();
}

void TeUczen::DrukujKP()
{
    // The receipt is made for the current row. The pointer is used right after the test, so
    // MsgErrorAbort must not return when no payment is selected.
    auto* r = dynamic_cast<TRozliczenieSzkoly*>(sgRozliczenia->CurrentObject());
    if (!r)
        MsgErrorAbort(QStringLiteral("Zaznacz płatność w tabeli."));
    r->WystawKP();
}

void TeUczen::DrukujWykaz()
{
    // Prints the grid as it stands, without a save or refill first, under a heading with the
    // student's stored data.
    DrukujTabele(sgRozliczenia, QStringLiteral("uczeń:<br>") + DaneKrotkoHtml(u_.Dane()), 0);
}
